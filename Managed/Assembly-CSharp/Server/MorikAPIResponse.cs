using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using System.Text.RegularExpressions;
using VeltoEngine;

// A server reply: the fields the server sends (errors, resultCode and a subclass's own) and the outcome of the
// exchange, which is neither read from nor written to JSON. Each subclass maps the reply text onto a new object of
// itself, lets this class judge the request, and runs its own steps only on success.
public abstract class MorikAPIResponse
{
    // The result code and HTTP status of a refused player identifier.
    public const int UnknownPlayerCode = 401;

    public const string StatusHeader = "STATUS";
    static readonly Regex StatusPattern = new Regex(@"(?<=\s)\d{3}(?=\s|$)", RegexOptions.CultureInvariant);
    public const int LoggedHeadLength = 1024;
    // The members whose values are secrets: a take-over password and a player's key.
    static readonly string[] SecretMembers = { "password", "playerId" };
    const string MaskedValue = "\"***\"";

    public string[] errors;
    string message = string.Empty;
    PendingRequest pendingRequest;
    public int resultCode;
    int httpStatus;
    bool success;
    ApiErrorCode errorCode;
    MorikErrorHandleType handleType;

    public MorikAPIResponse()
    {
        success = true;
    }

    public string Message
    {
        get { return message; }
    }

    public bool Success
    {
        get { return success; }
    }

    public int HttpStatus
    {
        get { return httpStatus; }
    }

    // The server does not know the player this device holds: it was taken over to another device, or never was.
    public bool PlayerRefused
    {
        get { return !success && (resultCode == UnknownPlayerCode || httpStatus == UnknownPlayerCode); }
    }

    public ApiErrorCode ErrorCode
    {
        get { return errorCode; }
        set { errorCode = value; }
    }

    public MorikErrorHandleType HandleType
    {
        get { return handleType; }
        set { handleType = value; }
    }

    public PendingRequest PendingRequest
    {
        get { return pendingRequest; }
        set { pendingRequest = value; }
    }

    // The stored reply for the key; null when there is none, or when this kind of reply is never stored.
    public virtual MorikAPIResponse GetCached(string key)
    {
        return null;
    }

    public abstract MorikAPIResponse Parse(WWW request);

    // Whether the request of this reply changes what the player holds (cards, items, figures, the player itself):
    // the cached profile and card list then no longer answer until the server's own have come again.
    public virtual bool ChangesPlayer
    {
        get { return false; }
    }

    // Runs again the steps of a good reply that keep something on the device, after they failed there; a reply whose
    // steps failed so asks for Retry without a pending request (APIClient then makes one that comes back here).
    public virtual void RetrySteps()
    {
    }

    public void SetResult(bool success, string message, ApiErrorCode code, MorikErrorHandleType handling,
                          PendingRequest pending)
    {
        this.success = success;
        this.message = message ?? string.Empty;
        errorCode = code;
        handleType = handling;
        pendingRequest = pending;
    }

    // Judges a finished request. A reply whose refusing status arrived is judged by the status, even when the
    // request reports an error text for it; a request that got no status, or whose good reply did not arrive whole
    // (cut off, or larger than a reply may be), is a network error.
    public void CheckReply(WWW request)
    {
        LogHeaders(request);
        success = false;
        int status;
        bool hasStatus = TryGetStatusCode(request, out status);
        if ((!hasStatus || (status >= 200 && status < 300)) && request.error != null)
        {
            SetResult(false, ServerTexts.Get(ServerTexts.NetworkErrorKey), ApiErrorCode.NetworkError,
                      MorikErrorHandleType.ReturnToTitle, null);
            DebugLog.LogError(request.error);
            return;
        }
        if (!hasStatus)
            throw new FormatException("The reply has no status line.");
        httpStatus = status;
        if (request.error == null)
            DebugLog.Log(LoggedText(request.text));
        if (status != 200)
        {
            SetErrorFromStatus(status, string.Empty);
            return;
        }
        if (errors == null || errors.Length == 0 || string.IsNullOrEmpty(errors[0]))
            SetResult(true, string.Empty, ApiErrorCode.None, MorikErrorHandleType.None, null);
        else
            SetErrorFromStatus(resultCode, errors[0]);
    }

