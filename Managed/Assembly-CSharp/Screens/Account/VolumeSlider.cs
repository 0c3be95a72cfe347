using VeltoEngine;

// On a value slider: the menu music's volume, kept in the saved values. Its switch shows sound on, or all off at 0.
// The slider announces its first value as it starts; that announcement only shows the switch, so opening the screen
// never overwrites the saved volume with the scene's.
public class VolumeSlider : MonoBehaviour
{
    public LampSelector muteSwitch;
    [System.NonSerialized] bool started;

    void Awake()
    {
        float saved = SaveData.GetMusicVolume();
        var slider = GetComponent<UIValueSlider>();
        if (saved >= 0f && slider != null)
            slider.rawValue = saved;
    }

    void Start()
    {
        var slider = GetComponent<UIValueSlider>();
        if (slider != null)
            ShowSwitch(slider.value);
        started = true;
    }

    // The slider's change notice.
    public void OnValueChanged(float value)
    {
        ShowSwitch(value);
        if (!started)
            return;
        GameSoundManager.Instance.SetMusicVolume(value);
        SaveData.SetMusicVolume(value);
    }

    void ShowSwitch(float value)
    {
        if (muteSwitch == null)
            return;
        if (value != 0f)
            muteSwitch.Select(0);
        else
            muteSwitch.AllOff();
    }
}
