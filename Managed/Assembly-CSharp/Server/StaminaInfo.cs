using System;
using VeltoEngine;

// Stamina: the reply of the stamina request and the record the server-time keeper advances between replies. A
// point comes back every RecoveryMinutes; a record advanced here and not yet confirmed by the server is local.
public class StaminaInfo : MorikAPIResponse
{
    public const int Full = 5;
    public const int RecoveryMinutes = 12;
    public const string RemainingFormat = "{0:00}:{1:00}";

    public int count;
    public uint nextTime;
    public int maxCount;
    bool local;

    public StaminaInfo()
    {
    }

    public StaminaInfo(int count, uint nextTime)
    {
        this.count = count;
        this.nextTime = nextTime;
    }

    public bool Local
    {
        get { return local; }
    }

    public bool IsFull()
    {
        return count == Full;
    }

    public bool IsEmpty()
    {
        return count == 0;
    }

    public DateTime GetNextTime()
    {
        return nextTime == 0 ? DateTime.MinValue : GameDateTimeUtil.FromUnixTime(nextTime);
    }

    public TimeSpan GetRemaining()
    {
        if (nextTime == 0)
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
        if (local || count >= Full)
            return;
        DebugLog.Log("stamina recovered locally: " + (count + 1));
        count += 1;
        nextTime = (uint)GameDateTimeUtil.ToUnixTime(DateTime.Now.AddMinutes(RecoveryMinutes));
        local = true;
        CopyIntoCachedProfile(count, nextTime);
        var advanced = new StaminaInfo(count, nextTime);
        advanced.local = true;
        ServerTime.Instance.Stamina = advanced;
    }

    static void CopyIntoCachedProfile(int count, uint nextTime)
    {
        UserInfo profile = DatabaseAccessor.LoadUserInfo();
        if (profile == null)
            return;
        profile.SetStamina(new StaminaInfo(count, nextTime));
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

    // Only a good reply changes the cached profile and the keeper's record.
    public static StaminaInfo FromReply(WWW request)
    {
        StaminaInfo reply = Judge(request, ParseText);
        if (reply.Success)
        {
            CopyIntoCachedProfile(reply.count, reply.nextTime);
            ServerTime.Instance.Stamina = new StaminaInfo(reply.count, reply.nextTime);
        }
        return reply;
    }
}
