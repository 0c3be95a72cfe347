using System;
using VeltoEngine;

// A text field whose text is kept in the preferences under its key: loaded when it starts, saved on every change,
// on submit and when the application quits.
public class UISavedTextInput : UITextInput
{
    [SerializeField] string savedTextKey;

    public string playerPrefsField
    {
        get { return savedTextKey; }
        set { savedTextKey = value; }
    }

    public override string text
    {
        get { return base.text; }
        set
        {
            base.text = value;
            SaveText(value);
        }
    }

    void Start()
    {
        Init();
        onSubmit = SaveText;
        if (!string.IsNullOrEmpty(savedTextKey) && PlayerPrefs.HasKey(savedTextKey))
            text = PlayerPrefs.GetString(savedTextKey);
    }

    public void SaveText(string value)
    {
        if (!string.IsNullOrEmpty(savedTextKey))
            PlayerPrefs.SetString(savedTextKey, value ?? "");
    }

    void OnApplicationQuit()
    {
        SaveText(text);
    }
}
