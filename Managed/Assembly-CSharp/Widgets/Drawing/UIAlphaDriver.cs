using VeltoEngine;

// Copies its alpha into the widget and the panel of its game object every frame, so that an animation of this one
// value fades both.
public class UIAlphaDriver : MonoBehaviour
{
    public float alpha = 1f;

    UIWidget widget;
    UIPanelClip panel;

    void Start()
    {
        widget = GetComponent<UIWidget>();
        panel = GetComponent<UIPanelClip>();
        Update();
    }

    // Before the panel's pass; both setters ignore an unchanged value.
    void Update()
    {
        if (widget != null)
            widget.alpha = alpha;
        if (panel != null)
            panel.alpha = alpha;
    }
}
