using VeltoEngine;

// On a value slider: the menu music's volume, kept in the saved values. Its switch shows sound on, or all off at 0.
public class VolumeSlider : MonoBehaviour
{
    public LampSelector muteSwitch;

    void Start()
    {
        float saved = SaveData.GetMusicVolume();
        var slider = GetComponent<UIValueSlider>();
        if (saved >= 0f && slider != null)
            slider.value = saved;
    }

    // The slider's change notice.
    public void OnWidgetSliderChange(float value)
    {
        OnValueChanged(value);
    }

    public void OnValueChanged(float value)
    {
        if (muteSwitch != null)
        {
            if (value != 0f)
                muteSwitch.Select(0);
            else
                muteSwitch.AllOff();
        }
        GameSoundManager.Instance.SetMusicVolume(value);
        SaveData.SetMusicVolume(value);
    }
}
