using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
// The mails of the support screen and the profile mail panel, and the volume slider of the options.
public class SupportMailTests : ScreenTest
{
    const string Profile =
        "{\"name\":\"Ann\",\"accountId\":\"0123456789\",\"password\":\"ABCD2345\",\"cards\":[],\"songs\":[]," +
        "\"items\":[],\"experience\":0,\"level\":1,\"stamina\":5,\"leaderUid\":0}";
    LanguageTable table;

    [SetUp]
    public void SetUp()
    {
        Server.GameData.Open();
        table = new GameObject("Texts").AddComponent<LanguageTable>();
        table.languageAssets = new[] { (TextAsset)Resources.Load("Languages/English") };
        table.currentLanguage = "English";
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(table.gameObject);
        Server.GameData.Close();
    }

    [Test]
    public void TheMailsCarryTheirDetailsButNeverThePassword()
    {
        Assert.AreEqual("", SupportScreenBodyPlayer(), "no profile saved yet: an empty player");
        DatabaseAccessor.SaveUserInfo(Profile);
        UserInfo profile = DatabaseAccessor.LoadUserInfo();
        Assert.IsNotNull(profile);

        string support = SupportScreen.SupportMailBody();
        StringAssert.Contains("Player: Ann", support);
        StringAssert.Contains("Version: " + ServerConfig.VersionNumber, support);
        StringAssert.Contains("Device: " + iPhone.generation + SupportScreen.DeviceSeparator + SystemInfo.deviceModel +
                              SupportScreen.DeviceEnd + "\n", support);
        StringAssert.Contains("System: " + SystemInfo.operatingSystem + "\n", support);
        StringAssert.DoesNotContain("ABCD2345", support);

        string own = ProfileMailPanel.MailBody(profile);
        StringAssert.Contains("Ann", own);
        StringAssert.Contains("0123456789", own);
        StringAssert.Contains("Player name: Ann\nAccount id: 0123456789\n", own, "each in its place");
        StringAssert.DoesNotContain("ABCD2345", own);
        StringAssert.DoesNotContain("ABCD2345", LanguageTable.Localize(SupportScreen.PasswordMailBodyKey));
        StringAssert.DoesNotContain("{0}", LanguageTable.Localize(SupportScreen.PasswordMailBodyKey));
    }

    // The support screen shows the player's take-over password, which the password mail does not carry.
    [PlayTest(MaxFrames = 20000)]
    public IEnumerator TheSupportScreenShowsThePlayersPassword()
    {
        SaveData.SetPlayerId("P1");
        Server.GameData.Serve("api/profile", Profile);
        var screen = new GameObject("Support").AddComponent<SupportScreen>();
        screen.thirdLabel = new GameObject("Password").AddComponent<UITextWidget>();
        yield return null;
        Assert.AreEqual(GameUtil.UnknownValue, screen.thirdLabel.text, "until the profile comes");
        for (int frame = 0; frame < 19000 && screen.profile == null; ++frame)
            yield return null;
        Assert.AreEqual("ABCD2345", screen.thirdLabel.text);
        Object.DestroyImmediate(screen.thirdLabel.gameObject);
        Object.DestroyImmediate(screen.gameObject);
    }

