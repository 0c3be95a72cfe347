using System;
using VeltoEngine;

// Stamina: the reply of the stamina request and the record the server-time keeper advances between replies. A
// point comes back every RecoveryMinutes; a record advanced here and not yet confirmed by the server is local.
public class StaminaInfo : MorikAPIResponse
{
    public const int Full = 5;
    public const int RecoveryMinutes = 12;
    public const string RemainingFormat = "{0:00}:{1:00}";

    public int stamina;
    public uint nextStaminaTime;
    public int staminaMax;
    bool local;

    public StaminaInfo()
    {
    }

    public StaminaInfo(int stamina, uint nextStaminaTime)
    {
        this.stamina = stamina;
        this.nextStaminaTime = nextStaminaTime;
    }

    public bool Local
    {
        get { return local; }
    }

    public bool IsFull()
    {
        return stamina == Full;
    }

    public bool IsEmpty()
    {
        return stamina == 0;
    }

    public DateTime GetNextTime()
    {
        return nextStaminaTime == 0 ? DateTime.MinValue : GameDateTimeUtil.FromUnixTime(nextStaminaTime);
    }

    public TimeSpan GetRemaining()
    {
        if (nextStaminaTime == 0)
            return TimeSpan.Zero;
        TimeSpan remaining = GetNextTime() - DateTime.UtcNow;
        return remaining > TimeSpan.Zero ? remaining : TimeSpan.Zero;
    }

    public string GetRemainingText()
    {
        TimeSpan remaining = GetRemaining();
        return string.Format(RemainingFormat, (int)Math.Floor(remaining.TotalMinutes), remaining.Seconds);
    }

    public void RecoverOne()
    {
        if (local || stamina >= Full)
            return;
        DebugLog.Log("stamina recovered locally: " + (stamina + 1));
        stamina += 1;
        nextStaminaTime = (uint)GameDateTimeUtil.ToUnixTime(DateTime.Now.AddMinutes(RecoveryMinutes));
        local = true;
        CopyIntoCachedProfile(stamina, nextStaminaTime);
        var advanced = new StaminaInfo(stamina, nextStaminaTime);
        advanced.local = true;
        ServerTime.Instance.Stamina = advanced;
    }

    static void CopyIntoCachedProfile(int stamina, uint nextStaminaTime)
    {
        UserInfo profile = DatabaseAccessor.LoadUserInfo();
        if (profile == null)
            return;
        profile.SetStamina(new StaminaInfo(stamina, nextStaminaTime));
        DatabaseAccessor.SaveUserInfo(JsonHelper.ToJson(profile));
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static StaminaInfo ParseText(string text)
    {
        return JsonHelper.FromJson<StaminaInfo>(text);
    }

    // Only a good reply changes the cached profile and the keeper's record, and only one sent after the last change
    // of the profile: an older one would put back what a spend since has taken.
    public static StaminaInfo FromReply(WWW request)
    {
        StaminaInfo reply = Judge(request, ParseText);
        if (reply.Success && !DatabaseAccessor.UserInfoChangedSinceSent)
        {
            CopyIntoCachedProfile(reply.stamina, reply.nextStaminaTime);
            ServerTime.Instance.Stamina = new StaminaInfo(reply.stamina, reply.nextStaminaTime);
        }
        return reply;
    }
}

// The stamina request that spends stamina (a play's start): it changes the profile on the server, so the cached one
// answers no more until the server's own has come again, also when the reply is lost.
public class StaminaSpend : StaminaInfo
{
    public override bool ChangesPlayer
    {
        get { return true; }
    }
}
