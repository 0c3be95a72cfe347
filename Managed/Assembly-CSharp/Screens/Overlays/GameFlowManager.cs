using System;
using System.Globalization;
using VeltoEngine;

// What a dialog stands for, which decides its buttons and what its answers do.
public enum DialogKind
{
    Message = 0,
    Notice = 1,
    Retry = 2,
    ReturnToTitle = 3,
    ReloadScene = 4,
    OpenUrl = 5,
    Plain = 6,
    Question = 7,
    Quit = 8,
    Confirm = 9,
}

// The menu scenes' message overlay as a modal dialog with answer buttons: failed replies and downloads, questions
// whose answers go back to a screen by message, and a few fixed notices. Its answers retry the stalled request or
// download, reload the scene, return to the title, open a web address or quit. Which button calls which answer is
// scene data.
public class GameFlowManager : ScreenBase
{
    // What the reply target hears for each answer: the first accepts (OK, yes), the second declines (cancel, no);
    // the third and fourth answer buttons that a scene may add.
    public const string FirstAnswerMessage = "OnDialogAccepted";
    public const string SecondAnswerMessage = "OnDialogDeclined";
    public const string ThirdAnswerMessage = "OnDialogThirdChoice";
    public const string FourthAnswerMessage = "OnDialogFourthChoice";
    public const string RegisteredKey = "dialog.registered";
    public const string TakenOverKey = "dialog.takenOver";
    public const string CodeSeparator = "\nCode: ";

    // The button groups of each kind: A a lone OK for messages and most failures; B the notices' OK; C1 and C2 the
    // accept and decline buttons of retries, reloads and questions; D1 and D2 those of confirmations.
    public GameObject buttonsA;
    public GameObject buttonsB;
    public GameObject buttonsC1;
    public GameObject buttonsC2;
    public GameObject buttonsD1;
    public GameObject buttonsD2;
    // The scene of the answers that return to the title; empty for the game's title scene. A scene that is entered
    // from elsewhere (play from the launcher) names the scene it came from.
    public string titleScene = string.Empty;
    [NonSerialized] public PendingRequest pendingRequest;
    [NonSerialized] public GameAssetBundleLoader.Result pendingDownload;
    [NonSerialized] public string url;
    [NonSerialized] public GameObject replyTarget;
    [NonSerialized] public bool titleOnSecond;
    [NonSerialized] public bool quitOnSecond;
    [NonSerialized] public bool keepOpen;
    [NonSerialized] public DialogKind kind;

    // The top message overlay as the dialog; a top overlay of another class is the caller's error.
    public static GameFlowManager Instance
    {
        get
        {
            ScreenBase top = GetTop();
            return top == null ? null : (GameFlowManager)top;
        }
    }

    public static DialogKind KindForHandling(MorikErrorHandleType handling)
    {
        switch (handling)
        {
        case MorikErrorHandleType.ReturnToTitle:
            return DialogKind.ReturnToTitle;
        case MorikErrorHandleType.Retry:
            return DialogKind.Retry;
        case MorikErrorHandleType.ReloadScene:
            return DialogKind.ReloadScene;
        case MorikErrorHandleType.QuitApplication:
            return DialogKind.Quit;
        default:
            return DialogKind.Message;
        }
    }

    // The name of the code's member, or its digits for a code that is none (the download codes).
    public static string CodeText(int code)
    {
        if (Enum.IsDefined(typeof(ApiErrorCode), code))
            return ((ApiErrorCode)code).ToString();
        return code.ToString(CultureInfo.InvariantCulture);
    }

