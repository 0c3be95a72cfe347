using System;
using System.Collections;
using System.Text.RegularExpressions;
using VeltoEngine;

// The game's one way to its server. Each request is a GET whose reply is JSON, run by its own coroutine: it may
// answer from the reply cache, watches the download for stalls, lets the reply class judge and map the reply, and
// ends in exactly one call of the request's callback, whatever happened. Main thread only.
public partial class APIClient : MonoBehaviour
{
    public const string ObjectName = "APIClient";
    const float PollSeconds = 0.1f;
    static readonly Regex SecretPattern = new Regex("((?:password|player)=)[^&]+", RegexOptions.CultureInvariant);

    static APIClient instance;

    public static APIClient Instance
    {
        get
        {
            if (instance != null)
                return instance;
            instance = (APIClient)FindObjectOfType(typeof(APIClient));
            if (instance != null)
                return instance;
            var created = new GameObject(ObjectName);
            DontDestroyOnLoad(created);
            instance = created.AddComponent<APIClient>();
            return instance;
        }
    }

    public void SendRequest<T>(string url, ResponseCallback onResponse, bool useCache, int[] ids, bool showIndicator)
        where T : MorikAPIResponse, new()
    {
        StartCoroutine(RunRequest(new T(), null, url, onResponse, useCache, ids, showIndicator));
    }

    // Sends a stalled request again; a retry never asks the cache.
    public void Retry(PendingRequest pending)
    {
        if (pending == null)
            return;
        StartCoroutine(RunRequest(pending.response, pending.cachedResponse, pending.url, pending.onResponse, false,
                                  pending.ids, pending.ShowIndicator));
    }

    // The address as it may be logged: the secrets in its query, the player's key and a password, are masked.
    public static string LoggedAddress(string url)
    {
        return url == null ? string.Empty : SecretPattern.Replace(url, "$1***");
    }

    IEnumerator RunRequest(MorikAPIResponse reply, MorikAPIResponse cached, string url, ResponseCallback onResponse,
                           bool useCache, int[] ids, bool showIndicator)
    {
        if (showIndicator)
            BusyOverlay.Show(false);
        if (ids != null)
            Array.Sort(ids);
        if (cached != null)
        {
            // Handed in by a retry of steps that failed on the device. Like every retry, it answers in a later frame,
            // after the dialog that asked for it has closed, so that what the answer shows stays up.
            yield return null;
            cached.RetrySteps();
            OfferStepRetry(cached, url, onResponse, ids, showIndicator);
        }
        else if (useCache && !ServerConfig.CacheDisabled)
            cached = reply.GetCached(GameUtil.JoinIds(ids));
        if (cached != null)
        {
            Finish(cached, onResponse, showIndicator);
            yield break;
        }

        if (reply.ChangesPlayer)
            DatabaseAccessor.MarkPlayerStale();
        DebugLog.Log(LoggedAddress(url));
        DatabaseAccessor.Changes sent = DatabaseAccessor.NoteChanges();
        var request = new WWW(url);
        request.maximumSize = ServerConfig.ReplySizeLimit;
        // The deadline is kept in real time: a reply that trickles in takes the same seconds however fast the game's
        // clock runs meanwhile.
        var begun = System.Diagnostics.Stopwatch.StartNew();
        float stallStart = Time.time;
        float lastProgress = 0.0f;
        string late = null;
        while (!request.isDone && request.error == null)
        {
            yield return new WaitForSeconds(PollSeconds);
            if (lastProgress != request.progress)
            {
                stallStart = Time.time;
                lastProgress = request.progress;
            }
            late = Lateness(begun, stallStart);
            if (late != null)
                break;
        }
        if (late != null)
        {
            DebugLog.LogError(late + LoggedAddress(url));
            request.Dispose();
            if (reply.ChangesPlayer)
                DatabaseAccessor.MarkPlayerStale();
            var pending = new PendingRequest(url, onResponse, ids, showIndicator, reply, cached);
            reply.SetResult(false, ServerTexts.Get(ServerTexts.TimeoutKey), ApiErrorCode.Timeout,
                            MorikErrorHandleType.Retry, pending);
            Finish(reply, onResponse, showIndicator);
            yield break;
        }

        if (ServerConfig.ReplyDelaySeconds > 0)
            yield return new WaitForSeconds(ServerConfig.ReplyDelaySeconds);
        MorikAPIResponse made = reply;
        DatabaseAccessor.Judged = sent;
        try
        {
            reply = Judge(reply, request, url);
        }
        finally
        {
            DatabaseAccessor.Judged = DatabaseAccessor.Changes.Unknown;
        }
        request.Dispose();
        // What the player holds may have changed on the server, whatever the reply said, or whether it came at all.
        if (made.ChangesPlayer)
            DatabaseAccessor.MarkPlayerStale();
        OfferStepRetry(reply, url, onResponse, ids, showIndicator);
        Finish(reply, onResponse, showIndicator);
    }

