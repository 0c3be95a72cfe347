using VeltoEngine;

// The small replies: each maps its text, is judged, and runs its own steps only on success.

public class RegisterReply : MorikAPIResponse
{
    // What the player holds changes on the server with this request.
    public override bool ChangesPlayer
    {
        get { return true; }
    }

    public string playerId;

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static RegisterReply FromReply(WWW request)
    {
        RegisterReply reply = Judge<RegisterReply>(request);
        if (reply.Success)
        {
            CheckPlayerId(reply.playerId);
            KeepPlayerId(reply, reply.playerId);
            DebugLog.Log("registered a player");
        }
        return reply;
    }

    public override void RetrySteps()
    {
        KeepPlayerId(this, playerId);
    }

    // A good reply without a player identifier does not fit its class.
    internal static void CheckPlayerId(string playerId)
    {
        if (string.IsNullOrEmpty(playerId))
            throw new JsonMappingException("The reply names no player.");
    }

    // Saves the identifier that a good reply names. One that cannot be saved fails the reply with the reason and a
    // retry that saves it again; the server is not asked again, since it has already given the player out. Until it
    // is saved the device goes on with the identifier it had, never the unsaved one, and a take-over's password stays
    // good on the server until the new identifier is first used.
    internal static void KeepPlayerId(MorikAPIResponse reply, string playerId)
    {
        try
        {
            SaveData.SetPlayerId(playerId);
            reply.SetResult(true, string.Empty, ApiErrorCode.None, MorikErrorHandleType.None, null);
        }
        catch (PlayerPrefsException error)
        {
            DebugLog.LogError("The player identifier cannot be saved: " + error.Message);
            // Its own dialog says that the storage is full, and what to do.
            SaveFailureNotice.ToldElsewhere();
            reply.SetResult(false, ServerTexts.Get(ServerTexts.PlayerNotSavedKey), ApiErrorCode.NotSaved,
                            MorikErrorHandleType.Retry, null);
        }
    }
}

public class Request02Reply : MorikAPIResponse
{
    public int messageId;
    public string title;
    public string message;
    public string date;

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<Request02Reply>(request);
    }
}

public class Request03Reply : CardGrantResponse
{
    public int shopItemId;
    public CardRef[] cards;
    public int count;

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static Request03Reply FromReply(WWW request)
    {
        Request03Reply reply = Judge<Request03Reply>(request);
        if (reply.Success)
            reply.RegisterNewCards(reply.cards);
        return reply;
    }
}

// Take-over: the player id of the account taken over replaces the saved one, and the old player's cached replies
// and payload key go with it, in one save.
public class Request04Reply : MorikAPIResponse
{
    // What the player holds changes on the server with this request.
    public override bool ChangesPlayer
    {
        get { return true; }
    }

    public string playerId;

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static Request04Reply FromReply(WWW request)
    {
        Request04Reply reply = Judge<Request04Reply>(request);
        if (reply.Success)
        {
            // Checked first: a good reply that names no player must not cost the player what is saved.
            RegisterReply.CheckPlayerId(reply.playerId);
            DatabaseAccessor.DeletePlayerReplies();
            TextTableLoader.Forget();
            RegisterReply.KeepPlayerId(reply, reply.playerId);
        }
        return reply;
    }

    public override void RetrySteps()
    {
        RegisterReply.KeepPlayerId(this, playerId);
    }
}

public class Request07Reply : MorikAPIResponse
{
    // What the player holds changes on the server with this request.
    public override bool ChangesPlayer
    {
        get { return true; }
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<Request07Reply>(request);
    }
}

public class Request09Reply : MorikAPIResponse
{
    // What the player holds changes on the server with this request.
    public override bool ChangesPlayer
    {
        get { return true; }
    }

    public int songId;
    public int score;
    public int bestScore;
    public int experience;
    public int level;
    // Bonus points, as the server names them: 1 the leader card's, 2 the note speed's, 3 the rank's, 4 the item
    // boost's.
    public int bonus1;
    public int bonus2;
    public int bonus3;
    public int bonus4;

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<Request09Reply>(request);
    }
}

public class Request10Reply : CardGrantResponse
{
    public int cardId;
    public int uid;

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static Request10Reply FromReply(WWW request)
    {
        Request10Reply reply = Judge<Request10Reply>(request);
        if (reply.Success)
            reply.RegisterNewCard(reply.uid);
        return reply;
    }
}

public class Request14Reply : MorikAPIResponse
{
    // What the player holds changes on the server with this request.
    public override bool ChangesPlayer
    {
        get { return true; }
    }

    public int uid;
    public int cardId;
    public int levelBefore;
    public int level;
    public int experience;
    public int levelExperience;
    public int nextLevelExperience;
    public double rate;
    public double progress;

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<Request14Reply>(request);
    }
}

public class Request15Reply : CardGrantResponse
{
    public CardRef[] cards;

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static Request15Reply FromReply(WWW request)
    {
        Request15Reply reply = Judge<Request15Reply>(request);
        if (reply.Success)
            reply.RegisterNewCards(reply.cards);
        return reply;
    }
}

public class Request16Reply : MorikAPIResponse
{
    // What the player holds changes on the server with this request.
    public override bool ChangesPlayer
    {
        get { return true; }
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<Request16Reply>(request);
    }
}

public class Request18Reply : MorikAPIResponse
{
    public int noticeId;
    public string title;
    public string text;
    public int presentId;
    public int shopItemId;
    public CardRef[] cards;
    public int kind;
    public string date;

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<Request18Reply>(request);
    }

    public static Request18Reply FromText(string text)
    {
        return JsonHelper.FromJson<Request18Reply>(text);
    }
}

public class Request27Reply : MorikAPIResponse
{
    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<Request27Reply>(request);
    }
}

public class Request29Reply : MorikAPIResponse
{
    public int songId;

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<Request29Reply>(request);
    }
}

public class TitlePictureReply : MorikAPIResponse
{
    public int pictureVersion;

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<TitlePictureReply>(request);
    }
}

public class AppVersionReply : MorikAPIResponse
{
    public string storeUrl;
    public string message;
    public int updateRequired;

    public override MorikAPIResponse Parse(WWW request)
    {
        return Judge<AppVersionReply>(request);
    }
}
