using VeltoEngine;

// On each entry of a step slider: hands the entry's presses and drags to the slider.
public class StepSliderForwarder : RealTimeBehaviour
{
    public StepSlider target;

    bool Forwarding
    {
        get { return enabled && gameObject.activeInHierarchy && target != null; }
    }

    void OnWidgetPress(bool isPressed)
    {
        if (Forwarding)
            target.OnPress(isPressed);
    }

    void OnWidgetDrag(Vector2 delta)
    {
        if (Forwarding)
            target.OnDrag(delta);
    }

    void OnWidgetScroll(float delta)
    {
    }
}
