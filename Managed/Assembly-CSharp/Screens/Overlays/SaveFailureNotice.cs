using VeltoEngine;

// Tells the player, once a run, that this device does not keep what the game saves (its storage is full or cannot
// be written). A failed save reports itself here; the notice shows on the screen where it failed as soon as that
// screen shows no other message and is not busy loading, and after a song on the next screen (never over the play).
// The game goes on as before: what is not saved lasts for the run, and each failure is still logged where it happens.
public class SaveFailureNotice : MonoBehaviour
{
    public const string NotKeptKey = "save.notKept";
    const string ObjectName = "SaveFailureNotice";
    const string ToldLine = "The player was told that this device does not keep what the game saves";

    static SaveFailureNotice pending;
    static bool told;

    // A save that failed. The first one of the run makes the notice wait for a screen that can show it.
    public static void Report()
    {
        if (told || pending != null)
            return;
        var holder = new GameObject(ObjectName);
        DontDestroyOnLoad(holder);
        pending = holder.AddComponent<SaveFailureNotice>();
        pending.TryTell();
    }

    // The player has been told in other words (a dialog of its own about the same failure): no second notice.
    public static void ToldElsewhere()
    {
        told = true;
        if (pending != null)
            Destroy(pending.gameObject);
        pending = null;
    }

    void Update()
    {
        TryTell();
    }

    void TryTell()
    {
        if (told || !CanShow())
            return;
        // A plain notice: nothing of an earlier dialog's answers stays with it.
        var dialog = ScreenBase.GetTop() as GameFlowManager;
        if (dialog != null)
            dialog.ResetState();
        ScreenBase.ShowMessage(LanguageTable.Localize(NotKeptKey), null);
        if (!ScreenBase.IsTopShown())
            return;
        told = true;
        DebugLog.Log(ToldLine);
        pending = null;
        Destroy(gameObject);
    }

    static bool CanShow()
    {
        return ScreenBase.GetTop() != null && !ScreenBase.IsTopShown() && !BusyOverlay.IsShown() &&
               FindObjectOfType(typeof(SimpleMainUpdate)) == null;
    }
}
