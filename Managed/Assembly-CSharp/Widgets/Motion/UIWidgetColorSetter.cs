using VeltoEngine;

// Pushes its own colour to the widget of its object every frame; the widget ignores an unchanged colour. The push runs
// in the late update, so it wins over colour changes other components make in the same frame's update.
public class UIWidgetColorSetter : MonoBehaviour
{
    public Color widgetColor = Color.white;

    UIWidget widget;

    void Awake()
    {
        widget = GetComponent<UIWidget>();
    }

    void LateUpdate()
    {
        if (widget != null)
            widget.color = widgetColor;
    }
}