    // Each button hands its mail to the device's composer, to the support address or to whomever the player picks,
    // and each scene button loads its own scene.
    [PlayTest(MaxFrames = 20000)]
    public IEnumerator EachButtonHandsItsMailToTheComposer()
    {
        SaveData.SetPlayerId("P1");
        Server.GameData.Serve("api/profile", Profile);
        DatabaseAccessor.SaveUserInfo(Profile);
        var support = new GameObject("Support").AddComponent<SupportScreen>();
        var panel = new GameObject("ProfileMail").AddComponent<ProfileMailPanel>();
        panel.nameLabel = new GameObject("Name").AddComponent<UITextWidget>();
        panel.secondLabel = new GameObject("Id").AddComponent<UITextWidget>();
        try
        {
            for (int frame = 0; frame < 19000 && (panel.profile == null || support.profile == null); ++frame)
                yield return null;
            Assert.AreEqual("Ann", panel.nameLabel.text);
            Assert.AreEqual("0123456789", panel.secondLabel.text);
            Play.TakeOpenedAddress();
            panel.SendMail();
            Assert.AreEqual(MailLink.Build("", LanguageTable.Localize(ProfileMailPanel.SubjectKey),
                                           ProfileMailPanel.MailBody(panel.profile)), Play.TakeOpenedAddress());
            support.SendThirdTextMail();
            Assert.AreEqual(MailLink.Build("", LanguageTable.Localize(SupportScreen.PasswordMailSubjectKey),
                                           LanguageTable.Localize(SupportScreen.PasswordMailBodyKey)),
                            Play.TakeOpenedAddress());
            support.SendSupportMail();
            Assert.AreEqual(MailLink.Build(ServerConfig.SupportMailAddress,
                                           LanguageTable.Localize(SupportScreen.SupportSubjectKey),
                                           SupportScreen.SupportMailBody()), Play.TakeOpenedAddress());

            // The scenes are not in the tests' data: each asks for its own, which the log names.
            Play.CaptureLog();
            var buttons = new System.Action[] { support.OpenScene1, support.OpenScene2, support.OpenScene3,
                                                support.OpenScene4, support.OpenScene5 };
            for (int i = 0; i < buttons.Length; ++i)
            {
                buttons[i]();
                string asked = "Level '" + SupportScreen.LinkedScenes[i] + "'";
                Assert.That(Play.LoggedMessages(), Has.Some.Contains(asked), "scene button " + (i + 1));
            }
            CollectionAssert.AllItemsAreUnique(SupportScreen.LinkedScenes);
        }
        finally
        {
            Object.DestroyImmediate(panel.nameLabel.gameObject);
            Object.DestroyImmediate(panel.secondLabel.gameObject);
            Object.DestroyImmediate(panel.gameObject);
            Object.DestroyImmediate(support.gameObject);
        }
    }

    static string SupportScreenBodyPlayer()
    {
        string body = SupportScreen.SupportMailBody();
        int at = body.IndexOf("Player: ") + "Player: ".Length;
        return body.Substring(at, body.IndexOf('\n', at) - at);
    }

    [PlayTest(MaxFrames = 20)]
    public IEnumerator TheVolumeSliderKeepsTheSavedVolumeAndSavesOnlyThePlayersMoves()
    {
        var holder = new GameObject("Volume");
        holder.SetActive(false);
        var slider = holder.AddComponent<UIValueSlider>();
        slider.rawValue = 0.6f;
        slider.messageTarget = holder;
        slider.messageName = "OnValueChanged";
        holder.AddComponent<VolumeSlider>();
        holder.SetActive(true);
        yield return null;
        yield return null;
        Assert.AreEqual(-1f, SaveData.GetMusicVolume(), "opening the screen saves nothing");
        Assert.AreEqual(0.6f, slider.value, 1e-6, "no saved volume: the scene's");
        slider.value = 0.25f;
        Assert.AreEqual(0.25f, SaveData.GetMusicVolume(), 1e-6);
        Object.DestroyImmediate(holder);

        // A saved 0 is the player's mute, not a missing value.
        foreach (float saved in new[] { 0.25f, 0f })
        {
            SaveData.SetMusicVolume(saved);
            var again = new GameObject("Volume");
            again.SetActive(false);
            var second = again.AddComponent<UIValueSlider>();
            second.rawValue = 0.6f;
            second.messageTarget = again;
            second.messageName = "OnValueChanged";
            again.AddComponent<VolumeSlider>();
            again.SetActive(true);
            yield return null;
            yield return null;
            Assert.AreEqual(saved, second.value, 1e-6, "the saved volume");
            Assert.AreEqual(saved, SaveData.GetMusicVolume(), 1e-6);
            Object.DestroyImmediate(again);
        }
        foreach (GameSoundManager each in Object.FindObjectsOfType(typeof(GameSoundManager)))
            Object.DestroyImmediate(each.gameObject);
    }
}
}
