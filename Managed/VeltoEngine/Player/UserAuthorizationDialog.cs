namespace VeltoEngine
{
// The dialog that asks the user for what a script requested with Application.RequestUserAuthorization. The engine
// makes it while a request is open, sends it every GUI event meanwhile, and removes it once it has replied.
internal class UserAuthorizationDialog : MonoBehaviour
{
    const float Width = 420f;
    const float Height = 180f;
    static readonly GUIContent Allow = new GUIContent("Allow");
    static readonly GUIContent Deny = new GUIContent("Deny");

    void OnGUI()
    {
        Rect window = new Rect((Screen.width - Width) / 2, (Screen.height - Height) / 2, Width, Height);
        GUI.ModalWindow(0, window, DoDialog, "Permission");
    }

    void DoDialog(int id)
    {
        GUI.Label(new Rect(16, 30, Width - 32, 70), "This game asks to use " + Describe(Application.userAuthorizationRequestMode) + ".");
        if (GUI.Button(new Rect(16, Height - 60, (Width - 48) / 2, 44), Allow))
            Application.ReplyToUserAuthorizationRequest(true);
        if (GUI.Button(new Rect(32 + (Width - 48) / 2, Height - 60, (Width - 48) / 2, 44), Deny))
            Application.ReplyToUserAuthorizationRequest(false);
    }

    static string Describe(UserAuthorization mode)
    {
        string text = "";
        if ((mode & UserAuthorization.WebCam) != 0)
            text = "the camera";
        if ((mode & UserAuthorization.Microphone) != 0)
            text += (text.Length > 0 ? " and " : "") + "the microphone";
        return text.Length > 0 ? text : "a device";
    }
}
}
