using VeltoEngine;

// Lights its widget in the ready colour while the bonus mode can be started, and greys it otherwise. Its colours are
// fixed at start, whatever the scene gave them.
public class ChargeReadyTint : MonoBehaviour
{
    [System.NonSerialized] public SimpleMainUpdate controller;
    public Color readyColor;
    public Color idleColor;

    UIWidget widget;

    void Start()
    {
        controller = GaugeIndicators.FindController();
        idleColor = new Color(0.5f, 0.5f, 0.5f, 0.5f);
        readyColor = new Color(1f, 0f, 0.8196078f, 1f);
        widget = GetComponent<UIWidget>();
    }

    void Update()
    {
        if (controller != null && widget != null)
            widget.color = controller.IsModeReady() ? readyColor : idleColor;
    }
}
