using VeltoEngine;

// Fills its sprite with the share of life the player has left, every frame.
public class LifeFillView : MonoBehaviour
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
        if (controller == null || fill == null || controller.lifeMax <= 0)
            return;
        fill.amount = (float)((double)(float)controller.life / (double)(float)controller.lifeMax);
    }
}
