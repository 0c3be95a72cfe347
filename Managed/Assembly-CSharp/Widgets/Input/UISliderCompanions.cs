using VeltoEngine;

// Colours a widget along a list of colours by the value of the slider beside it; the widget keeps its own alpha.
public class UISliderTint : MonoBehaviour
{
    public UIWidget tintTarget;
    public Color[] tintColors = { Color.red, new Color(1f, 0.92156863f, 0.015686275f, 1f), Color.green };
    [System.NonSerialized] UIValueSlider slider;

    void Start()
    {
        slider = GetComponent<UIValueSlider>();
    }

    void Update()
    {
        if (tintTarget == null || slider == null || tintColors == null || tintColors.Length == 0)
            return;
        int count = tintColors.Length;
        float x = slider.value * (count - 1);
        int i = Mathf.FloorToInt(x);
        Color shown;
        if (i < 0)
            shown = tintColors[0];
        else if (i + 1 < count)
            shown = Color.Lerp(tintColors[i], tintColors[i + 1], x - i);
        else if (i < count)
            shown = tintColors[i];
        else
            shown = tintColors[count - 1];
        shown.a = tintTarget.alpha;
        tintTarget.color = shown;
    }
}

// Binds the slider beside it to the toolkit's saved sound volume.
public class UIVolumeSlider : MonoBehaviour
{
    [System.NonSerialized] UIValueSlider slider;

    void Start()
    {
        slider = GetComponent<UIValueSlider>();
        if (slider == null)
            return;
        slider.value = UIKitTools.effectsVolume;
        slider.messageTarget = gameObject;
    }

    void OnWidgetSliderChange(float value)
    {
        UIKitTools.effectsVolume = value;
    }
}
