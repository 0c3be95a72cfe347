using System;
using System.Text;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class ResourcesTests
{
    [Test]
    public void APathMatchesInAnyCase()
    {
        Object frame = Resources.Load("Menu/Frame");

        Assert.IsNotNull(frame);
        Assert.AreEqual(frame, Resources.Load("MENU/frame"));
        Assert.AreEqual(frame, Resources.Load("Menu/Frame", typeof(Object)));
    }

    [Test]
    public void APrefabGivesItsFirstComponentOfTheType()
    {
        Object button = Resources.Load("Menu/Button");
        var component = Resources.Load("Menu/Button", typeof(Component)) as Component;

        Assert.IsNotNull(button);
        Assert.IsNotNull(component);
        Assert.AreNotEqual(button, component);
        Assert.AreSame(button, Resources.Load("Menu/Button", typeof(GameObject)));
        Assert.AreSame(((GameObject)button).transform, component);
        Assert.AreSame(component, Resources.Load("Menu/Button", typeof(Transform)));
    }

    [Test]
    public void APrefabGivesAScriptOnlyOfTheScriptsClass()
    {
        var lamp = (GameObject)Resources.Load("Scripted/Lamp");

        Assert.AreSame(lamp.GetComponent<AnimatedFields>(), Resources.Load("Scripted/Lamp", typeof(AnimatedFields)));
        Assert.IsNull(Resources.Load("Scripted/Lamp", typeof(Listener)));
    }

    [TestCase("Menu/Nothing")]
    [TestCase("Menu/Frame.asset")]
    [TestCase("Frame")]
    public void APathNotStoredGivesNull(string path)
    {
        Assert.IsNull(Resources.Load(path));
    }

    [Test]
    public void ATypeThatNoEntryMatchesGivesNull()
    {
        Assert.IsNull(Resources.Load("Menu/Frame", typeof(TextAsset)));
    }

    [Test]
    public void ANullTypeRaises()
    {
        var raised = Assert.Throws<NullReferenceException>(() => Resources.Load("Menu/Frame", null));
        Assert.AreEqual("(null)", raised.Message);
    }

    [Test]
    public void EveryLoadedObjectOfTheTypeComesInInstanceIDOrder()
    {
        Resources.Load("Menu/Frame");

        Object[] all = Resources.FindObjectsOfTypeAll(typeof(Object));

        Assert.That(all.Length, Is.GreaterThan(1));
        for (int i = 1; i < all.Length; ++i)
            Assert.That(all[i].GetInstanceID(), Is.GreaterThan(all[i - 1].GetInstanceID()));
    }
}

public class TextAssetTests
{
    [Test]
    public void AStoredTextReadsAsTextAndAsBytes()
    {
        var chart = (TextAsset)Resources.Load("Texts/Chart", typeof(TextAsset));

        Assert.AreEqual("Tempo 120\nNotes 4\n", chart.text);
        Assert.AreEqual(chart.text, chart.ToString());
        Assert.AreEqual(Encoding.UTF8.GetBytes(chart.text), chart.bytes);
    }

    [Test]
    public void BytesThatAreNoUtf8GiveAnEmptyTextButAllTheirBytes()
    {
        byte[] stored = {0x41, 0xff, 0xfe, 0x42};
        TextAsset asset = Play.MakeTextAsset(stored);

        Assert.AreEqual("", asset.text);
        Assert.AreEqual(stored, asset.bytes);
    }

    [Test]
    public void ATextEndsAtItsFirstZeroByteWhileTheBytesGoOn()
    {
        byte[] stored = {0x41, 0x42, 0, 0x43};
        TextAsset asset = Play.MakeTextAsset(stored);

        Assert.AreEqual("AB", asset.text);
        Assert.AreEqual(stored, asset.bytes);
        Object.DestroyImmediate(asset);
    }

    [Test]
    public void AnEmptyTextHasNoBytes()
    {
        TextAsset asset = Play.MakeTextAsset(new byte[0]);

        Assert.AreEqual("", asset.text);
        Assert.AreEqual(0, asset.bytes.Length);
    }

    [Test]
    public void ADestroyedTextAssetRaises()
    {
        TextAsset asset = Play.MakeTextAsset(Encoding.UTF8.GetBytes("gone"));
        Object.DestroyImmediate(asset);

        Assert.Throws<NullReferenceException>(() => Assert.IsNull(asset.text));
        Assert.Throws<NullReferenceException>(() => Assert.IsNull(asset.bytes));
    }
}

public class Settings : ScriptableObject
{
    public int volume = 7;
}

public class ScriptableObjectTests
{
    [Test]
    public void NewWarnsOnceAndStillGivesAUsableObject()
    {
        Play.CaptureLog();

        var settings = new Settings();
        settings.name = "Mine";

        Assert.IsTrue(settings);
        Assert.AreEqual("Mine", settings.name);
        Assert.AreEqual(7, settings.volume);
        string[] warnings = Array.FindAll(Play.LoggedMessages(), m => m.Contains("ScriptableObject.CreateInstance"));
        Assert.AreEqual(
            new[] {"VeltoEngine.Tests.Settings must be instantiated using the ScriptableObject.CreateInstance method " +
                   "instead of new Settings."},
            warnings);
        Object.DestroyImmediate(settings);
    }
}
}
