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
