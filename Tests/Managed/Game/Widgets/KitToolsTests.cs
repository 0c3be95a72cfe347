using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Linq;
using System.Reflection;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Widgets
{
// The kit's shared operations on colours, objects, sounds and data files.
public class KitToolsTests
{
    // A web request for an address, or posting a form to it: the loopback server's echo answers with the method and
    // the body.
    [PlayTest(MaxFrames = 3000)]
    public IEnumerator AWebRequestFetchesAnAddressOrPostsAFormToIt()
    {
        string root = WebServer.Start();
        try
        {
            var form = new WWWForm();
            form.AddField("name", "value");
            WWW fetched = UIKitTools.StartWebRequest(root + "/echo");
            WWW unformed = UIKitTools.StartWebRequest(root + "/echo", null);
            WWW posted = UIKitTools.StartWebRequest(root + "/echo", form);
            foreach (object frame in Wait.Until(() => fetched.isDone && unformed.isDone && posted.isDone, "the replies"))
                yield return frame;
            Assert.AreEqual(new[] { "GET", "GET", "POST" },
                            new[] { fetched, unformed, posted }.Select(www => www.text.Split('\n')[0]).ToArray());
            StringAssert.Contains("name=value", posted.text);
        }
        finally
        {
            WebServer.Stop();
        }
    }

    [Test]
    public void ColourTagsPushPopAndStrip()
    {
        var stack = new List<Color> { Color.white };
        Assert.AreEqual(8, UIKitTools.ParseColorTag("[ff8000]x", 0, stack, false));
        Assert.AreEqual(2, stack.Count);
        Assert.AreEqual(new Color(1f, 128 * 0.003921569f, 0f, 1f), stack[1]);
        Assert.AreEqual(0, UIKitTools.ParseColorTag("[ff80zz]x", 0, stack, false));
        Assert.AreEqual(3, UIKitTools.ParseColorTag("[-]", 0, stack, false));
        Assert.AreEqual(3, UIKitTools.ParseColorTag("[-]", 0, stack, false));
        Assert.AreEqual(1, stack.Count, "the base colour stays");

        // What is no tag: too short for one, a dash not closed at once, six characters not closed at the seventh.
        stack.Add(Color.red);
        string[] noTags = { "a[-", "[-x]", "[ff8000", "[ff8000)x" };
        foreach (string text in noTags)
            Assert.AreEqual(0, UIKitTools.ParseColorTag(text, text.IndexOf('['), stack, false), text);
        Assert.AreEqual(2, stack.Count, "nothing pushed or popped");
        Assert.AreEqual(new Color(0x12 * 0.003921569f, 0x34 * 0.003921569f, 0x56 * 0.003921569f, 1f),
                        UIKitTools.ParseHexColor("#123456", 1));

        // A pushed colour takes the inherited alpha; premultiplied, its channels are scaled by it too.
        var faded = new List<Color> { new Color(1, 1, 1, 0.5f) };
        UIKitTools.ParseColorTag("[FFFFFF]", 0, faded, true);
        Assert.AreEqual(new Color(0.5f, 0.5f, 0.5f, 0.25f), faded[1]);
        faded.RemoveAt(1);
        UIKitTools.ParseColorTag("[FFFFFF]", 0, faded, false);
        Assert.AreEqual(new Color(1, 1, 1, 0.5f), faded[1], "not premultiplied");

        Assert.AreEqual("abc", UIKitTools.StripColorTags("a[ff0000]b[-]c"));
        Assert.AreEqual("ab", UIKitTools.StripColorTags("a[zzzzzz]b"));
        Assert.AreEqual("[ab]", UIKitTools.StripColorTags("[ab]"));
        Assert.AreEqual("x", UIKitTools.StripColorTags("[-][-]x"), "each place is looked at again");
        Assert.AreEqual("[ff0000", UIKitTools.StripColorTags("[ff0000"));
        Assert.IsNull(UIKitTools.StripColorTags(null));
        Assert.AreEqual("FF8000", UIKitTools.EncodeHexColor(new Color(1, 0.5f, 0, 1)));
    }

    [Test]
    public void HierarchiesAreWalkedAndNamed()
    {
        var top = new GameObject("Top");
        GameObject middle = UIKitTools.AddChild(top);
        middle.name = "Middle";
        GameObject leaf = UIKitTools.AddChild(middle);
        leaf.name = "Leaf";
        Assert.AreEqual("\"Top/Middle/Leaf\"", UIKitTools.GetHierarchyPath(leaf));
        Assert.AreSame(top, UIKitTools.GetTopmostObject(leaf));
        Assert.IsTrue(UIKitTools.IsDescendant(top.transform, leaf.transform));
        Assert.IsTrue(UIKitTools.IsDescendant(leaf.transform, leaf.transform));
        Assert.IsFalse(UIKitTools.IsDescendant(leaf.transform, top.transform));
        UIPanelClip panel = top.AddComponent<UIPanelClip>();
        Assert.AreSame(panel, UIKitTools.FindInParents<UIPanelClip>(leaf));
        Assert.AreSame(panel, UIKitTools.FindInParents<UIPanelClip>(top), "its own");
        Assert.IsNull(UIKitTools.FindInParents<UIPanelClip>(null));
        Assert.AreEqual("PanelClip", UIKitTools.TypeDisplayName(typeof(UIPanelClip)));
        Assert.AreEqual("Camera", UIKitTools.TypeDisplayName(typeof(Camera)));
    }

    // A new widget goes in front of those below the parent; a touch collider lies in front of them by their depth.
    [Test]
    public void WidgetsAndCollidersAreAddedInFront()
    {
        var top = new GameObject("Top");
        top.layer = 9;
        Assert.AreEqual(0, UIKitTools.NextFreeDepth(top));
        TestQuad made = UIKitTools.AddWidget<TestQuad>(top);
        Assert.AreEqual(0, made.depth);
        made.depth = 3;
        TestQuad next = UIKitTools.AddWidget<TestQuad>(top);
        Assert.AreEqual(4, next.depth);
        Assert.AreEqual(new Vector3(100, 100, 1), next.transform.localScale);
        Assert.AreEqual(9, next.gameObject.layer);
        Assert.AreEqual("TestQuad", next.name.Substring(next.name.LastIndexOf('.') + 1));

        next.depth = 2;
        foreach (TestQuad quad in new[] { made, next })
        {
            quad.transform.localPosition = new Vector3(10, 20, 0);
            quad.transform.localScale = new Vector3(100, 60, 1);
        }
        BoxCollider existing = top.AddComponent<BoxCollider>();
        BoxCollider box = UIKitTools.FitTouchCollider(top);
        Assert.AreSame(existing, box, "a box collider is kept");
        Assert.AreEqual(new Vector3(10, 20, -1), box.center, "four depth levels in front");
        Assert.AreEqual(new Vector3(100, 60, 0), box.size);
        Assert.IsNull(UIKitTools.FitTouchCollider(null));
    }

    // A child, made or copied, sits at its parent's origin unturned, at scale one, on the parent's layer.
    [Test]
    public void ChildrenStartAtTheParentsOriginOnItsLayer()
    {
        var parent = new GameObject("Parent");
        parent.layer = 9;
        parent.transform.position = new Vector3(5, 6, 7);
        parent.transform.rotation = Quaternion.Euler(0, 0, 30);
        parent.transform.localScale = new Vector3(2, 2, 2);
        var prefab = new GameObject("Prefab");
        prefab.transform.position = new Vector3(1, 2, 3);
        prefab.transform.rotation = Quaternion.Euler(0, 0, 45);
        prefab.transform.localScale = new Vector3(3, 3, 3);
        foreach (GameObject child in new[] { UIKitTools.AddChild(parent), UIKitTools.AddChild(parent, prefab) })
        {
            Assert.AreSame(parent.transform, child.transform.parent);
            Assert.AreEqual(Vector3.zero, child.transform.localPosition);
            Assert.AreEqual(Quaternion.identity, child.transform.localRotation);
            Assert.AreEqual(Vector3.one, child.transform.localScale);
            Assert.AreEqual(9, child.layer);
        }
        GameObject loose = UIKitTools.AddChild(null, prefab);
        Assert.IsNull(loose.transform.parent);
        Assert.AreEqual(new Vector3(1, 2, 3), loose.transform.position);
    }

    // Destruction in play waits for the end of the frame, for a game object as for a component; nothing happens to
    // what is missing.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator DestructionInPlayComesAtTheEndOfTheFrame()
    {
        var doomed = new GameObject("Doomed");
        var later = new GameObject("Later");
        BoxCollider box = new GameObject("Box").AddComponent<BoxCollider>();
        UIKitTools.Destroy(doomed);
        UIKitTools.DestroyNow(later);
        UIKitTools.Destroy(box);
        UIKitTools.DestroyNow(null);
        Assert.IsTrue(doomed != null && later != null && box != null, "still there in this frame");
        yield return null;
        Assert.IsTrue(doomed == null && later == null && box == null, "gone after it");
    }

    // Layers go down a whole branch; a message to all objects reaches each of them, with its argument or without;
    // children switch together while their parent stays; a layer's camera is the first that draws it, by its low
    // five bits; a plain transform's branch is snapped down to its scales.
    [Test]
    public void LayersMessagesChildrenCamerasAndSnapping()
    {
        var top = new GameObject("Top");
        GameObject middle = UIKitTools.AddChild(top);
        GameObject leaf = UIKitTools.AddChild(middle);
        UIKitTools.SetLayerRecursive(top, 5);
        Assert.AreEqual(new[] { 5, 5, 5 }, new[] { top.layer, middle.layer, leaf.layer });

        MessageLog.heard.Clear();
        middle.name = "Middle";
        middle.AddComponent<MessageLog>();
        leaf.name = "Leaf";
        leaf.AddComponent<MessageLog>();
        UIKitTools.SendToAllObjects("OnWidgetClick");
        UIKitTools.SendToAllObjects("OnWidgetKey", KeyCode.Tab);
        MessageLog.heard.Sort();
        CollectionAssert.AreEqual(new[] { "Leaf:Click", "Leaf:Key(9)", "Middle:Click", "Middle:Key(9)" },
                                  MessageLog.heard);
        MessageLog.heard.Clear();

        GameObject second = UIKitTools.AddChild(top);
        UIKitTools.SetChildrenActive(top, false);
        Assert.IsTrue(top.activeSelf, "the parent stays");
        Assert.IsFalse(middle.activeSelf || second.activeSelf);
        UIKitTools.SetChildrenActive(top, true);
        Assert.IsTrue(middle.activeSelf && second.activeSelf);

        // Three cameras, drawing layer 0, layer 8 and layer 9 only.
        var eyes = (GameObject)Object.Instantiate(Resources.Load("Effects/Eyes"));
        try
        {
            Assert.AreEqual("Eye 1", UIKitTools.FindCameraForLayer(8).name);
            Assert.AreEqual("Eye 1", UIKitTools.FindCameraForLayer(40).name, "40 is layer 8 in five bits");
            Assert.AreEqual("Eye 2", UIKitTools.FindCameraForLayer(9).name);
            Assert.IsNull(UIKitTools.FindCameraForLayer(3), "no camera draws it");
        }
        finally
        {
            Object.DestroyImmediate(eyes);
        }

        var plain = new GameObject("Plain");
        GameObject inside = UIKitTools.AddChild(plain);
        plain.transform.localScale = new Vector3(2.4f, 3.6f, 1f);
        inside.transform.localPosition = new Vector3(0.4f, -1.6f, 0f);
        UIKitTools.SnapToPixels(plain.transform);
        Assert.AreEqual(new Vector3(2f, 4f, 1f), plain.transform.localScale);
        Assert.AreEqual(new Vector3(0f, -2f, 0f), inside.transform.localPosition, "and its children");

        // A widget snaps itself, here to its texture's size, and what lies below it is left alone.
        UITextureWidget picture = UIKitTools.AddWidget<UITextureWidget>(new GameObject("Frame"));
        picture.texture = new Texture2D(8, 4);
        GameObject under = UIKitTools.AddChild(picture.gameObject);
        under.transform.localPosition = new Vector3(0.4f, 0f, 0f);
        UIKitTools.SnapToPixels(picture.transform.parent);
        Assert.AreEqual(new Vector3(8f, 4f, 1f), picture.transform.localScale);
        Assert.AreEqual(new Vector3(0.4f, 0f, 0f), under.transform.localPosition, "not visited");
    }

    [Test]
    public void ActivatingABranchWakesItDownToTheFirstLevelThatWasOn()
    {
        var top = new GameObject("Top");
        GameObject a = UIKitTools.AddChild(top);
        GameObject b = UIKitTools.AddChild(a);
        GameObject c = UIKitTools.AddChild(b);
        GameObject d = UIKitTools.AddChild(b);
        GameObject f = UIKitTools.AddChild(a);
        GameObject g = UIKitTools.AddChild(f);
        foreach (GameObject off in new[] { a, b, d, f, g })
            off.SetActive(false);
        UIKitTools.SetActive(a, true);
        Assert.IsTrue(c.activeInHierarchy);
        Assert.IsTrue(g.activeInHierarchy, "two levels down where none was on");
        Assert.IsFalse(d.activeSelf, "b's children were left as they were");
        UIKitTools.SetActive(a, false);
        Assert.IsTrue(b.activeSelf);
        Assert.IsFalse(b.activeInHierarchy);
        Assert.IsFalse(UIKitTools.GetActive(b), "off through its parent");
        Assert.IsFalse(UIKitTools.GetActive(null));
        UIKitTools.SetActiveFlag(a, true);
        Assert.IsTrue(UIKitTools.GetActive(b));
        UIKitTools.SetActiveFlag(c, false);
        Assert.IsFalse(c.activeSelf);
    }

    // The kit reads the stored volume once a run; this starts the run's reading again.
    static void ForgetEffectsVolume()
    {
        typeof(UIKitTools).GetField("effectsVolumeLoaded", BindingFlags.NonPublic | BindingFlags.Static)
            .SetValue(null, false);
    }

    // A first write of the default volume is still a write after the stored value is read. The kit reads the store
    // once a run; the test starts the run's reading again.
    [Test]
    public void TheEffectsVolumeIsStoredOnce()
    {
        ForgetEffectsVolume();
        string folder = Path.Combine(Path.GetTempPath(), "kit-prefs-" + System.Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(folder);
        Device.OpenPreferences(Path.Combine(folder, "preferences.txt"));
        Assert.AreEqual(1f, UIKitTools.effectsVolume, "nothing stored yet");
        ForgetEffectsVolume();
        PlayerPrefs.SetFloat(UIKitLiterals.kEffectsVolumeKey, 0.25f);
        UIKitTools.effectsVolume = 1f;
        Assert.AreEqual(1f, PlayerPrefs.GetFloat(UIKitLiterals.kEffectsVolumeKey, 0));
        Assert.AreEqual(1f, UIKitTools.effectsVolume);
        UIKitTools.effectsVolume = 0.5f;
        Assert.AreEqual(0.5f, PlayerPrefs.GetFloat(UIKitLiterals.kEffectsVolumeKey, 0));
        PlayerPrefs.SetFloat(UIKitLiterals.kEffectsVolumeKey, 0.75f);
        UIKitTools.effectsVolume = 0.5f;
        Assert.AreEqual(0.75f, PlayerPrefs.GetFloat(UIKitLiterals.kEffectsVolumeKey, 0), "an equal value writes nothing");
        Device.ClosePreferences();
        Directory.Delete(folder, true);
    }

    // Sounds play beside the scene's listener; once that is gone, the first sound puts one on the main camera, and one
    // source there plays every sound. A listener switched off, or on an object switched
    // off, plays nothing and is kept; what the volume makes inaudible does not play.
    [Test]
    public void SoundsPlayThroughOneSourceBesideTheListener()
    {
        AudioClip clip = AudioClip.Create("Tick", 441, 1, 44100, false, false);
        Assert.IsNull(UIKitTools.PlaySound(clip, 1f), "no listener and no camera");
        var ear = new GameObject("Ear", typeof(AudioListener));
        AudioSource heard = UIKitTools.PlaySound(clip, 1f, 1.5f);
        Assert.AreSame(ear, heard.gameObject, "the scene's listener");
        Object.DestroyImmediate(ear);

        var eye = new GameObject("Eye", typeof(Camera));
        eye.tag = "MainCamera";
        var other = new GameObject("Other", typeof(Camera));
        var found = (Camera)Object.FindObjectOfType(typeof(Camera));
        Assert.AreSame(other, found.gameObject, "the main camera is not the first one found");
        AudioSource source = UIKitTools.PlaySound(clip, 1f);
        Assert.IsNotNull(source);
        Assert.AreSame(eye, source.gameObject, "the main camera");
        Assert.IsNotNull(eye.GetComponent<AudioListener>());
        Assert.AreSame(source, UIKitTools.PlaySoundDefault(clip));
        Assert.AreEqual(1, eye.GetComponents<AudioSource>().Length);

        new GameObject("Second ear", typeof(AudioListener));
        eye.GetComponent<AudioListener>().enabled = false;
        Assert.IsNull(UIKitTools.PlaySound(clip, 1f), "a listener switched off");
        eye.GetComponent<AudioListener>().enabled = true;
        eye.SetActive(false);
        Assert.IsNull(UIKitTools.PlaySound(clip, 1f), "a listener on an object switched off");
        eye.SetActive(true);
        Assert.IsNull(UIKitTools.PlaySound(clip, 0.01f / UIKitTools.effectsVolume));
        Assert.IsNull(UIKitTools.PlaySound(null, 1f));
    }

    // The mix holds each sound, whole, at its volume times the kit's: a level of 0.5 at volume 0.5 and the kit's 0.5,
    // and then the same at the default volume. Below the threshold after scaling nothing plays.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator SoundsAreMixedAtTheirVolumeTimesTheKits()
    {
        ForgetEffectsVolume();
        string folder = Path.Combine(Path.GetTempPath(), "kit-sound-" + System.Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(folder);
        Device.OpenPreferences(Path.Combine(folder, "preferences.txt"));
        UIKitTools.effectsVolume = 0.5f;
        new GameObject("Eye", typeof(Camera)).tag = "MainCamera";
        AudioClip clip = AudioClip.Create("Level", 441, 1, 44100, false, false);
        clip.SetData(Enumerable.Repeat(0.5f, 441).ToArray(), 0);
        Assert.IsNull(UIKitTools.PlaySound(clip, 0.02f), "0.01 after scaling");
        var sounds = new System.Func<AudioSource>[] {
            () => UIKitTools.PlaySound(clip, 0.5f), () => UIKitTools.PlaySoundDefault(clip) };
        var heard = new List<string>();
        foreach (System.Func<AudioSource> sound in sounds)
        {
            string path = Path.Combine(folder, "mix.wav");
            Assert.IsTrue(Play.RecordSound(path));
            Assert.IsNotNull(sound());
            for (int frame = 0; frame < 4; frame++)
                yield return null;
            Play.RecordSound("/dev/null");
            float[] left = ReadRecording(path).Where((sample, index) => index % 2 == 0).ToArray();
            heard.Add(left.Max() + " for " + left.Count(sample => sample != 0f));
        }
        Device.ClosePreferences();
        Directory.Delete(folder, true);
        CollectionAssert.AreEqual(new[] { "0.125 for 441", "0.25 for 441" }, heard);
    }

    // The samples of a recording of the mix: two channels of 32-bit floats in the WAV file's data chunk.
    static float[] ReadRecording(string path)
    {
        byte[] bytes = File.ReadAllBytes(path);
        for (int at = 12; at + 8 <= bytes.Length;)
        {
            string chunk = System.Text.Encoding.ASCII.GetString(bytes, at, 4);
            int size = System.BitConverter.ToInt32(bytes, at + 4);
            if (chunk == "data")
            {
                var samples = new float[System.Math.Min(size, bytes.Length - at - 8) / 4];
                System.Buffer.BlockCopy(bytes, at + 8, samples, 0, samples.Length * 4);
                return samples;
            }
            at += 8 + size + (size & 1);
        }
        return new float[0];
    }

    [Test]
    public void DataFilesStayInTheirFolderAndAreReplacedWhole()
    {
        Assert.IsTrue(UIKitTools.WriteDataFile("kit-note.bin", new byte[] { 1, 2, 3 }));
        Assert.IsTrue(UIKitTools.WriteDataFile("kit-note.bin", new byte[] { 4 }));
        CollectionAssert.AreEqual(new byte[] { 4 }, UIKitTools.ReadDataFile("kit-note.bin"));
        string folder = Application.persistentDataPath;
        CollectionAssert.AreEqual(new byte[] { 4 }, File.ReadAllBytes(folder + "/kit-note.bin"));
        Assert.IsFalse(File.Exists(folder + "/kit-note.bin.writing"));
        Assert.IsTrue(UIKitTools.WriteDataFile("kit-note.bin", null));
        Assert.IsNull(UIKitTools.ReadDataFile("kit-note.bin"));
        Assert.IsTrue(UIKitTools.WriteDataFile("kit-note.bin", null), "deleting what is not there");

        string[] refused = { "../escaped.bin", "/tmp/escaped.bin", "a/../../escaped.bin", "", null, "bad\0name" };
        foreach (string outside in refused)
        {
            Assert.IsFalse(UIKitTools.WriteDataFile(outside, new byte[] { 1 }), outside);
            Assert.IsNull(UIKitTools.ReadDataFile(outside), outside);
        }
        Assert.IsFalse(File.Exists(Path.GetDirectoryName(folder) + "/escaped.bin"));
        int lines = UIDebugOverlay.overlayLines.Count;
        Assert.IsFalse(UIKitTools.WriteDataFile("missing-folder/kit-note.bin", new byte[] { 1 }), "an error is false");
        Assert.AreEqual(lines + 1, UIDebugOverlay.overlayLines.Count, "and is shown on the overlay");
    }

    // A data file past its bound is not read, however large it has grown (sparse, it costs no disk): it is kept aside,
    // said in one line, and reads as missing.
    [Test]
    public void ADataFilePastItsBoundIsKeptAsideUnread()
    {
        string path = Application.persistentDataPath + "/kit-large.bin";
        using (var file = new FileStream(path, FileMode.Create))
            file.SetLength(3L << 30);
        var heard = new System.Collections.Generic.List<string>();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
        try
        {
            Assert.IsNull(UIKitTools.ReadDataFile("kit-large.bin"));
        }
        finally
        {
            Application.RegisterLogCallback(null);
        }
        string said = "The data file " + path + " holds 3 GB, more than the 16 MB it may hold; it is kept as " + path +
                      ".damaged";
        CollectionAssert.AreEqual(new[] { "Warning: " + said }, heard);
        Assert.IsFalse(File.Exists(path));
        Assert.AreEqual(3L << 30, new FileInfo(path + ".damaged").Length);
        File.Delete(path + ".damaged");
    }

    [Test]
    public void ValuesAndDestruction()
    {
        Assert.AreEqual(3, UIKitTools.RandomRange(3, 3));
        var drawn = new bool[3];
        for (int i = 0; i < 200; ++i)
        {
            int value = UIKitTools.RandomRange(1, 2);
            Assert.That(value, Is.InRange(1, 2));
            drawn[value] = true;
        }
        Assert.IsTrue(drawn[1] && drawn[2], "both bounds drawn");
        Assert.AreEqual(new Vector3(1, -2, 3), UIKitTools.RoundVector(new Vector3(1.4f, -1.6f, 2.5f + 0.1f)));
        Assert.AreEqual(new Color(0.25f, 0.5f, 0.375f, 0.5f),
                        UIKitTools.PremultiplyColor(new Color(0.5f, 1, 0.75f, 0.5f)));

        var parent = new GameObject("Parent");
        GameObject child = UIKitTools.AddChild(parent);
        UIKitTools.Destroy(child);
        Assert.AreEqual(0, parent.transform.childCount, "detached at once, destroyed at the end of the frame");
        UIKitTools.Destroy(null);

        // The kit's copy buffer is the system's, which the GUI's text editing also uses.
        string before = GUIUtility.systemCopyBuffer;
        UIKitTools.textCopyBuffer = "kit copy";
        Assert.AreEqual("kit copy", GUIUtility.systemCopyBuffer);
        GUIUtility.systemCopyBuffer = "system copy";
        Assert.AreEqual("system copy", UIKitTools.textCopyBuffer);
        GUIUtility.systemCopyBuffer = before;
    }
}
}
