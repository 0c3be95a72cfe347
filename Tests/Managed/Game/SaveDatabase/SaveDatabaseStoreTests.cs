using System;
using System.Collections;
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
    // it) is an error in the log, not an exception: the key made serves the rest of the run. Nothing is written under
    // it while it is not stored, since a later run could not read it: a value is kept in memory and the setter says
    // so. Once the folder takes the key, the values kept go to the preferences and read in a later run.
    [Test]
    public void NothingIsWrittenUnderAKeyThatIsNotStored()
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
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        var refused = Assert.Throws<PlayerPrefsException>(() => store.SetString("name", "Ann"));
        StringAssert.Contains("not stored", refused.Message);
        Assert.Throws<PlayerPrefsException>(() => store.SetVector2("place", new Vector2(1, 2)));
        Assert.AreEqual("Ann", store.GetString("name"), "kept for this run");
        Assert.AreEqual(new Vector2(1, 2), store.GetVector2("place"));
        Assert.IsFalse(PlayerPrefs.HasKey("name"));
        Assert.IsFalse(File.Exists(Path.Combine(GameSettings.Folder, GameSettings.FileName)));

        File.Delete(blocking);
        store.SetInt("count", 3);
        Assert.AreEqual(key, GameSettings.Get(GameSettings.SaveKeyName));
        GameData.Forget(store);
        Device.ClosePreferences();
        Device.OpenPreferences(GameData.PreferencesPath);
        Assert.AreEqual("Ann", SaveDatabaseStore.Instance.GetString("name"));
        Assert.AreEqual(3, SaveDatabaseStore.Instance.GetInt("count", 0));
        Assert.AreEqual(new Vector2(1, 2), SaveDatabaseStore.Instance.GetVector2("place"));
        GameSettings.Folder = GameData.Folder;
    }

    // A write that storage refuses (here a file stands where the preferences' folder would be) raises with what
    // failed and why; the value serves this run, and the first save that succeeds writes it.
    [Test]
    public void AFailedWriteRaisesWithItsReasonAndTheValueServesTheRun()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        store.SetString("name", "settled");
        string blocking = Path.Combine(GameData.Folder, "blocking");
        File.WriteAllText(blocking, string.Empty);
        string blockedPath = Path.Combine(blocking, "preferences.txt");
        Device.ClosePreferences();
        Device.OpenPreferences(blockedPath);
        VeltoEngine.Testing.Play.CaptureLog();
        foreach (Action write in new Action[] { () => store.SetString("name", "Ann"),
                                                () => store.SetPlainInt("count", 2), () => PlayerPrefs.Save() })
        {
            var error = Assert.Throws<PlayerPrefsException>(() => write());
            Assert.AreEqual("The preferences could not be written to " + blockedPath + ": Not a directory",
                            error.Message);
        }
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.None.Contains(SaveDatabaseStore.SavedLine));
        Assert.AreEqual("Ann", store.GetString("name"));
        Assert.AreEqual(2, store.GetPlainInt("count", 0));

        File.Delete(blocking);
        store.SetInt("other", 1);
        Device.ClosePreferences();
        Device.OpenPreferences(blockedPath);
        Assert.AreEqual("Ann", store.GetString("name"));
        Assert.AreEqual(2, store.GetPlainInt("count", 0));
    }

    // A stored value that does not read counts as missing: the reader gets the default, the key is logged, and the
    // entry stays as it was.
    [Test]
    public void AValueThatDoesNotReadCountsAsMissing()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        store.SetString("number", "not a number");
        string notANumber = PlayerPrefs.GetString("number");
        var underAnotherKey = new SaveDatabaseCipher("another installation's key").EncryptString("12");
        // Noise with a padding that passes, as a value written under another key deciphers now and then: bytes that
        // are no UTF-16LE text.
        var ownCipher = new SaveDatabaseCipher(GameSettings.SaveKey);
        var noise = new[] {
            new[] { "odd bytes", ownCipher.EncryptToBase64(new byte[] { 0x31, 0x00, 0x32 }) },
            new[] { "lone high surrogate", ownCipher.EncryptToBase64(new byte[] { 0x31, 0x00, 0x3c, 0xd8 }) },
            new[] { "lone low surrogate", ownCipher.EncryptToBase64(new byte[] { 0xb5, 0xdf, 0x31, 0x00 }) },
            new[] { "no bytes", ownCipher.EncryptToBase64(new byte[0]) },
        };
        var damaged = new[] {
            new[] { "not Base64", "%%%" },
            new[] { "bad padding", Convert.ToBase64String(new byte[32]) },
            new[] { "not a number", notANumber },
            new[] { "another key", underAnotherKey },
            new[] { "empty", "" },
        }.Concat(noise);
        foreach (string[] entry in damaged)
        {
            PlayerPrefs.SetString(entry[0], entry[1]);
            VeltoEngine.Testing.Play.CaptureLog();
            Assert.AreEqual(7, store.GetInt(entry[0], 7), entry[0]);
            Assert.AreEqual(true, store.GetBool(entry[0], true), entry[0]);
            Assert.IsNull(store.GetGuid(entry[0]), entry[0]);
            Assert.That(VeltoEngine.Testing.Play.LoggedMessages(),
                        Has.Some.Contains("The saved value " + entry[0] + " cannot be read"), entry[0]);
            Assert.AreEqual(entry[1], PlayerPrefs.GetString(entry[0]), entry[0]);
        }
        Assert.AreEqual("", store.GetString("bad padding"));
        // Text read as it is still says that the noise did not decipher.
        foreach (string[] entry in noise)
        {
            string line = "The saved value " + entry[0] + " cannot be read";
            int before = VeltoEngine.Testing.Play.LoggedMessages().Count(message => message.Contains(line));
            Assert.AreEqual("", store.GetString(entry[0]), entry[0]);
            Assert.AreEqual(before + 1, VeltoEngine.Testing.Play.LoggedMessages().Count(message => message.Contains(line)),
                            entry[0]);
        }
        store.SetString("note", "\uD83C\uDFB5 1");
        Assert.AreEqual("\uD83C\uDFB5 1", store.GetString("note"), "a surrogate pair in a text");
        Assert.IsNull(store.GetBytes("number"));
        PlayerPrefs.SetString("plainBytes", "%%%");
        Assert.IsNull(store.GetPlainBytes("plainBytes"));
        Assert.IsNull(store.GetTexture("plainBytes"));
    }

    // A settings file whose key cannot serve gets a new one, and the file as it was stays beside it; one that cannot
    // be read is never written over.
    [Test]
    public void ADamagedSettingsFileGetsANewKeyAndIsKeptBeside()
    {
        string path = Path.Combine(GameData.Folder, GameSettings.FileName);
        foreach (string damaged in new[] { "saveKey=short\n", "sav\u0000eKey=\u00ff\n" })
        {
            File.WriteAllText(path, damaged);
            File.Delete(path + ".damaged");
            GameSettings.Folder = GameData.Folder;
            VeltoEngine.Testing.Play.CaptureLog();
            string key = GameSettings.SaveKey;
            Assert.AreEqual(32, key.Length);
            Assert.AreEqual(key, GameSettings.Get(GameSettings.SaveKeyName));
            Assert.AreEqual(damaged, File.ReadAllText(path + ".damaged"));
            Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("no usable key"));
            GameData.Forget(SaveDatabaseStore.Instance);
            SaveDatabaseStore.Instance.SetString("name", "Ann");
            Assert.AreEqual("Ann", SaveDatabaseStore.Instance.GetString("name"));
        }

        // The value saved above is under the last key; read under the new one it would come out as noise once in
        // about 256 keys, so the unreadable file is tried on a name not yet saved.
        File.Delete(path);
        Directory.CreateDirectory(path);
        GameSettings.Folder = GameData.Folder;
        GameData.Forget(SaveDatabaseStore.Instance);
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.AreEqual("", SaveDatabaseStore.Instance.GetString("other name"));
        Assert.Throws<PlayerPrefsException>(() => SaveDatabaseStore.Instance.SetString("name", "Bo"));
        Assert.IsTrue(Directory.Exists(path));
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("The settings cannot be written"));
        Directory.Delete(path);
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

        // Under another installation's key the value no longer deciphers: nearly always the padding is wrong or the
        // bytes are no text, and the read raises; once in about 65,536 keys the text comes out as noise.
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
        store.SetBool("off", false);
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
        Assert.AreEqual(0, store.GetInt("off", 7));
        CollectionAssert.AreEqual(new byte[] {0, 1, 255}, store.GetBytes("bytes"));
        Assert.AreEqual(id, store.GetGuid("guid"));
        Assert.AreEqual(new Vector4(1.5f, -2, 3, 4), store.GetVector4("vector"));
        Assert.AreEqual(12345.67f, store.GetPlainFloat("plainFloat", 0));
        Assert.AreEqual(new Vector3(10, 20, 30), store.GetPlainVector3("plainVector"));
        Assert.AreEqual(false, store.GetPlainBool("plainBool", true));
        Assert.AreEqual(0, store.GetPlainInt("plainBool", 7));

        store.SetInt("two", 2);
        Assert.IsFalse(store.GetBool("two", true), "only 1 is true");

        // A vector lives under its components' keys.
        store.DeleteKey("vector");
        Assert.AreEqual(new Vector4(1.5f, -2, 3, 4), store.GetVector4("vector"));
        store.DeleteKey("vector#_vy");
        Assert.AreEqual(Vector4.zero, store.GetVector4("vector"));
    }

    // The plain family keeps a texture as its size and PNG, a vector under its components' keys, a bool as 1 or 0.
    [Test]
    public void PlainTexturesVectorsAndBoolsComeBackAsStored()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        var picture = new Texture2D(3, 2);
        picture.SetPixel(2, 1, Color.red);
        picture.SetPixel(0, 0, Color.blue);
        picture.Apply();
        store.SetTexture("picture", picture);
        Assert.AreEqual(3, PlayerPrefs.GetInt("picture#_tw"));
        Assert.AreEqual(2, PlayerPrefs.GetInt("picture#_th"));
        Texture2D loaded = store.GetTexture("picture");
        Assert.AreEqual(3, loaded.width);
        Assert.AreEqual(2, loaded.height);
        CollectionAssert.AreEqual(picture.EncodeToPNG(), loaded.EncodeToPNG(), "the same pixels");
        VeltoEngine.Object.DestroyImmediate(loaded);
        VeltoEngine.Object.DestroyImmediate(picture);

        store.SetPlainVector3("place", new Vector3(1, 2, 3));
        store.SetPlainVector2("flat", new Vector2(4, 5));
        Assert.AreEqual(new Vector2(4, 5), store.GetPlainVector2("flat"));
        PlayerPrefs.DeleteKey("place#_vz");
        Assert.AreEqual(Vector3.zero, store.GetPlainVector3("place"), "a component missing");

        store.SetPlainBool("on", true);
        Assert.AreEqual(1, store.GetPlainInt("on", 0));
        store.SetPlainInt("two", 2);
        Assert.IsTrue(store.GetPlainBool("on", false));
        Assert.IsFalse(store.GetPlainBool("two", true), "only 1 is true");
    }

    // A new key reads and writes its own entries only; clearing everything leaves every value missing.
    [Test]
    public void AChangedKeyReadsOnlyItsOwnEntriesAndDeleteAllForgetsEverything()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        store.SetString("old", "before");
        string before = PlayerPrefs.GetString("old");
        byte[] key = Enumerable.Range(1, 32).Select(value => (byte)value).ToArray();
        store.ChangeKey(key);
        Assert.AreEqual("", store.GetString("old"), "written under the old key");
        store.SetString("old", "before");
        Assert.AreNotEqual(before, PlayerPrefs.GetString("old"), "enciphered under the new key");
        Assert.AreEqual("before", store.GetString("old"));

        Guid id = Guid.NewGuid();
        store.SetPlainGuid("plainGuid", id);
        store.SetPlainBytes("plainBytes", new byte[] {9, 0, 200});
        Assert.AreEqual(id, store.GetPlainGuid("plainGuid"));
        CollectionAssert.AreEqual(new byte[] {9, 0, 200}, store.GetPlainBytes("plainBytes"));
        Assert.AreEqual("", store.GetPlainString("none"));
        Assert.AreEqual(4, store.GetPlainInt("none", 4));

        store.DeleteAll();
        Assert.IsFalse(PlayerPrefs.HasKey("old") || PlayerPrefs.HasKey("plainGuid") || PlayerPrefs.HasKey("plainBytes"));
        Assert.AreEqual("", store.GetString("old"));
        Assert.IsNull(store.GetPlainGuid("plainGuid"));
    }

    [Test]
    public void BadValuesAndBadEntriesFailWithoutTouchingStorage()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        store.SetString("name", "kept");
        Assert.Throws<ArgumentException>(() => store.SetString("name", ""));
        Assert.AreEqual("kept", store.GetString("name"));

        store.SetPlainString("plain", "not enciphered");
        Assert.AreEqual("", store.GetString("plain"), "a value that does not decipher counts as missing");
        Assert.AreEqual("not enciphered", PlayerPrefs.GetString("plain"));

        Assert.Throws<ArgumentException>(() => store.ChangeKey(new byte[20]));
        Assert.AreEqual("kept", store.GetString("name"), "a refused key leaves the old one");
        Assert.Throws<ArgumentException>(() => new SaveDatabaseCipher("short"));

        // Every setter flushes: the file holds the value before anything else saves.
        var setters = new[] {
            new { Key = "flushedInt", Set = (Action)(() => store.SetPlainInt("flushedInt", 5)) },
            new { Key = "flushedText", Set = (Action)(() => store.SetPlainString("flushedText", "x")) },
            new { Key = "flushedFloat", Set = (Action)(() => store.SetPlainFloat("flushedFloat", 0.5f)) },
            new { Key = "flushedVector#_vy", Set = (Action)(() => store.SetPlainVector2("flushedVector", Vector2.one)) },
        };
        foreach (var setter in setters)
        {
            setter.Set();
            StringAssert.Contains(setter.Key, File.ReadAllText(GameData.PreferencesPath));
        }
    }

    // Sixteen characters make a key, and only they take part; key bytes short of 32 are refused, and said so in the
    // log; an empty cipher text is refused as an argument.
    [Test]
    public void TheCipherTakesSixteenCharactersOrThirtyTwoBytes()
    {
        var sixteen = new SaveDatabaseCipher("0123456789abcdef");
        Assert.AreEqual(new SaveDatabaseCipher("0123456789abcdefXYZ").EncryptString("v"), sixteen.EncryptString("v"));
        Assert.Throws<ArgumentException>(() => new SaveDatabaseCipher("0123456789abcde"));
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.Throws<ArgumentException>(() => new SaveDatabaseCipher(new byte[20]));
        // Fewer than 16 bytes are refused without a word; 31 are refused as short.
        Assert.Throws<ArgumentException>(() => new SaveDatabaseCipher(new byte[8]));
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Exactly(1).Contains("bytes, 32 are needed"));
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("the key has 20 bytes, 32 are needed"));
        Assert.Throws<ArgumentException>(() => new SaveDatabaseCipher(new byte[31]));
        Assert.That(VeltoEngine.Testing.Play.LoggedMessages(), Has.Some.Contains("the key has 31 bytes, 32 are needed"));
        Assert.Throws<ArgumentException>(() => sixteen.DecryptString(""));

        // Of key bytes the first 32 take part, the last of them too, and no more.
        byte[] bytes = Enumerable.Range(1, 33).Select(value => (byte)value).ToArray();
        byte[] lastChanged = (byte[])bytes.Clone();
        lastChanged[31] ^= 0x80;
        byte[] pastChanged = (byte[])bytes.Clone();
        pastChanged[32] ^= 0x80;
        string stored = new SaveDatabaseCipher(bytes).EncryptString("v");
        Assert.AreNotEqual(stored, new SaveDatabaseCipher(lastChanged).EncryptString("v"));
        Assert.AreEqual(stored, new SaveDatabaseCipher(pastChanged).EncryptString("v"));
    }

    // Every vector form of both families keeps each component under its own key, and reads as zero once any one of
    // them, the last included, is gone. Identifiers are kept as their hyphenated text; missing numbers and bools give
    // the caller's default.
    [Test]
    public void EveryVectorFormNeedsAllItsComponentsAndIdentifiersAreKeptAsText()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        var forms = new[] {
            new { Name = "v2", Last = "_vy", Expected = (object)new Vector2(1.5f, -2), Zero = (object)Vector2.zero,
                  Set = (Action<string>)(key => store.SetVector2(key, new Vector2(1.5f, -2))),
                  Get = (Func<string, object>)(key => store.GetVector2(key)) },
            new { Name = "v3", Last = "_vz", Expected = (object)new Vector3(1.5f, -2, 3.25f), Zero = (object)Vector3.zero,
                  Set = (Action<string>)(key => store.SetVector3(key, new Vector3(1.5f, -2, 3.25f))),
                  Get = (Func<string, object>)(key => store.GetVector3(key)) },
            new { Name = "v4", Last = "_vw", Expected = (object)new Vector4(1.5f, -2, 3.25f, -4.5f),
                  Zero = (object)Vector4.zero,
                  Set = (Action<string>)(key => store.SetVector4(key, new Vector4(1.5f, -2, 3.25f, -4.5f))),
                  Get = (Func<string, object>)(key => store.GetVector4(key)) },
            new { Name = "plain v2", Last = "_vy", Expected = (object)new Vector2(1.5f, -2), Zero = (object)Vector2.zero,
                  Set = (Action<string>)(key => store.SetPlainVector2(key, new Vector2(1.5f, -2))),
                  Get = (Func<string, object>)(key => store.GetPlainVector2(key)) },
            new { Name = "plain v3", Last = "_vz", Expected = (object)new Vector3(1.5f, -2, 3.25f),
                  Zero = (object)Vector3.zero,
                  Set = (Action<string>)(key => store.SetPlainVector3(key, new Vector3(1.5f, -2, 3.25f))),
                  Get = (Func<string, object>)(key => store.GetPlainVector3(key)) },
            new { Name = "plain v4", Last = "_vw", Expected = (object)new Vector4(1.5f, -2, 3.25f, -4.5f),
                  Zero = (object)Vector4.zero,
                  Set = (Action<string>)(key => store.SetPlainVector4(key, new Vector4(1.5f, -2, 3.25f, -4.5f))),
                  Get = (Func<string, object>)(key => store.GetPlainVector4(key)) },
        };
        foreach (var form in forms)
        {
            Assert.AreEqual(form.Zero, form.Get(form.Name), form.Name + " never written");
            form.Set(form.Name);
            Assert.AreEqual(form.Expected, form.Get(form.Name), form.Name);
            PlayerPrefs.DeleteKey(form.Name + "#" + form.Last);
            Assert.AreEqual(form.Zero, form.Get(form.Name), form.Name + " without its last component");
        }

        Guid id = Guid.NewGuid();
        store.SetGuid("guid", id);
        store.SetPlainGuid("plainGuid", id);
        Assert.AreEqual(id.ToString(), new SaveDatabaseCipher(GameSettings.SaveKey).DecryptString(
                                           PlayerPrefs.GetString("guid")));
        Assert.AreEqual(id.ToString(), PlayerPrefs.GetString("plainGuid"));

        Assert.AreEqual(2.5f, store.GetFloat("none", 2.5f));
        Assert.AreEqual(2.5f, store.GetPlainFloat("none", 2.5f));
        Assert.IsTrue(store.GetPlainBool("none", true));
        Assert.IsFalse(store.GetPlainBool("none", false));
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheStoreOutlivesASceneLoad()
    {
        SaveDatabaseStore store = SaveDatabaseStore.Instance;
        foreach (object frame in Wait.LevelLoaded("LoosePanel"))
            yield return frame;
        Assert.IsTrue(store != null, "the store survives the load");
        Assert.AreSame(store, SaveDatabaseStore.Instance);
    }

    // The store is the one a scene holds when there is one, else one made for it and named after its type. Quitting
    // the application lets it go: the next use sets it up again, with the key of the settings.
    [Test]
    public void TheStoreIsTheOneInTheSceneElseOneMadeForIt()
    {
        GameData.Forget(SaveDatabaseStore.Instance);
        SaveDatabaseStore made = SaveDatabaseStore.Instance;
        StringAssert.Contains("SaveDatabaseStore", made.gameObject.name);
        GameData.Forget(made);

        var placed = new GameObject("placed store").AddComponent<SaveDatabaseStore>();
        Assert.AreSame(placed, SaveDatabaseStore.Instance);
        placed.ChangeKey(Enumerable.Range(1, 32).Select(value => (byte)value).ToArray());
        VeltoEngine.Testing.Play.SendEngineMessage(placed, "OnApplicationQuit", null);
        Assert.AreSame(placed, SaveDatabaseStore.Instance);
        SaveDatabaseStore.Instance.SetString("name", "Ann");
        Assert.AreEqual(new SaveDatabaseCipher(GameSettings.SaveKey).EncryptString("Ann"), PlayerPrefs.GetString("name"));
    }
}
}
