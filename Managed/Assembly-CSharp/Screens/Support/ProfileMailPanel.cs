using VeltoEngine;

// Shows the player's name and account id, and prepares a mail holding both for the player to keep or send.
public class ProfileMailPanel : MonoBehaviour
{
    public const string SubjectKey = "profileMail.subject";
    public const string BodyKey = "profileMail.body";

    public UITextWidget nameLabel;
    public UITextWidget secondLabel;
    [System.NonSerialized] public UserInfo profile;

    void Start()
    {
        // A guest has no player to show.
        if (!string.IsNullOrEmpty(SaveData.PlayerId))
            APIClient.Instance.Request05(OnProfile, true, true);
    }

    void OnProfile(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
            return;
        profile = (UserInfo)reply;
        GameUtil.ShowAsWritten(nameLabel, profile.name);
        if (secondLabel != null)
            secondLabel.text = profile.accountId ?? string.Empty;
    }

    public void SendMail()
    {
        MailLink.Open(string.Empty, LanguageTable.Localize(SubjectKey), MailBody(profile));
    }

    // With no profile saved the mail says so in place of the name and id.
    public static string MailBody(UserInfo profile)
    {
        string name = profile != null ? profile.name : null;
        string id = profile != null ? profile.accountId : null;
        return string.Format(LanguageTable.Localize(BodyKey), name ?? string.Empty, id ?? string.Empty);
    }
}