    // Why a request still under way is given up, as the start of its log line, or null while it may go on: no
    // progress for the stall limit, or no whole reply by the deadline, however steadily it trickles in.
    static string Lateness(System.Diagnostics.Stopwatch begun, float stallStart)
    {
        if (Time.time - stallStart >= ServerConfig.ReplyTimeLimit)
            return "The server did not answer in time: ";
        if (begun.Elapsed.TotalSeconds >= ServerConfig.ReplyDeadline)
            return "The server's reply did not come in full within " +
                   ServerConfig.ReplyDeadline.ToString(System.Globalization.CultureInfo.InvariantCulture) + " s: ";
        return null;
    }

    // A good reply whose own steps failed on the device (a value that could not be saved) asks for Retry without a
    // pending request: the retry runs those steps again from this reply, without asking the server.
    static void OfferStepRetry(MorikAPIResponse reply, string url, ResponseCallback onResponse, int[] ids,
                               bool showIndicator)
    {
        if (reply.Success || reply.HandleType != MorikErrorHandleType.Retry || reply.PendingRequest != null)
            return;
        reply.PendingRequest = new PendingRequest(url, onResponse, ids, showIndicator, reply, reply);
    }

    // The reply class maps and judges the request; what it raises is a mapping failure of the reply made before.
    static MorikAPIResponse Judge(MorikAPIResponse reply, WWW request, string url)
    {
        try
        {
            MorikAPIResponse judged = reply.Parse(request);
            if (judged == null)
                throw new JsonMappingException("The reply class gave no reply.");
            return judged;
        }
        catch (JsonMappingException error)
        {
            DebugLog.LogError(error.Message);
            DebugLog.LogError(LoggedAddress(url));
            DebugLog.LogError(ReplyText(request));
            reply.SetResult(false, ServerTexts.Get(ServerTexts.InvalidReplyKey), ApiErrorCode.InvalidReply,
                            MorikErrorHandleType.ReturnToTitle, null);
        }
        catch (Exception error)
        {
            DebugLog.LogError(error.Message);
            DebugLog.LogError(ReplyText(request));
            reply.SetResult(false, ServerTexts.Get(ServerTexts.InvalidReplyKey), ApiErrorCode.ReplyFailure,
                            MorikErrorHandleType.ReturnToTitle, null);
        }
        return reply;
    }

    static string ReplyText(WWW request)
    {
        try
        {
            return MorikAPIResponse.LoggedText(request.text);
        }
        catch (Exception)
        {
            return string.Empty;
        }
    }

    static void Finish(MorikAPIResponse reply, ResponseCallback onResponse, bool showIndicator)
    {
        if (showIndicator)
            BusyOverlay.Hide(false);
        // A screen that went while its request ran hears nothing of it.
        if (onResponse != null && !IsDestroyed(onResponse.Target))
            onResponse(reply);
    }

    static bool IsDestroyed(object target)
    {
        VeltoEngine.Object engineObject = target as VeltoEngine.Object;
        return engineObject is VeltoEngine.Object && engineObject == null;
    }
}
