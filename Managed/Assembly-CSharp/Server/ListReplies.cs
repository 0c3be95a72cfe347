using System.Globalization;
using System.Linq;
using VeltoEngine;

// The notice list, cached under one entry. Read state 0 is unread.
public class Request17Reply : MorikAPIResponse
{
    public NoticeEntry[] items;

    public Request17Reply()
    {
    }

    public Request17Reply(NoticeEntry[] items)
    {
        this.items = items;
    }

    public bool HasUnread()
    {
        return items != null && items.Any(entry => entry != null && entry.read == 0);
    }

    public NoticeEntry FindById(int id)
    {
        return items == null ? null : items.FirstOrDefault(entry => entry != null && entry.noticeId == id);
    }

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadNoticeList();
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static Request17Reply ParseText(string text)
    {
        return ListReply.ParseText<Request17Reply, NoticeEntry>(text, items => new Request17Reply(items));
    }

    public static Request17Reply FromReply(WWW request)
    {
        Request17Reply reply = Judge(request, ParseText);
        if (reply.Success)
            DatabaseAccessor.SaveNoticeList(request.text);
        return reply;
    }
}

public class NoticeEntry
{
    public string title;
    public string body;
    public int noticeId;
    public int year;
    public int month;
    public int day;
    public int read;
    public int kind;
}

// The loading tips, cached under one entry.
public class Request31Reply : MorikAPIResponse
{
    public TipEntry[] items;

    public Request31Reply()
    {
    }

    public Request31Reply(TipEntry[] items)
    {
        this.items = items;
    }

    public string RandomText()
    {
        if (items == null || items.Length == 0)
            return string.Empty;
        TipEntry tip = items[Random.Range(0, items.Length)];
        return tip == null || tip.text == null ? string.Empty : tip.text;
    }

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadTipList();
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static Request31Reply ParseText(string text)
    {
        return ListReply.ParseText<Request31Reply, TipEntry>(text, items => new Request31Reply(items));
    }

    public static Request31Reply FromReply(WWW request)
    {
        Request31Reply reply = Judge(request, ParseText);
        if (reply.Success)
            DatabaseAccessor.SaveTipList(request.text);
        return reply;
    }
}

public class TipEntry
{
    public string text;
}

public class Request22Entry
{
    public int level;
    public int experience;
    public int nextExperience;
    public int cardCapacity;
}

public class Request22Reply : MorikAPIResponse
{
    public Request22Entry[] items;

    public Request22Reply()
    {
    }

    public Request22Reply(Request22Entry[] items)
    {
        this.items = items;
    }

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadEventList();
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static Request22Reply ParseText(string text)
    {
        return ListReply.ParseText<Request22Reply, Request22Entry>(text, items => new Request22Reply(items));
    }

    public static Request22Reply FromReply(WWW request)
    {
        Request22Reply reply = Judge(request, ParseText);
        if (reply.Success)
            DatabaseAccessor.SaveEventList(request.text);
        return reply;
    }
}

// A list of the same shape with its own cache entry; no request asks for it.
public class ExtraListReply : MorikAPIResponse
{
    public Request22Entry[] items;

    public ExtraListReply()
    {
    }

    public ExtraListReply(Request22Entry[] items)
    {
        this.items = items;
    }

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadExtraList();
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        return FromReply(request);
    }

    public static ExtraListReply ParseText(string text)
    {
        return ListReply.ParseText<ExtraListReply, Request22Entry>(text, items => new ExtraListReply(items));
    }

    public static ExtraListReply FromReply(WWW request)
    {
        ExtraListReply reply = Judge(request, ParseText);
        if (reply.Success)
            DatabaseAccessor.SaveExtraList(request.text);
        return reply;
    }
}

public class PlayItem
{
    public enum Type
    {
        None = 0,
        StaminaDrink = 1,
        FullCharge = 2,
        ScoreBoost = 3,
    }

    public int itemId;
    public Type type;
    public int count;
    public string name;
}

// Keyed detail replies, cached under their id.
public class Request20Reply : MorikAPIResponse
{
    public string name;
    public string artist;
    public string text;
    public int bpm;
    public uint sortNumber;
    public int songId;

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadSongDetail(key);
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        Request20Reply reply = Judge<Request20Reply>(request);
        if (reply.Success)
            DatabaseAccessor.SaveSongDetail(request.text, reply.songId.ToString(CultureInfo.InvariantCulture));
        return reply;
    }
}

public class Request24Reply : MorikAPIResponse
{
    public string name;
    public string text;
    public int songId;
    public string rarity;
    public int cardId;
    public string attribute;

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadCardDetail(key);
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        Request24Reply reply = Judge<Request24Reply>(request);
        if (reply.Success)
            DatabaseAccessor.SaveCardDetail(request.text, reply.cardId.ToString(CultureInfo.InvariantCulture));
        return reply;
    }
}

public class Request26Reply : MorikAPIResponse
{
    public string name;
    public int itemId;
    public string text;

    public override MorikAPIResponse GetCached(string key)
    {
        return DatabaseAccessor.LoadItemDetail(key);
    }

    public override MorikAPIResponse Parse(WWW request)
    {
        Request26Reply reply = Judge<Request26Reply>(request);
        if (reply.Success)
            DatabaseAccessor.SaveItemDetail(request.text, reply.itemId.ToString(CultureInfo.InvariantCulture));
        return reply;
    }
}
