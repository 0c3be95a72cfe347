// The menu screens' one rule for a failed server reply: the game flow manager shows it, and the screen's chain of
// requests stops there.
public static class ReplyCheck
{
    public static bool Failed(MorikAPIResponse reply)
    {
        if (reply != null && reply.Success)
            return false;
        if (reply != null)
            GameFlowManager.ShowApiError(reply);
        return true;
    }

    // The same for the reply of an action a button sent: a server out of reach is told with the step that helps
    // there, the button once more, where a screen's load says to open the screen again.
    public static bool FailedAction(MorikAPIResponse reply)
    {
        if (reply != null && reply.Success)
            return false;
        if (reply != null)
            GameFlowManager.ShowApiError(reply, ServerTexts.TryAgainKey);
        return true;
    }

    // A reply that did not fail is stored in the screen's field, cast to the field's kind.
    public static bool Accept<T>(MorikAPIResponse reply, ref T field) where T : MorikAPIResponse
    {
        if (Failed(reply))
            return false;
        field = (T)reply;
        return true;
    }

    // A screen whose load failed asks the server again when the player next asks it for something. Answers whether
    // the screen is still without its data, having started the load again unless one is under way.
    public static bool AskedAgain(bool loaded, bool loading, System.Action load)
    {
        if (loaded)
            return false;
        if (!loading)
            load();
        return true;
    }
}
