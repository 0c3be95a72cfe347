using System;
using System.Diagnostics;
using System.IO;
using System.Linq;
using System.Text;
using Game.Tests.Server;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.SaveDatabase
{
public class SaveDatabaseStoreTests
{
    [SetUp]
    public void Open()
    {
        GameData.Open();
    }

    [TearDown]
    public void Close()
    {
        GameData.Close();
    }

    static string Hex(byte[] bytes)
    {
        return string.Concat(bytes.Select(value => value.ToString("x2")).ToArray());
    }

    static byte[] Openssl(string arguments, byte[] input)
    {
        var start = new ProcessStartInfo("openssl", arguments) { UseShellExecute = false, RedirectStandardInput = true,
                                                                 RedirectStandardOutput = true, RedirectStandardError = true };
        using (Process process = Process.Start(start))
        {
            process.StandardInput.BaseStream.Write(input, 0, input.Length);
            process.StandardInput.Close();
            var output = new MemoryStream();
            process.StandardOutput.BaseStream.CopyTo(output);
            string error = process.StandardError.ReadToEnd();
            process.WaitForExit();
            Assert.AreEqual(0, process.ExitCode, error);
            return output.ToArray();
        }
    }

    // The key is made on first start and kept in the settings file; openssl, given that key and the IV that is its
    // first half, deciphers what the store wrote.
    [Test]
    public void OpensslDeciphersASavedValueUnderTheKeyMadeOnFirstStart()
    {
        Assert.IsNull(GameSettings.Get(GameSettings.SaveKeyName));
        SaveDatabaseStore.Instance.SetString("name", "Ann L\u00e9e \u266a");
        string keyText = GameSettings.Get(GameSettings.SaveKeyName);
        Assert.AreEqual(32, keyText.Length);
        StringAssert.Contains("saveKey=" + keyText, File.ReadAllText(Path.Combine(GameData.Folder, "settings.txt")));

        byte[] keySource = Encoding.Unicode.GetBytes(keyText.Substring(0, 16));
        string stored = PlayerPrefs.GetString("name");
        byte[] plain = Openssl("enc -d -aes-256-cbc -base64 -A -K " + Hex(keySource) + " -iv " +
                                   Hex(keySource.Take(16).ToArray()),
                               Encoding.ASCII.GetBytes(stored));
        Assert.AreEqual("Ann L\u00e9e \u266a", Encoding.Unicode.GetString(plain));

        // And the other way: what openssl enciphers, the store reads.
        string fromOpenssl = Encoding.ASCII.GetString(Openssl("enc -aes-256-cbc -base64 -A -K " + Hex(keySource) +
                                                                  " -iv " + Hex(keySource.Take(16).ToArray()),
                                                              Encoding.Unicode.GetBytes("42")));
        PlayerPrefs.SetString("fromOpenssl", fromOpenssl.Trim());
        Assert.AreEqual(42, SaveDatabaseStore.Instance.GetInt("fromOpenssl", 0));
    }

    // A settings folder that cannot be made (a file stands in its way, as a read-only or full user folder refuses
    // it) is an error in the log, not an exception: the key made serves the rest of the run.
    [Test]
    public void AKeyThatCannotBeStoredIsLoggedAndServesTheRun()
    {
        string blocking = Path.Combine(GameData.Folder, "blocking");
        File.WriteAllText(blocking, string.Empty);
        GameSettings.Folder = Path.Combine(blocking, "settings");
        VeltoEngine.Testing.Play.CaptureLog();
        string key = GameSettings.SaveKey;
        Assert.AreEqual(32, key.Length);
        Assert.AreEqual(key, GameSettings.SaveKey);
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(),
                    Has.Exactly(1).Contains("The settings cannot be written to " + GameSettings.FilePath));
        SaveDatabaseStore.Instance.SetString("name", "Ann");
        Assert.AreEqual("Ann", SaveDatabaseStore.Instance.GetString("name"));
        Assert.IsFalse(File.Exists(Path.Combine(GameSettings.Folder, GameSettings.FileName)));
        GameSettings.Folder = GameData.Folder;
    }

    [Test]
    public void TheSameTextIsAlwaysStoredAlikeAndTheKeySurvivesARestart()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        store.SetString("a", "same");
        store.SetString("b", "same");
        Assert.AreEqual(PlayerPrefs.GetString("a"), PlayerPrefs.GetString("b"));
        Assert.AreNotEqual("same", PlayerPrefs.GetString("a"));

        GameData.Forget(store);
        Device.ClosePreferences();
        Device.OpenPreferences(GameData.PreferencesPath);
        Assert.AreEqual("same", SaveDatabaseStore.Instance.GetString("a"));

        // Under another installation's key the value no longer deciphers: nearly always the padding is wrong and the
        // read raises; once in about 256 keys the padding happens to look right and the text comes out as noise.
        GameSettings.Set(GameSettings.SaveKeyName, "another installation's key");
        GameData.Forget(SaveDatabaseStore.Instance);
        string underAnotherKey = null;
        try
        {
            underAnotherKey = SaveDatabaseStore.Instance.GetString("a");
        }
        catch (Exception)
        {
        }
        Assert.AreNotEqual("same", underAnotherKey);
    }

    [Test]
    public void TypedValuesComeBackAndMissingOnesGiveTheirDefaults()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        Assert.AreEqual("", store.GetString("none"));
        Assert.AreEqual(7, store.GetInt("none", 7));
        Assert.AreEqual(true, store.GetBool("none", true));
        Assert.IsNull(store.GetBytes("none"));
        Assert.IsNull(store.GetGuid("none"));
        Assert.AreEqual(Vector3.zero, store.GetVector3("none"));

        store.SetInt("int", -12);
        store.SetFloat("float", 76543.21f);
        store.SetBool("bool", true);
        store.SetBytes("bytes", new byte[] {0, 1, 255});
        Guid id = Guid.NewGuid();
        store.SetGuid("guid", id);
        store.SetVector4("vector", new Vector4(1.5f, -2, 3, 4));
        store.SetPlainFloat("plainFloat", 12345.67f);
        store.SetPlainVector3("plainVector", new Vector3(10, 20, 30));
        store.SetPlainBool("plainBool", false);

        Assert.AreEqual(-12, store.GetInt("int", 0));
        Assert.AreEqual(76543.21f, store.GetFloat("float", 0));
        Assert.AreEqual(1, store.GetInt("bool", 0));
        CollectionAssert.AreEqual(new byte[] {0, 1, 255}, store.GetBytes("bytes"));
        Assert.AreEqual(id, store.GetGuid("guid"));
        Assert.AreEqual(new Vector4(1.5f, -2, 3, 4), store.GetVector4("vector"));
        Assert.AreEqual(12345.67f, store.GetPlainFloat("plainFloat", 0));
        Assert.AreEqual(new Vector3(10, 20, 30), store.GetPlainVector3("plainVector"));
        Assert.AreEqual(false, store.GetPlainBool("plainBool", true));

        store.SetInt("two", 2);
        Assert.IsFalse(store.GetBool("two", true), "only 1 is true");

        // A vector lives under its components' keys.
        store.DeleteKey("vector");
        Assert.AreEqual(new Vector4(1.5f, -2, 3, 4), store.GetVector4("vector"));
        store.DeleteKey("vector#_vy");
        Assert.AreEqual(Vector4.zero, store.GetVector4("vector"));
    }

    [Test]
    public void BadValuesAndBadEntriesFailWithoutTouchingStorage()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        store.SetString("name", "kept");
        Assert.Throws<ArgumentException>(() => store.SetString("name", ""));
        Assert.AreEqual("kept", store.GetString("name"));

        store.SetPlainString("plain", "not enciphered");
        Assert.Throws(Is.InstanceOf<Exception>(), () => store.GetString("plain"));
        Assert.AreEqual("not enciphered", PlayerPrefs.GetString("plain"));

        Assert.Throws<ArgumentException>(() => store.ChangeKey(new byte[20]));
        Assert.AreEqual("kept", store.GetString("name"), "a refused key leaves the old one");
        Assert.Throws<ArgumentException>(() => new SaveDatabaseCipher("short"));

        // Every setter flushes: the file holds the value before anything else saves.
        store.SetPlainInt("flushed", 5);
        StringAssert.Contains("flushed", File.ReadAllText(GameData.PreferencesPath));
    }
}
}
