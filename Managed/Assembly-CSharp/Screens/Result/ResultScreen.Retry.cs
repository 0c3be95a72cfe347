using VeltoEngine;

// The requests of the result screen, in the order it sends them.
public enum ResultStep
{
    None,
    Score,
    Profile,
    SongList,
    CardList,
    Reward,
}

// A failed request of the result screen never leaves it blank or closed: the dialog offers to send it again, and
// the player who declines goes on with what the screen holds. The play itself is kept while the screen is open.
public partial class ResultScreen
{
    public const string PlayNotSentKey = "result.playNotSent";
    public const string NotLoadedKey = "result.notLoaded";
    public const string RewardNotDrawnKey = "result.rewardNotDrawn";

    // True when the reply failed; the dialog then asks whether to send the step again, or, for a refusal that
    // would come back the same, says why and goes on.
    bool OfferRetry(ResultStep step, MorikAPIResponse reply)
    {
        if (reply != null && reply.Success)
            return false;
        BusyOverlay.Hide(true);
        string message = FailureFact(reply);
        if (reply != null)
            DebugLog.Log("The result's " + step + " request failed: " + GameFlowManager.CodeText((int)reply.ErrorCode));
        if (reply != null && (reply.PlayerRefused ||
                              (reply.HandleType != MorikErrorHandleType.ShowMessage && AnsweredWithError(reply))))
        {
            // A player the server no longer knows, or a request it answered with an error of its own: the same
            // request would meet the same answer. The player is told and goes on without it.
            GameFlowManager.ShowWithHandling(reply.PlayerRefused ? LanguageTable.Localize(ServerTexts.PlayerRefusedKey)
                                                                 : reply.Message,
                                             MorikErrorHandleType.ShowMessage);
            if (step == ResultStep.Reward)
            {
                rewardLetGo = true;
                Show();
            }
            else
            {
                GoOnAlone();
            }
            return true;
        }
        if (reply != null && reply.HandleType == MorikErrorHandleType.ShowMessage)
        {
            // The server read the request and refused it: sending it again would change nothing.
            GameFlowManager.ShowApiError(reply);
            if (step == ResultStep.Score)
                GoOnAfterRefusedScore();
            else if (step == ResultStep.Reward)
                Show();
            else
                GoOnAlone();
            return true;
        }
        if (step == ResultStep.Reward)
        {
            rewardTaken = false;
            Show();
        }
        failedStep = step;
        string question = LanguageTable.Localize(QuestionKey(step));
        GameFlowManager.Ask(string.IsNullOrEmpty(message) ? question : message + " " + question, DialogKind.Retry,
                            gameObject);
        return true;
    }

    // What happened, without the step after it that the server client's texts name: the dialog's answers here
    // are its own (send again, or go on without), and the result cannot be opened again.
    static string FailureFact(MorikAPIResponse reply)
    {
        if (reply == null)
            return string.Empty;
        if (reply.ErrorCode == ApiErrorCode.NetworkError)
            return LanguageTable.Localize(ServerTexts.UnreachableKey);
        if (reply.ErrorCode == ApiErrorCode.Timeout)
            return LanguageTable.Localize(ServerTexts.NotAnsweringKey);
        return reply.Message;
    }

    // The server read the request and answered it with a refusing status of its own, or with an error in its reply;
    // a failed exchange, a reply that could not be read, a server in trouble (the 500s) or a reply kept but not saved
    // here may go otherwise another time.
    static bool AnsweredWithError(MorikAPIResponse reply)
    {
        int status = reply.HttpStatus;
        if (status >= 400 && status < 500)
            return true;
        return status == 200 && reply.ErrorCode != ApiErrorCode.NotSaved &&
               reply.ErrorCode != ApiErrorCode.InvalidReply && reply.ErrorCode != ApiErrorCode.ReplyFailure;
    }

    static string QuestionKey(ResultStep step)
    {
        switch (step)
        {
        case ResultStep.Score:
            return PlayNotSentKey;
        case ResultStep.Reward:
            return RewardNotDrawnKey;
        default:
            return NotLoadedKey;
        }
    }

    // The retry dialog's first answer sends the failed step again; without one it is the new-record message's OK.
    void OnDialogAccepted()
    {
        ResultStep step = failedStep;
        failedStep = ResultStep.None;
        if (step == ResultStep.None)
        {
            OnMessageClosed();
            return;
        }
        // A reward draw shows its own wait.
        if (step != ResultStep.Reward)
            ShowBusy();
        switch (step)
        {
        case ResultStep.Score:
            SubmitScore();
            break;
        case ResultStep.Profile:
            APIClient.Instance.Request05(OnProfile, false, true);
            break;
        case ResultStep.SongList:
            APIClient.Instance.Request19(OnSongList, true, true);
            break;
        case ResultStep.CardList:
            APIClient.Instance.Request23(OnCardList, true, true);
            break;
        case ResultStep.Reward:
            DrawReward();
            break;
        }
    }

    // The retry dialog's second answer (and the back key on it): the player goes on without that reply.
    void OnDialogDeclined()
    {
        ResultStep step = failedStep;
        failedStep = ResultStep.None;
        if (step == ResultStep.Reward)
        {
            rewardLetGo = true;
            Show();
        }
        else if (step != ResultStep.None)
        {
            GoOnAlone();
        }
    }

    // A refused score may be one sent before whose reply was lost, which the server holds with its reward: the screen
    // goes on to the player's figures, without the bonuses, and offers the reward; a draw the server has not got for
    // the play is refused in turn.
    void GoOnAfterRefusedScore()
    {
        scoreAccepted = true;
        total = score;
        UserInfo before = DatabaseAccessor.LoadUserInfo();
        if (before != null)
        {
            oldLevel = before.level;
            oldRatio = before.Progress;
        }
        ShowBusy();
        APIClient.Instance.Request05(OnProfile, false, true);
    }

    // The screen shows the play as it was judged here and what lists it has, and offers the ways out. The player's
    // figures show only from the server: without its profile they show "-", never the stored entry, which a play has
    // always made stale.
    void GoOnAlone()
    {
        wentOnAlone = true;
        if (songList == null)
            songList = DatabaseAccessor.LoadMusicList();
        if (cardList == null)
            cardList = DatabaseAccessor.LoadCardList();
        if (!scoreAccepted)
            total = score;
        Show();
        if (panelRegistry != null)
            panelRegistry.StartLoading();
    }
}