    public static void ShowDialog(string text, DialogKind kind, string title)
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.ShowDialogNow(kind, text, title);
    }

    public static void ShowText(string text, string title)
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.Show(text, title);
    }

    public static void Ask(string text, DialogKind kind, GameObject target)
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.AskNow(text, kind, target);
    }

    public static void Close()
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.Hide();
    }

    public static void ShowRegistered()
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.ShowRegisteredNow();
    }

    public static void ShowTakenOver()
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.ShowTakenOverNow();
    }

    public static void Confirm(string text, GameObject target)
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.ConfirmNow(text, target);
    }

    public static void ShowApiError(MorikAPIResponse reply)
    {
        ShowApiError(reply, null);
    }

    // A failed reply shown where the way on from a server out of reach is another step than opening the screen
    // again: `nextStepKey` names the text of that step ("Then tap REGISTER again."), which follows the fact. A scene
    // whose retry buttons are not OK and CANCEL names its own text for a reply that did not come (`lateKey`).
    public static void ShowApiError(MorikAPIResponse reply, string nextStepKey, string lateKey = null)
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.ShowApiErrorNow(reply, nextStepKey, lateKey);
    }

    // The reply's message, or, for a server out of reach where `nextStepKey` is given, the fact and that step, or,
    // for a reply that did not come where `lateKey` is given, that text.
    public static string FailureMessage(MorikAPIResponse reply, string nextStepKey, string lateKey = null)
    {
        if (reply.ErrorCode == ApiErrorCode.Timeout && !string.IsNullOrEmpty(lateKey))
            return LanguageTable.Localize(lateKey);
        if (reply.ErrorCode != ApiErrorCode.NetworkError || string.IsNullOrEmpty(nextStepKey))
            return reply.Message;
        return LanguageTable.Localize(ServerTexts.UnreachableKey) + " " + LanguageTable.Localize(nextStepKey);
    }

    public static void ShowDownloadError(GameAssetBundleLoader.Result result)
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.ShowDownloadErrorNow(result);
    }

    public static void ShowWithHandling(string text, MorikErrorHandleType handling)
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.ShowWithHandlingNow(text, handling);
    }

    public static void ShowOpenUrl(string text, string address)
    {
        GameFlowManager dialog = Instance;
        if (dialog != null)
            dialog.ShowOpenUrlNow(text, address);
    }

    public override void Show(string message, string title)
    {
        ShowDialogNow(DialogKind.Message, message, title);
    }

    // The engine's word that an address handed to the system (a mail, a page) was opened by nothing on the device;
    // the message says what is missing. It goes to the dialog on top, wherever the engine found this one.
    public void OnAddressNotOpened(string message)
    {
        ShowText(message, null);
    }

    public override void AddSelf()
    {
        base.AddSelf();
    }

    public override void RemoveSelf()
    {
        base.RemoveSelf();
    }

    public void ResetState()
    {
        pendingRequest = null;
        pendingDownload = null;
        url = null;
        replyTarget = null;
        titleOnSecond = false;
        quitOnSecond = false;
        keepOpen = false;
    }

    public void ShowDialogNow(DialogKind shownKind, string text, string title)
    {
        kind = shownKind;
        SetActive(buttonsA, false);
        SetActive(buttonsB, false);
        SetActive(buttonsC1, false);
        SetActive(buttonsC2, false);
        SetActive(buttonsD1, false);
        SetActive(buttonsD2, false);
        switch (shownKind)
        {
        case DialogKind.Notice:
            SetActive(buttonsB, true);
            break;
        case DialogKind.Retry:
        case DialogKind.ReloadScene:
        case DialogKind.Question:
            SetActive(buttonsC2, true);
            SetActive(buttonsC1, true);
            break;
        case DialogKind.Confirm:
            SetActive(buttonsD1, true);
            SetActive(buttonsD2, true);
            break;
        default:
            SetActive(buttonsA, true);
            break;
        }
        base.Show(text, title);
    }

    public void ShowApiErrorNow(MorikAPIResponse reply)
    {
        ShowApiErrorNow(reply, null);
    }

    public void ShowApiErrorNow(MorikAPIResponse reply, string nextStepKey, string lateKey = null)
    {
        ResetState();
        pendingRequest = reply.PendingRequest;
        titleOnSecond = true;
        if (reply.PlayerRefused)
        {
            ShowPlayerRefused(CodeText((int)reply.ErrorCode), KindForHandling(reply.HandleType));
            return;
        }
        string message = FailureMessage(reply, nextStepKey, lateKey);
        LogCode("reply", (int)reply.ErrorCode, message);
        // A player the device could not keep: the message says what to do, and the log has the reason; a code tells
        // the player nothing.
        if (reply.ErrorCode == ApiErrorCode.NotSaved)
        {
            ShowDialogNow(KindForHandling(reply.HandleType), message, defaultTitle);
            return;
        }
        // The message says what happened and what to do; the code after it is what a player quotes to support.
        ShowDialogNow(KindForHandling(reply.HandleType),
                      message + CodeSeparator + CodeText((int)reply.ErrorCode), defaultTitle);
    }

    static void LogCode(string what, int code, string message)
    {
        DebugLog.Log("The dialog shows a failed " + what + ": " + CodeText(code) + ": " + message);
    }

    // A player the server no longer knows, most often one taken over to another device, is told what happened and
    // where to go on; the code is for the log.
    void ShowPlayerRefused(string code, DialogKind shownKind)
    {
        DebugLog.Log("The server refused this device's player: " + code);
        ShowDialogNow(shownKind, LanguageTable.Localize(ServerTexts.PlayerRefusedKey), defaultTitle);
    }

    public void ShowDownloadErrorNow(GameAssetBundleLoader.Result result)
    {
        ResetState();
        pendingDownload = result;
        titleOnSecond = true;
        if (result.playerRefused)
        {
            ShowPlayerRefused(CodeText(result.errorCode), KindForHandling((MorikErrorHandleType)result.handleType));
            return;
        }
        LogCode("download", result.errorCode, result.message);
        ShowDialogNow(KindForHandling((MorikErrorHandleType)result.handleType),
                      result.message + CodeSeparator + CodeText(result.errorCode), defaultTitle);
    }

    public void ShowWithHandlingNow(string text, MorikErrorHandleType handling)
    {
        ResetState();
        titleOnSecond = true;
        ShowDialogNow(KindForHandling(handling), text, defaultTitle);
    }

    public void AskNow(string text, DialogKind askedKind, GameObject target)
    {
        ResetState();
        replyTarget = target;
        ShowDialogNow(askedKind, text, null);
    }

    public void ConfirmNow(string text, GameObject target)
    {
        ResetState();
        replyTarget = target;
        ShowDialogNow(DialogKind.Confirm, text, null);
    }

    public void ShowOpenUrlNow(string text, string address)
    {
        ResetState();
        url = address;
        quitOnSecond = true;
        keepOpen = true;
        ShowDialogNow(DialogKind.OpenUrl, text, null);
    }

    public void ShowRegisteredNow()
    {
        ResetState();
        ShowDialogNow(DialogKind.Notice, LanguageTable.Localize(RegisteredKey), null);
    }

    public void ShowTakenOverNow()
    {
        ResetState();
        ShowDialogNow(DialogKind.Notice, LanguageTable.Localize(TakenOverKey), null);
    }

    public void OnAnswer1()
    {
        DebugLog.Log("The dialog's first answer");
        if (kind == DialogKind.ReloadScene)
            Application.LoadLevel(Application.loadedLevel);
        if (kind == DialogKind.Retry)
        {
            if (pendingRequest != null)
                APIClient.Instance.Retry(pendingRequest);
            if (pendingDownload != null && pendingDownload.request != null)
                AssetDownloader.Instance.RetryRequest(pendingDownload.request);
        }
        if (kind == DialogKind.OpenUrl)
            OpenAddress();
        Answer(FirstAnswerMessage);
    }

    public void OnAnswer2()
    {
        DebugLog.Log("The dialog's second answer");
        if (titleOnSecond)
            Application.LoadLevel(TitleScene());
        if (quitOnSecond)
            Application.Quit();
        Answer(SecondAnswerMessage);
    }

    public void OnAnswer3()
    {
        DebugLog.Log("The dialog's third answer, kind " + ((int)kind).ToString(CultureInfo.InvariantCulture));
        if (kind == DialogKind.Quit)
            Application.Quit();
        if (kind == DialogKind.ReturnToTitle)
            Application.LoadLevel(TitleScene());
        if (kind == DialogKind.OpenUrl)
            OpenAddress();
        Answer(ThirdAnswerMessage);
    }

    public void OnAnswer4()
    {
        Answer(FourthAnswerMessage);
    }

    // The back key on the dialog: a click on its cancel button where it shows one, else on the button it shows, so
    // the key does what a tap on that button does (a scene may give a group a button of its own).
    public void AnswerBackKey()
    {
        GameObject group = FirstActive(buttonsC2, buttonsD2, buttonsA, buttonsB, buttonsC1, buttonsD1);
        UIMessageTrigger button = group != null ? group.GetComponentInChildren<UIMessageTrigger>() : null;
        if (button != null)
            button.gameObject.SendMessage(UIKitLiterals.kClickMessage, SendMessageOptions.DontRequireReceiver);
        else
            Hide();
    }

    static GameObject FirstActive(params GameObject[] groups)
    {
        foreach (GameObject group in groups)
        {
            if (group != null && group.activeSelf)
                return group;
        }
        return null;
    }

    string TitleScene()
    {
        return string.IsNullOrEmpty(titleScene) ? ServerConfig.TitleSceneName : titleScene;
    }

    // Only a web address is handed on: anything else could name a program or a file on the device.
    void OpenAddress()
    {
        if (string.IsNullOrEmpty(url))
            return;
        if (!IsWebAddress(url))
        {
            DebugLog.LogError("The dialog does not open an address that is not http or https: " + url);
            return;
        }
        DebugLog.Log("The dialog opens " + url);
        Application.OpenURL(url);
    }

    public static bool IsWebAddress(string address)
    {
        return address.StartsWith("http://", StringComparison.OrdinalIgnoreCase) ||
               address.StartsWith("https://", StringComparison.OrdinalIgnoreCase);
    }

    // Tells the reply target and closes the dialog, unless it stays open. A retry answers in a later frame, so the
    // dialog that its reply shows is not the one closed here.
    void Answer(string message)
    {
        if (replyTarget != null)
            replyTarget.SendMessage(message, SendMessageOptions.DontRequireReceiver);
        if (!keepOpen)
            Hide();
    }

    static void SetActive(GameObject group, bool active)
    {
        if (group != null)
            group.SetActive(active);
    }
}
