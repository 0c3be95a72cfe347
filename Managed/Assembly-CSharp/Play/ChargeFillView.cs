using VeltoEngine;

// Fills its sprite with the play controller's charge every frame.
public class ChargeFillView : MonoBehaviour
{
    [System.NonSerialized] public SimpleMainUpdate controller;
    [System.NonSerialized] public UISpriteWidget fill;

    void Start()
    {
        controller = GaugeIndicators.FindController();
        fill = GetComponent<UISpriteWidget>();
    }

    void Update()
    {
        if (controller != null && fill != null)
            fill.amount = controller.GetChargeRatio();
    }
}
