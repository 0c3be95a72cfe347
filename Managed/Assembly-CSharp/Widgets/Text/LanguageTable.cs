using System;
using System.Collections.Generic;
using VeltoEngine;

// The texts of the current language by key. A language is a text asset of "key = text" lines named after the
// language, one of the table's own or one loaded from the resources; the choice is kept in the preferences and
// every screen hears of a change.
public class LanguageTable : MonoBehaviour
{
    public string startingLanguage = UIKitLiterals.kStartingLanguage;
    public TextAsset[] languageAssets;

    [NonSerialized] Dictionary<string, string> texts = new Dictionary<string, string>();
    [NonSerialized] string loadedLanguage;

    static LanguageTable sharedInstance;

    public static LanguageTable instance
    {
        get
        {
            if (sharedInstance == null)
            {
                sharedInstance = FindObjectOfType(typeof(LanguageTable)) as LanguageTable;
                if (sharedInstance == null)
                {
                    var holder = new GameObject(UIKitLiterals.kLanguageTableObjectName);
                    DontDestroyOnLoad(holder);
                    sharedInstance = holder.AddComponent<LanguageTable>();
                }
            }
            return sharedInstance;
        }
    }

    public static bool isActive
    {
        get { return sharedInstance != null; }
    }

    public string currentLanguage
    {
        get { return loadedLanguage; }
        set
        {
            if (loadedLanguage == value)
                return;
            startingLanguage = value;
            bool loaded = false;
            if (!string.IsNullOrEmpty(value))
            {
                if (languageAssets != null)
                {
                    for (int i = 0; i < languageAssets.Length; ++i)
                    {
                        TextAsset asset = languageAssets[i];
                        if (asset != null && string.Equals(asset.name, value, StringComparison.Ordinal))
                        {
                            Load(asset);
                            loaded = true;
                            break;
                        }
                    }
                }
                if (!loaded)
                {
                    var asset = Resources.Load(value, typeof(TextAsset)) as TextAsset;
                    if (asset != null)
                    {
                        Load(asset);
                        loaded = true;
                    }
                }
            }
            if (loaded)
                return;
            // An unknown language leaves no texts and no name, so that choosing the former one loads it again.
            texts.Clear();
            loadedLanguage = null;
            PlayerPrefs.DeleteKey(UIKitLiterals.kLanguageKey);
        }
    }

    void Awake()
    {
        if (sharedInstance == null || sharedInstance == this)
        {
            sharedInstance = this;
            DontDestroyOnLoad(gameObject);
            currentLanguage = PlayerPrefs.GetString(UIKitLiterals.kLanguageKey, startingLanguage);
            if (string.IsNullOrEmpty(loadedLanguage) && languageAssets != null && languageAssets.Length > 0 &&
                languageAssets[0] != null)
                currentLanguage = languageAssets[0].name;
        }
        else
        {
            Destroy(gameObject);
        }
    }

    void OnEnable()
    {
        if (sharedInstance == null)
            sharedInstance = this;
    }

    void OnDestroy()
    {
        if (sharedInstance == this)
            sharedInstance = null;
    }

    public void Load(TextAsset asset)
    {
        if (asset == null)
            return;
        loadedLanguage = asset.name;
        PlayerPrefs.SetString(UIKitLiterals.kLanguageKey, loadedLanguage);
        texts = new UITextAssetReader(asset).ReadDictionary();
        UIScreenRoot.Broadcast(UIKitLiterals.kLanguageChangedMessage, this);
    }

    public string Get(string key)
    {
        if (key == null)
            return null;
        string value;
        if (texts.TryGetValue(key + UIKitLiterals.kLanguageKeySuffix, out value))
            return value;
        if (texts.TryGetValue(key, out value))
            return value;
        return key;
    }

    public static string Localize(string key)
    {
        LanguageTable table = instance;
        return table != null ? table.Get(key) : key;
    }
}
