using VeltoEngine;

// Puts the text of its key into its object's label, or into the default text of the input field that uses the
// label, or makes it the name of its object's sprite, and does so again whenever the language changes.
public class UILocalizedText : MonoBehaviour
{
    public string key;

    string appliedLanguage;
    bool startDone;

    void Start()
    {
        startDone = true;
        if (LanguageTable.isActive)
            Localize();
    }

    void OnEnable()
    {
        if (startDone && LanguageTable.isActive)
            Localize();
    }

    void OnLanguageChanged(LanguageTable table)
    {
        if (table != null && appliedLanguage != table.currentLanguage)
            Localize();
    }

    public void Localize()
    {
        LanguageTable table = LanguageTable.instance;
        UIWidget widget = GetComponent<UIWidget>();
        var label = widget as UITextWidget;
        var sprite = widget as UISpriteWidget;
        if (string.IsNullOrEmpty(appliedLanguage) && string.IsNullOrEmpty(key) && label != null)
            key = label.text;
        string value = string.IsNullOrEmpty(key) ? "" : table.Get(key);
        if (label != null)
        {
            UITextInput input = UIKitTools.FindInParents<UITextInput>(label.gameObject);
            if (input != null && input.label == label)
                input.defaultText = value;
            else
                label.text = value;
        }
        else if (sprite != null)
        {
            sprite.spriteName = value;
            sprite.SnapToPixels();
        }
        appliedLanguage = table.currentLanguage;
    }
}
