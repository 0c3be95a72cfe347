using System.Globalization;
using VeltoEngine;

// A demonstration of the saved-value store: one value of each main kind in both families, written at start and
// shown again by four buttons.
public class SaveDatabaseSample : MonoBehaviour
{
    public const string PlainTextKey = "sample.plainText";
    public const string TextKey = "sample.text";
    public const string PlainIntKey = "sample.plainInt";
    public const string IntKey = "sample.int";
    public const string PlainFloatKey = "sample.plainFloat";
    public const string FloatKey = "sample.float";
    public const string PlainVectorKey = "sample.plainVector";
    public const string VectorKey = "sample.vector";

    public string text = string.Empty;
    Rect textsButton = new Rect(10.0f, 10.0f, 200.0f, 40.0f);
    Rect intsButton = new Rect(10.0f, 70.0f, 200.0f, 40.0f);
    Rect floatsButton = new Rect(10.0f, 130.0f, 200.0f, 40.0f);
    Rect vectorsButton = new Rect(10.0f, 190.0f, 200.0f, 40.0f);
    Rect textArea = new Rect(10.0f, 250.0f, 350.0f, 120.0f);

    void Start()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        store.SetPlainString(PlainTextKey, "plain words");
        store.SetString(TextKey, "hidden words");
        store.SetPlainInt(PlainIntKey, 57);
        store.SetInt(IntKey, 49);
        store.SetPlainFloat(PlainFloatKey, 12345.67f);
        store.SetFloat(FloatKey, 76543.21f);
        store.SetPlainVector3(PlainVectorKey, new Vector3(10.0f, 20.0f, 30.0f));
        store.SetVector3(VectorKey, new Vector3(10.0f, 20.0f, 30.0f));
    }

    void OnGUI()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        if (GUI.Button(textsButton, "Texts"))
            text = Format("Plain: {0}\nEnciphered: {1}", store.GetPlainString(PlainTextKey), store.GetString(TextKey));
        if (GUI.Button(intsButton, "Integers"))
            text = Format("Plain: {0}\nEnciphered: {1}", store.GetPlainInt(PlainIntKey, 0), store.GetInt(IntKey, 0));
        if (GUI.Button(floatsButton, "Floats"))
            text = Format("Plain: {0}\nEnciphered: {1}", store.GetPlainFloat(PlainFloatKey, 0.0f),
                          store.GetFloat(FloatKey, 0.0f));
        if (GUI.Button(vectorsButton, "Vectors"))
            text = Format("Plain: {0}\nEnciphered: {1}", store.GetPlainVector3(PlainVectorKey),
                          store.GetVector3(VectorKey));
        if (!string.IsNullOrEmpty(text))
            GUI.Label(textArea, text);
    }

    static string Format(string pattern, object plain, object enciphered)
    {
        return string.Format(CultureInfo.InvariantCulture, pattern, plain, enciphered);
    }
}