    // The status of the reply's status line; raises FormatException when there is none.
    public int GetStatusCode(WWW request)
    {
        int status;
        if (!TryGetStatusCode(request, out status))
            throw new FormatException("The reply has no status line.");
        return status;
    }

    static bool TryGetStatusCode(WWW request, out int status)
    {
        status = 0;
        string line;
        if (string.IsNullOrEmpty(request.responseHeadersString) ||
            !request.responseHeaders.TryGetValue(StatusHeader, out line))
            return false;
        return TryReadStatusLine(line, out status);
    }

    // The three-digit status of a status line such as "HTTP/1.1 200 OK".
    public static bool TryReadStatusLine(string line, out int status)
    {
        status = 0;
        Match match = StatusPattern.Match(line);
        return match.Success && int.TryParse(match.Value, NumberStyles.None, CultureInfo.InvariantCulture, out status);
    }

    // A reply text as it may be logged: the value of every member named as a secret (the take-over password of a
    // profile, a player's new key) is masked whatever it is, a text, a number, an object or an array, wherever the
    // member stands, and only the head of a long reply is kept.
    public static string LoggedText(string text)
    {
        if (text == null)
            return string.Empty;
        string masked = MaskSecrets(text);
        if (masked.Length <= LoggedHeadLength)
            return masked;
        return masked.Substring(0, LoggedHeadLength) + "... (" + text.Length.ToString(CultureInfo.InvariantCulture) +
               " characters in all)";
    }

    // Reads the text as JSON as far as it goes: a text followed by a colon names a member, and a secret member's
    // value, up to its end or the end of the text when it is cut off, becomes MaskedValue.
    static string MaskSecrets(string text)
    {
        StringBuilder masked = null;
        int copied = 0;
        int at = 0;
        while (at < text.Length)
        {
            if (text[at] != '"')
            {
                ++at;
                continue;
            }
            string name;
            int after = SkipSpace(text, ReadText(text, at, out name));
            if (after >= text.Length || text[after] != ':' || Array.IndexOf(SecretMembers, name) < 0)
            {
                at = after;
                continue;
            }
            int valueStart = SkipSpace(text, after + 1);
            int valueEnd = SkipValue(text, valueStart);
            if (masked == null)
                masked = new StringBuilder(text.Length);
            masked.Append(text, copied, valueStart - copied).Append(MaskedValue);
            copied = valueEnd;
            at = valueEnd;
        }
        if (masked == null)
            return text;
        return masked.Append(text, copied, text.Length - copied).ToString();
    }

