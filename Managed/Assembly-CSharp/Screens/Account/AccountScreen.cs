using VeltoEngine;

// New players register here with a name and, if they have one, an invitation code; a player with an account on
// another device takes it over by its id and password. The buttons come on once their fields are long enough.
public class AccountScreen : ScreenController
{
    public const string CheckChildName = "Check";

    public UITextInput nameInput;
    public UITextInput inviteCodeInput;
    public UITextInput accountIdInput;
    public UITextInput passwordInput;
    public TwoStateSwitch registerButton;
    public TwoStateSwitch takeOverButton;
    [System.NonSerialized] public InputCharValidator nameCheck;
    [System.NonSerialized] public InputCharValidator accountIdCheck;
    [System.NonSerialized] public InputCharValidator passwordCheck;

    void Start()
    {
        nameCheck = FindCheck(nameInput);
        accountIdCheck = FindCheck(accountIdInput);
        passwordCheck = FindCheck(passwordInput);
    }

    static InputCharValidator FindCheck(UITextInput input)
    {
        if (input == null)
            return null;
        Transform child = input.transform.Find(CheckChildName);
        return child != null ? child.GetComponent<InputCharValidator>() : null;
    }

    void Update()
    {
        if (registerButton != null)
            registerButton.SetIfChanged(Reached(nameCheck));
        if (takeOverButton != null)
            takeOverButton.SetIfChanged(Reached(accountIdCheck) && Reached(passwordCheck));
    }

    static bool Reached(InputCharValidator check)
    {
        return check != null && check.reachedLimit;
    }

    public void Register()
    {
        if (registerButton == null || !registerButton.IsOn)
            return;
        APIClient.Instance.Request01(nameInput.text, OnRegistered, true);
    }

    public void OnRegistered(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            GameFlowManager.ShowApiError(reply);
            reply.LogContents();
            return;
        }
        string code = inviteCodeInput != null ? inviteCodeInput.text : string.Empty;
        if (string.IsNullOrEmpty(code))
        {
            GameFlowManager.ShowRegistered();
            return;
        }
        APIClient.Instance.Request07(code, OnInvited, true);
    }

    // A code the server refuses does not undo the registration.
    public void OnInvited(MorikAPIResponse reply)
    {
        if (!reply.Success)
            reply.LogContents();
        GameFlowManager.ShowRegistered();
    }

    public void TakeOver()
    {
        if (takeOverButton == null || !takeOverButton.IsOn)
            return;
        APIClient.Instance.Request04(accountIdInput.text, passwordInput.text, OnTakenOver, true);
    }

    public void OnTakenOver(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            GameFlowManager.ShowApiError(reply);
            reply.LogContents();
            return;
        }
        GameFlowManager.ShowTakenOver();
    }

    public void Back()
    {
        Application.LoadLevel(ServerConfig.MainSceneName);
    }
}
