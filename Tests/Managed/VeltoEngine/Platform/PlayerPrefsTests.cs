using System.IO;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class PlayerPrefsTests
{
    string m_Folder;

    [SetUp]
    public void OpenStore()
    {
        m_Folder = Path.Combine(Path.GetTempPath(), "velto-prefs-" + System.Guid.NewGuid().ToString("N"));
        Directory.CreateDirectory(m_Folder);
        Device.OpenPreferences(Path.Combine(m_Folder, "preferences.txt"));
    }

    [TearDown]
    public void CloseStore()
    {
        Device.ClosePreferences();
        Directory.Delete(m_Folder, true);
    }

    [Test]
    public void ValuesAreKeptAcrossAReopenWithTheirKinds()
    {
        PlayerPrefs.SetInt("best@score", 120);
        PlayerPrefs.SetFloat("volume", 0.5f);
        PlayerPrefs.SetString("name", "Ada Lovelace");
        PlayerPrefs.Save();
        Device.ClosePreferences();
        Device.OpenPreferences(Path.Combine(m_Folder, "preferences.txt"));

        Assert.AreEqual(120, PlayerPrefs.GetInt("best_score"));
        Assert.AreEqual(0.5f, PlayerPrefs.GetFloat("volume"));
        Assert.AreEqual("Ada Lovelace", PlayerPrefs.GetString("name"));
        Assert.AreEqual(7, PlayerPrefs.GetInt("volume", 7));
        Assert.AreEqual(1.5f, PlayerPrefs.GetFloat("best@score", 1.5f));
        Assert.AreEqual("none", PlayerPrefs.GetString("missing", "none"));
    }

    [Test]
    public void ClosingTheStoreWritesWhatWasNotSaved()
    {
        PlayerPrefs.SetString("name", "Grace");
        Device.ClosePreferences();
        Device.OpenPreferences(Path.Combine(m_Folder, "preferences.txt"));
        Assert.AreEqual("Grace", PlayerPrefs.GetString("name"));
    }

    [Test]
    public void AFailedSaveThrowsWithTheReasonAndKeepsTheValues()
    {
        PlayerPrefs.SetInt("lives", 3);
        // The temporary file cannot be made where a folder of its name stands.
        string part = Path.Combine(m_Folder, "preferences.txt.part");
        Directory.CreateDirectory(part);
        var failure = Assert.Throws<PlayerPrefsException>(() => PlayerPrefs.Save());
        StringAssert.Contains("could not be written", failure.Message);
        if (Directory.Exists(part))
            Directory.Delete(part);
        PlayerPrefs.Save();
        Assert.AreEqual(3, PlayerPrefs.GetInt("lives"));
    }

    [Test]
    public void WithNoStoreNothingIsKeptAndEveryReadIsTheDefault()
    {
        Device.ClosePreferences();
        Assert.Throws<PlayerPrefsException>(() => PlayerPrefs.SetInt("lives", 1));
        Assert.Throws<PlayerPrefsException>(() => PlayerPrefs.SetFloat("volume", 1.0f));
        Assert.Throws<PlayerPrefsException>(() => PlayerPrefs.SetString("name", "Ada"));
        Assert.AreEqual(7, PlayerPrefs.GetInt("lives", 7));
        Assert.AreEqual(2.5f, PlayerPrefs.GetFloat("volume", 2.5f));
        Assert.AreEqual("none", PlayerPrefs.GetString("name", "none"));
        Assert.IsFalse(PlayerPrefs.HasKey("lives"));
        // Without a default of their own, 0, 0 and the empty text.
        Assert.AreEqual(0, PlayerPrefs.GetInt("lives"));
        Assert.AreEqual(0.0f, PlayerPrefs.GetFloat("volume"));
        Assert.AreEqual("", PlayerPrefs.GetString("name"));
    }

    [Test]
    public void DeletedKeysAreGone()
    {
        PlayerPrefs.SetInt("a", 1);
        PlayerPrefs.SetInt("b", 2);
        PlayerPrefs.DeleteKey("a");
        Assert.IsFalse(PlayerPrefs.HasKey("a"));
        Assert.IsTrue(PlayerPrefs.HasKey("b"));
        PlayerPrefs.DeleteAll();
        Assert.IsFalse(PlayerPrefs.HasKey("b"));
    }
}
}
