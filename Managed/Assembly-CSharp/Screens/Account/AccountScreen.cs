using VeltoEngine;

// New players register here with a name and, if they have one, an invitation code; a player with an account on
// another device takes it over by its id and password. The buttons come on once their fields are long enough, and
// grey they say what they wait for. A new registration takes the place of the device's player, so when there is one
// the screen first asks, naming it, and saying whether it is still here or has been taken over to another device.
public class AccountScreen : ScreenController
{
    public const string CheckChildName = "Check";
    public const string ReplacePlayerKey = "account.replacePlayer";
    public const string GonePlayerKey = "account.playerGone";
    public const string NameMissingKey = "account.nameMissing";
    // {0}: the digits of an account id, {1}: the characters of a password.
    public const string TakeOverFieldsKey = "account.takeOverFields";
    // What a player does on this screen when the server was out of reach: the button once more.
    public const string RegisterAgainKey = "account.registerAgain";
    public const string TakeOverAgainKey = "account.takeOverAgain";
    const string HereLine = "Asking before a new player replaces the device's player, who is still here";
    const string GoneLine = "Asking before a new player replaces the device's player, who has gone to another device";

    public UITextInput nameInput;
    public UITextInput inviteCodeInput;
    public UITextInput accountIdInput;
    public UITextInput passwordInput;
    public TwoStateSwitch registerButton;
    public TwoStateSwitch takeOverButton;
    [System.NonSerialized] public InputCharValidator nameCheck;
    [System.NonSerialized] public InputCharValidator accountIdCheck;
    [System.NonSerialized] public InputCharValidator passwordCheck;
    // The replace question is up; its answers come back as the dialog's answer messages.
    [System.NonSerialized] public bool replaceAsked;
    // The field that had the focus when a dialog about what was typed came up; it gets it back once the dialog has
    // gone, so that the next keys go on into it.
    UITextInput refocusAfterDialog;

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
        TellNameRefusal();
        RefocusAfterDialog();
        if (registerButton != null)
            registerButton.SetIfChanged(CanRegister());
        if (takeOverButton != null)
            takeOverButton.SetIfChanged(CanTakeOver());
    }

    // The buttons follow the fields' texts as they are now, after typing, deleting and pasting alike.
    bool CanRegister()
    {
        return Reached(nameInput, nameCheck);
    }

    bool CanTakeOver()
    {
        return Reached(accountIdInput, accountIdCheck) && Reached(passwordInput, passwordCheck);
    }

    void RefocusAfterDialog()
    {
        if (refocusAfterDialog == null || ScreenBase.IsTopShown())
            return;
        refocusAfterDialog.selected = true;
        refocusAfterDialog = null;
    }

    // A character the name field refused, or one past a name's length, is said in words: which characters a name
    // may hold, or how long it may be.
    void TellNameRefusal()
    {
        if (nameCheck == null || (!nameCheck.refusedCharacter && !nameCheck.refusedLength))
            return;
        string key = nameCheck.refusedCharacter ? PlayerNameRule.CharactersKey : PlayerNameRule.LengthKey;
        nameCheck.refusedCharacter = false;
        nameCheck.refusedLength = false;
        if (nameInput != null && nameInput.selected)
            refocusAfterDialog = nameInput;
        ScreenBase.ShowMessage(LanguageTable.Localize(key));
    }

    // The field's text has the length its check asks for.
    static bool Reached(UITextInput input, InputCharValidator check)
    {
        return input != null && check != null && input.text.Length >= check.maxLength;
    }

    // A grey REGISTER says what it waits for.
    public void Register()
    {
        if (!CanRegister())
        {
            ScreenBase.ShowMessage(LanguageTable.Localize(NameMissingKey));
            return;
        }
        if (!SaveData.HasPlayerId())
        {
            SendRegistration();
            return;
        }
        // The device's player may have been taken over to another device since it last spoke to the server: the
        // server says whether it is still here before the question names it.
        APIClient.Instance.Request05(OnDevicePlayer, false, true);
    }

    public void OnDevicePlayer(MorikAPIResponse reply)
    {
        if (!reply.Success && !reply.PlayerRefused)
        {
            GameFlowManager.ShowApiError(reply, RegisterAgainKey);
            reply.LogContents();
            return;
        }
        UserInfo saved = DatabaseAccessor.LoadUserInfo();
        DebugLog.Log(reply.PlayerRefused ? GoneLine : HereLine);
        replaceAsked = true;
        GameFlowManager.Confirm(reply.PlayerRefused ? GoneQuestion(saved) : ReplaceQuestion(saved), gameObject);
    }

    // The device's player by name and account id, as far as the saved profile knows them.
    public static string ReplaceQuestion(UserInfo profile)
    {
        return NamedQuestion(ReplacePlayerKey, profile);
    }

    // The same for a player the server no longer knows on this device: it went to another device, whose take-over
    // gave it a new password, so the one this device shows no longer brings it back.
    public static string GoneQuestion(UserInfo profile)
    {
        return NamedQuestion(GonePlayerKey, profile);
    }

    static string NamedQuestion(string key, UserInfo profile)
    {
        string name = OverlayTexts.KeptTogether(profile != null ? profile.name : null);
        string id = profile != null && profile.accountId != null ? profile.accountId : string.Empty;
        return string.Format(LanguageTable.Localize(key), name, id);
    }

    public void OnDialogAccepted()
    {
        if (!replaceAsked)
            return;
        replaceAsked = false;
        SendRegistration();
    }

    public void OnDialogDeclined()
    {
        replaceAsked = false;
    }

    void SendRegistration()
    {
        APIClient.Instance.Request01(nameInput.text, OnRegistered, true);
    }

    public void OnRegistered(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            GameFlowManager.ShowApiError(reply, RegisterAgainKey);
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

    // A grey TAKE OVER says what it waits for.
    public void TakeOver()
    {
        if (!CanTakeOver())
        {
            ScreenBase.ShowMessage(string.Format(LanguageTable.Localize(TakeOverFieldsKey),
                                                 accountIdCheck != null ? accountIdCheck.maxLength : 0,
                                                 passwordCheck != null ? passwordCheck.maxLength : 0));
            return;
        }
        APIClient.Instance.Request04(accountIdInput.text, passwordInput.text, OnTakenOver, true);
    }

    public void OnTakenOver(MorikAPIResponse reply)
    {
        if (!reply.Success)
        {
            GameFlowManager.ShowApiError(reply, TakeOverAgainKey);
            reply.LogContents();
            return;
        }
        GameFlowManager.ShowTakenOver();
    }

    // Home for a player; a guest, who reaches this screen from the first song and has no home yet, goes back to the
    // title, as the back key does.
    public void Back()
    {
        Application.LoadLevel(SaveData.HasPlayerId() ? ServerConfig.MainSceneName : ServerConfig.TitleSceneName);
    }
}
