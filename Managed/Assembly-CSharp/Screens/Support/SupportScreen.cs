using System.Globalization;
using VeltoEngine;

// Help for the player: the take-over password on screen, a mail reminding the player to keep it (the password
// itself never goes into a mail), a mail to the support address with the device and version, and links to the other
// help screens.
public class SupportScreen : ScreenController
{
    public const string PasswordMailSubjectKey = "support.passwordMail.subject";
    public const string PasswordMailBodyKey = "support.passwordMail.body";
    public const string SupportSubjectKey = "support.mail.subject";
    public const string SupportBodyKey = "support.mail.body";
    public const string DeviceSeparator = "/";
    public const string DeviceEnd = ";";
    public static readonly string[] LinkedScenes = { "Help", "Options", "Account", "Notices", "WebPage" };

    public UITextWidget thirdLabel;
    [System.NonSerialized] public UserInfo profile;

    // The password is the server's: a take-over elsewhere changes it.
    void Start()
    {
        if (thirdLabel != null)
            thirdLabel.text = GameUtil.UnknownValue;
        // A guest has no player to show.
        if (!string.IsNullOrEmpty(SaveData.PlayerId))
            APIClient.Instance.Request05(OnProfile, true, true);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
            return;
        profile = (UserInfo)reply;
        if (thirdLabel != null)
            thirdLabel.text = profile.password ?? string.Empty;
    }

    public void SendThirdTextMail()
    {
        MailLink.Open(string.Empty, LanguageTable.Localize(PasswordMailSubjectKey),
                      LanguageTable.Localize(PasswordMailBodyKey));
    }

    public void SendSupportMail()
    {
        MailLink.Open(ServerConfig.SupportMailAddress, LanguageTable.Localize(SupportSubjectKey), SupportMailBody());
    }

    public static string SupportMailBody()
    {
        UserInfo cached = DatabaseAccessor.LoadUserInfo();
        string player = cached != null && cached.name != null ? cached.name : string.Empty;
        string device = iPhone.generation.ToString() + DeviceSeparator + SystemInfo.deviceModel + DeviceEnd;
        return string.Format(LanguageTable.Localize(SupportBodyKey), player, SystemInfo.operatingSystem, device,
                             ServerConfig.VersionNumber.ToString(CultureInfo.InvariantCulture));
    }

    public void OpenScene1()
    {
        Application.LoadLevel(LinkedScenes[0]);
    }

    public void OpenScene2()
    {
        Application.LoadLevel(LinkedScenes[1]);
    }

    public void OpenScene3()
    {
        Application.LoadLevel(LinkedScenes[2]);
    }

    public void OpenScene4()
    {
        Application.LoadLevel(LinkedScenes[3]);
    }

    public void OpenScene5()
    {
        Application.LoadLevel(LinkedScenes[4]);
    }
}
