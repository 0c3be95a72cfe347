using System.Collections;
using System.IO;
using System.Text;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Counts the changes of language that its screen hears of.
public class LanguageChangeCounter : MonoBehaviour
{
    public int heard;

    void OnLanguageChanged(LanguageTable table)
    {
        ++heard;
    }
}

// Asks for the table as it wakes, which may be before the table itself has woken.
public class EarlyLanguageUser : MonoBehaviour
{
    public LanguageTable found;

    void Awake()
    {
        found = LanguageTable.instance;
    }
}

// Language files read into the table, and localized labels that follow a change of language.
public class LanguageTests
{
    string folder;

    [SetUp]
    public void SetUp()
    {
        folder = Path.Combine(Path.GetTempPath(), "language-prefs-" + System.Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(folder);
        Device.OpenPreferences(Path.Combine(folder, "preferences.txt"));
    }

    [TearDown]
    public void TearDown()
    {
        if (LanguageTable.isActive)
            Object.DestroyImmediate(LanguageTable.instance.gameObject);
        Device.ClosePreferences();
        Directory.Delete(folder, true);
    }

    [Test]
    public void TheReaderTrimsPairsAndSkipsWhatIsNoPair()
    {
        string text = "\uFEFFone = first \r\n\r\n // comment = no\n//skipped = yes\n = nothing before\nnothing after =\n" +
                      "no equals\nmath = 1 + 1 = 2\nbreak = a\\nb\none = again";
        var pairs = new UITextAssetReader(Encoding.UTF8.GetBytes(text)).ReadDictionary();
        Assert.AreEqual("again", pairs["one"], "the last of a repeated key");
        Assert.AreEqual("1 + 1 = 2", pairs["math"]);
        Assert.AreEqual("a\nb", pairs["break"]);
        Assert.AreEqual("no", pairs["// comment"], "a comment starts the line");
        CollectionAssert.AreEquivalent(new[] { "one", "math", "break", "// comment" }, pairs.Keys);

        var reader = new UITextAssetReader(Encoding.UTF8.GetBytes("a\r\n\r\nb\n\t gr\u00FC\u00DF"));
        Assert.AreEqual("a", reader.ReadLine());
        Assert.AreEqual("b", reader.ReadLine());
        Assert.AreEqual(" gr\u00FC\u00DF", reader.ReadLine(), "control bytes go, spaces stay, UTF-8 is decoded");
        Assert.IsNull(reader.ReadLine());
        Assert.IsFalse(reader.canRead);
    }

    static UITextWidget AddLocalizedLabel(Transform parent, string name, string key)
    {
        UITextWidget label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), parent, Vector2.zero, name);
        label.gameObject.AddComponent<UILocalizedText>().key = key;
        return label;
    }

    // Three labels (one keyed by its own text) and the default text of a field follow the language; a typed text
    // stays. The choice is stored, an unknown language clears the texts and the stored choice, and choosing the former
    // language loads it again.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator SwitchingTheLanguageChangesEveryLocalizedText()
    {
        WidgetStage stage = WidgetStage.Open();
        var english = (TextAsset)Resources.Load("Widgets/Languages/English", typeof(TextAsset));
        var german = (TextAsset)Resources.Load("Widgets/Languages/German", typeof(TextAsset));
        Assert.AreEqual("English", english.name);
        var holder = new GameObject("Languages");
        holder.SetActive(false);
        LanguageTable table = holder.AddComponent<LanguageTable>();
        table.languageAssets = new[] { english, german };
        table.startingLanguage = "English";
        holder.SetActive(true);
        Assert.AreEqual("English", table.currentLanguage);
        Assert.AreEqual("Hi", table.Get("Greeting"), "the suffixed key first");
        Assert.AreEqual("first\nsecond", LanguageTable.Localize("Two lines"));
        Assert.AreEqual("Missing", table.Get("Missing"));

        UITextWidget greeting = AddLocalizedLabel(stage.root.transform, "G", "Greeting");
        UITextWidget farewell = AddLocalizedLabel(stage.root.transform, "F", "Farewell");
        UITextWidget byItsText = AddLocalizedLabel(stage.root.transform, "Farewell", "");
        var fieldObject = new GameObject("Field");
        fieldObject.transform.parent = stage.root.transform;
        UITextWidget nameLabel = AddLocalizedLabel(fieldObject.transform, "N", "Name");
        nameLabel.transform.parent = fieldObject.transform;
        UITextInput field = fieldObject.AddComponent<UITextInput>();
        var otherField = new GameObject("Other");
        otherField.transform.parent = stage.root.transform;
        UITextWidget typedLabel = AddLocalizedLabel(otherField.transform, "T", "Name");
        UITextInput typed = otherField.AddComponent<UITextInput>();
        typed.text = "Ada";
        yield return null;
        Assert.AreEqual("Hi", greeting.text);
        Assert.AreEqual("Goodbye", farewell.text);
        Assert.AreEqual("Goodbye", byItsText.text, "without a key the label's own text is the key");
        Assert.AreEqual("Your name", field.defaultText);
        Assert.AreEqual("Your name", nameLabel.text);

        LanguageChangeCounter counter = stage.root.gameObject.AddComponent<LanguageChangeCounter>();
        table.currentLanguage = "German";
        Assert.AreEqual(1, counter.heard, "every screen hears of the change");
        table.currentLanguage = "German";
        Assert.AreEqual(1, counter.heard, "choosing the present language again does nothing");
        Assert.AreEqual("Hallo", greeting.text);
        Assert.AreEqual("Auf Wiedersehen", farewell.text);
        Assert.AreEqual("Auf Wiedersehen", byItsText.text);
        Assert.AreEqual("Dein Name", field.defaultText);
        Assert.AreEqual("Dein Name", nameLabel.text);
        Assert.AreEqual("Ada", typedLabel.text, "a typed text stays");
        Assert.AreEqual("German", PlayerPrefs.GetString(UIKitLiterals.kLanguageKey));

        table.currentLanguage = "Klingon";
        Assert.IsNull(table.currentLanguage);
        Assert.AreEqual("Greeting", table.Get("Greeting"));
        Assert.IsFalse(PlayerPrefs.HasKey(UIKitLiterals.kLanguageKey));
        table.currentLanguage = "German";
        Assert.AreEqual("Hallo", table.Get("Greeting"), "the former language loads again");
        Assert.AreEqual(null, table.Get(null));
        yield return new WaitForEndOfFrame();
        stage.Save("languages");
        stage.Close();
    }

    // A localized choice menu shows its choice's text in the language of the moment, and again after a change; its
    // items show their texts, and pressing one chooses its key.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ALocalizedChoiceShowsItsTextInTheCurrentLanguage()
    {
        WidgetStage stage = WidgetStage.Open();
        var holder = new GameObject("Languages");
        holder.SetActive(false);
        LanguageTable table = holder.AddComponent<LanguageTable>();
        table.languageAssets = new[] { (TextAsset)Resources.Load("Widgets/Languages/English", typeof(TextAsset)),
                                       (TextAsset)Resources.Load("Widgets/Languages/German", typeof(TextAsset)) };
        table.startingLanguage = "English";
        holder.SetActive(true);
        UIBitmapFont font = TestFonts.MakeBlockFont();
        UITextWidget caption = TestFonts.AddLabel(font, stage.root.transform, Vector2.zero, "");
        var owner = new GameObject("Owner");
        owner.transform.parent = stage.root.transform;
        UIChoiceMenu menu = owner.AddComponent<UIChoiceMenu>();
        menu.captionLabel = caption;
        menu.localized = true;
        menu.choices.AddRange(new[] { "Greeting", "Farewell" });
        UIImageAtlas atlas = SpritePage.Make();
        menu.menuAtlas = atlas;
        menu.itemFont = font;
        menu.backgroundSpriteName = "Frame";
        menu.highlightSpriteName = "Frame";
        menu.animated = false;
        yield return null;
        Assert.AreEqual("Greeting", menu.choice, "the choice is the key");
        Assert.AreEqual("Hi", caption.text);
        menu.Open();
        UITextWidget[] items =
            owner.transform.parent.Find(UIKitLiterals.kChoiceMenuObjectName).GetComponentsInChildren<UITextWidget>();
        CollectionAssert.AreEqual(new[] { "Hi", "Goodbye" }, System.Array.ConvertAll(items, item => item.text));
        menu.ItemPressed(items[1].gameObject, true);
        Assert.AreEqual("Farewell", menu.choice, "the pressed item's key");
        Assert.AreEqual("Goodbye", caption.text);
        table.currentLanguage = "German";
        Assert.AreEqual("Auf Wiedersehen", caption.text);
        menu.Close(false);
        SpritePage.Destroy(atlas);
        TestFonts.Destroy(font);
        stage.Close();
    }

    // A localized sprite shows the sprite that its key names in the current language, at that sprite's pixel size.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ALocalizedSpriteTakesTheSpriteOfItsKeyAtItsPixelSize()
    {
        WidgetStage stage = WidgetStage.Open();
        UIImageAtlas atlas = SpritePage.Make();
        var holder = new GameObject("Languages");
        holder.SetActive(false);
        LanguageTable table = holder.AddComponent<LanguageTable>();
        table.languageAssets = new[] { (TextAsset)Resources.Load("Widgets/Languages/English", typeof(TextAsset)),
                                       (TextAsset)Resources.Load("Widgets/Languages/German", typeof(TextAsset)) };
        table.startingLanguage = "English";
        holder.SetActive(true);
        UISpriteWidget badge =
            SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", Vector2.zero, new Vector2(20, 20));
        badge.gameObject.AddComponent<UILocalizedText>().key = "Badge";
        yield return null;
        Assert.AreEqual("Tile", badge.spriteName);
        Assert.AreEqual(new Vector3(4, 4, 1), badge.transform.localScale, "snapped to the 4 x 4 tile");

        table.currentLanguage = "German";
        Assert.AreEqual("Frame", badge.spriteName);
        Assert.AreEqual(new Vector3(12, 12, 1), badge.transform.localScale, "snapped to the 12 x 12 frame");
        SpritePage.Destroy(atlas);
        stage.Close();
    }

    // A table that starts finds the stored language; a second table gives way to the first.
    [PlayTest(MaxFrames = 2)]
    public IEnumerator TheStoredLanguageIsRestoredAtStart()
    {
        PlayerPrefs.SetString(UIKitLiterals.kLanguageKey, "Widgets/Languages/German");
        LanguageTable table = new GameObject("Languages").AddComponent<LanguageTable>();
        Assert.AreEqual("German", table.currentLanguage, "loaded from the resources by its path");
        Assert.AreEqual("Hallo", LanguageTable.Localize("Greeting"));
        var second = new GameObject("Second");
        second.AddComponent<LanguageTable>();
        yield return null;
        Assert.IsTrue(second == null, "the later table's object is destroyed");
        Assert.AreSame(table, LanguageTable.instance);
    }
    // Without a table one is made on first use and kept; a table with no stored or starting language takes its
    // first language; a localized label enabled again shows the language chosen while it was off; a label under a
    // field that is not the field's own takes the text itself.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AFirstTableIsMadeAndLabelsCatchUp()
    {
        Assert.IsFalse(LanguageTable.isActive);
        Assert.AreEqual("Greeting", LanguageTable.Localize("Greeting"), "a made table has no texts");
        Assert.IsTrue(LanguageTable.isActive, "the made table is kept");
        Object.DestroyImmediate(LanguageTable.instance.gameObject);

        WidgetStage stage = WidgetStage.Open();
        var holder = new GameObject("Languages");
        holder.SetActive(false);
        LanguageTable table = holder.AddComponent<LanguageTable>();
        table.languageAssets = new[] { (TextAsset)Resources.Load("Widgets/Languages/German", typeof(TextAsset)),
                                       (TextAsset)Resources.Load("Widgets/Languages/English", typeof(TextAsset)) };
        table.startingLanguage = "";
        holder.SetActive(true);
        Assert.AreEqual("German", table.currentLanguage, "the first language");

        UITextWidget greeting = AddLocalizedLabel(stage.root.transform, "G", "Greeting");
        var fieldObject = new GameObject("Field");
        fieldObject.transform.parent = stage.root.transform;
        UITextInput field = fieldObject.AddComponent<UITextInput>();
        field.label = TestFonts.AddLabel(TestFonts.MakeBlockFont(), fieldObject.transform, Vector2.zero, "Own");
        UITextWidget caption = AddLocalizedLabel(fieldObject.transform, "C", "Farewell");
        yield return null;
        Assert.AreEqual("Hallo", greeting.text);
        Assert.AreEqual("Auf Wiedersehen", caption.text, "not the field's label");
        Assert.AreEqual("Own", field.defaultText);

        greeting.gameObject.SetActive(false);
        table.currentLanguage = "English";
        greeting.gameObject.SetActive(true);
        Assert.AreEqual("Hi", greeting.text, "enabled again");
        stage.Close();
    }

    // A label with no table makes none. A table given no starting language starts in the kit's, past a gap in its
    // languages; names match exactly, and the language chosen last is the one to start with. A label follows a new
    // language but not the same one loaded again, and once localized an empty key empties it.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ATableStartsInTheKitsLanguageAndLabelsFollowOnlyAChange()
    {
        WidgetStage stage = WidgetStage.Open();
        UITextWidget early = AddLocalizedLabel(stage.root.transform, "Early", "Greeting");
        yield return null;
        Assert.IsFalse(LanguageTable.isActive, "a label makes no table");
        Assert.AreEqual("Early", early.text);

        var english = (TextAsset)Resources.Load("Widgets/Languages/English", typeof(TextAsset));
        var german = (TextAsset)Resources.Load("Widgets/Languages/German", typeof(TextAsset));
        var holder = new GameObject("Languages");
        holder.SetActive(false);
        LanguageTable table = holder.AddComponent<LanguageTable>();
        table.languageAssets = new[] { null, german, english };
        holder.SetActive(true);
        Assert.AreEqual("English", table.currentLanguage, "the kit's starting language");
        Assert.AreEqual("Hi", early.text, "told of the first language");
        early.text = "By hand";
        table.Load(english);
        Assert.AreEqual("By hand", early.text, "the same language again");
        UILocalizedText localized = early.GetComponent<UILocalizedText>();
        localized.key = "";
        localized.Localize();
        Assert.AreEqual("", early.text, "an empty key once localized");

        table.currentLanguage = "german";
        Assert.IsNull(table.currentLanguage, "names match with their case");
        Assert.AreEqual("Greeting", table.Get("Greeting"));
        table.currentLanguage = "German";
        Assert.AreEqual("Hallo", table.Get("Greeting"));
        Assert.AreEqual("German", table.startingLanguage, "the language chosen last starts next");
        stage.Close();
    }

    // A table asked for before it has woken is found, not made anew, and still starts in its language.
    [Test]
    public void ATableAskedForBeforeItWakesIsFound()
    {
        var holder = new GameObject("Languages");
        holder.SetActive(false);
        EarlyLanguageUser user = holder.AddComponent<EarlyLanguageUser>();
        LanguageTable table = holder.AddComponent<LanguageTable>();
        table.languageAssets = new[] { (TextAsset)Resources.Load("Widgets/Languages/German", typeof(TextAsset)) };
        table.startingLanguage = "German";
        holder.SetActive(true);
        Assert.AreSame(table, user.found);
        Assert.AreSame(table, LanguageTable.instance);
        Assert.AreEqual("Hallo", LanguageTable.Localize("Greeting"));
        Assert.IsNull(GameObject.Find(UIKitLiterals.kLanguageTableObjectName), "no table made");
    }

    // A table put in a scene outlives the next scene load.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator ATableOutlivesASceneLoad()
    {
        LanguageTable table = new GameObject("Languages").AddComponent<LanguageTable>();
        yield return null;
        foreach (object frame in Wait.LevelLoaded("LoosePanel"))
            yield return frame;
        Assert.IsTrue(table != null);
        Assert.AreSame(table, LanguageTable.instance);
    }
}
}
