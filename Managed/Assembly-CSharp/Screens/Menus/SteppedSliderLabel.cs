using VeltoEngine;

// Names the step that a stepped value slider stands on with a text per step, and tells a target the step's index.
public class SteppedSliderLabel : MonoBehaviour
{
    public const string IndexMessage = "OnSliderIndex";

    public UITextWidget label;
    public string[] texts;
    public GameObject target;
    public string indexMessage = IndexMessage;

    UIValueSlider Slider
    {
        get { return GetComponent<UIValueSlider>(); }
    }

    // The number of intervals between the slider's steps; a slider of fewer than two steps has one, so that its
    // single position is 0 and no step divides by zero.
    static int Intervals(UIValueSlider slider)
    {
        return slider.stepCount > 1 ? slider.stepCount - 1 : 1;
    }

    public void SetIndex(int i)
    {
        UIValueSlider slider = Slider;
        if (slider != null)
            slider.value = (float)i / Intervals(slider);
    }

    void OnWidgetSliderChange(float value)
    {
        OnValueChange(value);
    }

    public void OnValueChange(float value)
    {
        UIValueSlider slider = Slider;
        if (slider == null)
            return;
        int i = (int)(value * Intervals(slider));
        if (texts == null || i < 0 || i >= texts.Length)
            return;
        if (label != null)
            label.text = texts[i];
        if (target != null)
            target.SendMessage(indexMessage, i, SendMessageOptions.DontRequireReceiver);
    }
}