    static int SkipSpace(string text, int at)
    {
        while (at < text.Length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
        return at;
    }

    // The end of the JSON text that starts with the quote at `at`, and what it says with its escapes read, or null
    // when it is longer than any member's name of the replies.
    static int ReadText(string text, int at, out string value)
    {
        int start = ++at;
        while (at < text.Length && text[at] != '"')
            at += text[at] == '\\' ? 2 : 1;
        int end = Math.Min(at, text.Length);
        value = end - start <= MaxNameLength ? Unescaped(text, start, end) : null;
        return Math.Min(at + 1, text.Length);
    }

    const int MaxNameLength = 64;

    static string Unescaped(string text, int at, int end)
    {
        var read = new StringBuilder(end - at);
        while (at < end)
        {
            char c = text[at++];
            if (c != '\\' || at >= end)
            {
                read.Append(c);
                continue;
            }
            char escaped = text[at++];
            int code;
            if (escaped == 'u' && at + 4 <= end &&
                int.TryParse(text.Substring(at, 4), NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out code))
            {
                read.Append((char)code);
                at += 4;
            }
            else
                read.Append(escaped);
        }
        return read.ToString();
    }

    // The end of the JSON value that starts at `at`: a text, an object or array with all it holds, or a word or
    // number up to what ends it.
    static int SkipValue(string text, int at)
    {
        if (at >= text.Length)
            return at;
        string ignored;
        if (text[at] == '"')
            return ReadText(text, at, out ignored);
        if (text[at] != '{' && text[at] != '[')
        {
            while (at < text.Length && ",}] \t\r\n".IndexOf(text[at]) < 0)
                ++at;
            return at;
        }
        int depth = 0;
        while (at < text.Length)
        {
            char c = text[at];
            if (c == '"')
            {
                at = ReadText(text, at, out ignored);
                continue;
            }
            ++at;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                break;
        }
        return at;
    }

    public void SetErrorFromStatus(int status, string message)
    {
        bool hasMessage = !string.IsNullOrEmpty(message);
        switch (status)
        {
        case 200:
            SetResult(true, message, ApiErrorCode.None, MorikErrorHandleType.None, null);
            break;
        case 400:
            SetResult(false, hasMessage ? message : ServerTexts.Get(ServerTexts.BadRequestKey), ApiErrorCode.BadRequest,
                      MorikErrorHandleType.ShowMessage, null);
            break;
        case 401:
            SetResult(false, hasMessage ? message : ServerTexts.Get(ServerTexts.UnauthorizedKey),
                      ApiErrorCode.BadRequest, MorikErrorHandleType.ShowMessage, null);
            break;
        case 404:
            SetResult(false, hasMessage ? message : ServerTexts.Get(ServerTexts.NotFoundKey), ApiErrorCode.InvalidReply,
                      MorikErrorHandleType.ReturnToTitle, null);
            break;
        case 500:
            SetResult(false, ServerTexts.Get(ServerTexts.ServerErrorKey), ApiErrorCode.ServerError,
                      MorikErrorHandleType.ReturnToTitle, null);
            break;
        case 503:
            SetResult(false, hasMessage ? message : ServerTexts.Get(ServerTexts.UnavailableKey),
                      ApiErrorCode.ServiceUnavailable, MorikErrorHandleType.ReturnToTitle, null);
            break;
        default:
            SetResult(false, hasMessage ? message : ServerTexts.Get(ServerTexts.OtherStatusKey),
                      ApiErrorCode.OtherStatus, MorikErrorHandleType.ReturnToTitle, null);
            break;
        }
    }

    public void LogHeaders(WWW request)
    {
        if (!request.isDone || string.IsNullOrEmpty(request.responseHeadersString))
            return;
        var text = new StringBuilder();
        foreach (KeyValuePair<string, string> header in request.responseHeaders)
            text.Append(header.Key).Append(": ").Append(header.Value).Append('\n');
        DebugLog.Log(text.ToString());
    }

    public void LogContents()
    {
        DebugLog.Log("status: " + httpStatus);
        DebugLog.Log("code: " + errorCode);
        DebugLog.Log("message: " + message);
    }

    // The reply pattern: a reply that arrived with status 200 is mapped from its text by parseText, any other is
    // judged by its status alone (its body need not be JSON); either way the returned object has been judged.
    protected static T Judge<T>(WWW request, Func<string, T> parseText) where T : MorikAPIResponse, new()
    {
        int status;
        T reply = request.error == null && TryGetStatusCode(request, out status) && status == 200
                      ? parseText(request.text)
                      : new T();
        if (reply == null)
            throw new JsonMappingException("The reply is empty.");
        reply.CheckReply(request);
        return reply;
    }

    protected static T Judge<T>(WWW request) where T : MorikAPIResponse, new()
    {
        return Judge(request, JsonHelper.FromJson<T>);
    }
}

// A reply that hands out new cards.
public abstract class CardGrantResponse : MorikAPIResponse
{
    public override bool ChangesPlayer
    {
        get { return true; }
    }

    public void RegisterNewCard(int uid)
    {
        if (Success && uid != 0)
            NewCardRegistry.Instance.Add(uid);
    }

    public void RegisterNewCards(CardRef[] records)
    {
        if (!Success || records == null)
            return;
        foreach (CardRef record in records)
            RegisterNewCard(record.uid);
    }
}

// One card handed out.
public class CardRef
{
    public int uid;
    public int cardId;
}
