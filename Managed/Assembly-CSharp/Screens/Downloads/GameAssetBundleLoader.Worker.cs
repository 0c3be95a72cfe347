using System;
using System.Collections;
using VeltoEngine;

// The worker of one channel and the completion of its requests.
public abstract partial class GameAssetBundleLoader
{
    public IEnumerator Worker(int channel)
    {
        while (true)
        {
            while (queues[channel].Count == 0)
                yield return null;
            Request request = queues[channel].Dequeue();
            inFlight.Add(request);
            IEnumerator download = Download(request);
            while (download.MoveNext())
                yield return download.Current;
            request.www = null;
            // An aborted request's key may already serve a new request.
            Request current;
            if (pending.TryGetValue(request.key, out current) && current == request)
                pending.Remove(request.key);
            inFlight.Remove(request);
        }
    }

    IEnumerator Download(Request request)
    {
        if (request.useCache && Caching.enabled)
        {
            while (!Caching.ready)
                yield return null;
            request.www = WWW.DownloadWithCache(request.url, request.version);
        }
        else
            request.www = new WWW(request.url);
        WWW www = request.www;
        www.maximumSize = ServerConfig.BundleSizeLimit;

        float stallStart = Time.time;
        float lastProgress = 0.0f;
        // A download that trickles in past its deadline is given up as a stalled one is, with the dialog's retry.
        var deadline = new DownloadDeadline(www, ServerConfig.BundleSizeLimit);
        // An aborted request's download is disposed and cleared: the worker notices before touching it.
        while (request.www != null && !www.isDone && www.error == null)
        {
            if (www.progress != lastProgress)
            {
                stallStart = Time.time;
                lastProgress = www.progress;
            }
            string late = null;
            string lateKey = null;
            if (Time.time - stallStart >= TimeoutSeconds)
            {
                late = "The download stalled: ";
                lateKey = ServerTexts.DownloadStalledKey;
            }
            else if (deadline.IsPast)
            {
                late = deadline.LateText;
                lateKey = ServerTexts.DownloadLateKey;
            }
            if (late != null)
            {
                DebugLog.LogError(late + APIClient.LoggedAddress(request.url) + " version " + request.version);
                www.Dispose();
                Complete(request, null, StalledCode, (int)MorikErrorHandleType.Retry, lateKey);
                yield break;
            }
            yield return null;
        }
        if (request.www == null)
            yield break;
        if (www.error != null)
        {
            DebugLog.LogError("The download failed: " + www.error + ": " + APIClient.LoggedAddress(request.url) + " version " + request.version);
            int refusalCode;
            string refusal = ServerRefusal(www, out refusalCode);
            www.Dispose();
            Complete(request, null, FailedCode, (int)MorikErrorHandleType.ReturnToTitle,
                     ServerTexts.DownloadFailedKey, refusal, refusalCode == MorikAPIResponse.UnknownPlayerCode);
            yield break;
        }
        AssetBundle bundle = www.assetBundle;
        if (bundle == null)
        {
            DebugLog.LogError("The download holds no bundle: " + APIClient.LoggedAddress(request.url) + " version " + request.version);
            www.Dispose();
            Complete(request, null, NoBundleCode, (int)MorikErrorHandleType.ReturnToTitle, ServerTexts.DownloadEmptyKey);
            yield break;
        }
        if (request.packed)
        {
            byte[] decoded = DecodePayload(bundle, request);
            bundle = null;
            if (decoded != null)
            {
                AssetBundleCreateRequest unpacking = AssetBundle.CreateFromMemory(decoded);
                while (unpacking != null && !unpacking.isDone)
                    yield return null;
                bundle = unpacking == null ? null : unpacking.assetBundle;
            }
        }
        if (bundle == null)
        {
            DebugLog.LogError("The bundle cannot be built: " + APIClient.LoggedAddress(request.url) + " version " + request.version);
            www.Dispose();
            Complete(request, null, BrokenCode, (int)MorikErrorHandleType.ReturnToTitle, ServerTexts.DownloadBrokenKey);
            yield break;
        }
        www.Dispose();
        Complete(request, bundle, 0, (int)MorikErrorHandleType.None, null);
        bundle.Unload(false);
    }

    // The inner payload's deciphered bytes, or null; the downloaded bundle is unloaded with its objects.
    byte[] DecodePayload(AssetBundle bundle, Request request)
    {
        var payload = bundle.Load(PayloadAssetName, typeof(TextAsset)) as TextAsset;
        byte[] bytes = payload == null ? null : payload.bytes;
        bundle.Unload(true);
        if (bytes == null || bytes.Length == 0)
            return null;
        try
        {
            return DecodeBundleBytes(bytes);
        }
        catch (Exception error)
        {
            DebugLog.LogError("The payload does not decipher: " + error.Message + ": " + APIClient.LoggedAddress(request.url));
            return null;
        }
    }

    // The server's own words for a download it refused (its JSON error list, as a refused player gets), or null.
    static string ServerRefusal(WWW www, out int code)
    {
        code = 0;
        try
        {
            var reply = JsonHelper.FromJson<RefusalReply>(www.text);
            code = reply == null ? 0 : reply.resultCode;
            return reply == null || reply.errors == null || reply.errors.Length == 0 ||
                           string.IsNullOrEmpty(reply.errors[0])
                       ? null
                       : reply.errors[0];
        }
        catch (Exception)
        {
            return null;
        }
    }

    class RefusalReply
    {
        public string[] errors = null;
        public int resultCode = 0;
    }

    // The message is the server's text when one is given, else the language table's text of the key.
    void Complete(Request request, AssetBundle bundle, int code, int handleType, string messageKey,
                  string serverText = null, bool playerRefused = false)
    {
        if (request.aborted)
            return;
        VeltoEngine.Object[] allAssets = bundle == null ? null : bundle.LoadAll();
        foreach (Listener listener in request.listeners.ToArray())
        {
            var ownerObject = listener.owner as GameObject;
            if (listener.owner is GameObject && ownerObject == null)
                continue;
            var result = new Result { listener = listener, allAssets = allAssets, owner = listener.owner,
                                      request = request, errorCode = code, handleType = handleType,
                                      playerRefused = playerRefused,
                                      message = serverText ?? (messageKey == null ? string.Empty
                                                                                  : ServerTexts.Get(messageKey)) };
            if (bundle != null)
            {
                result.asset = listener.assetName.Length == 0 ? bundle.mainAsset : bundle.Load(listener.assetName);
                if (result.asset == null && code == 0)
                {
                    result.errorCode = BrokenCode;
                    result.handleType = (int)MorikErrorHandleType.ShowMessage;
                    result.message = ServerTexts.Get(ServerTexts.AssetMissingKey);
                }
            }
            try
            {
                if (listener.callback != null)
                    listener.callback(result);
            }
            catch (Exception error)
            {
                DebugLog.LogException(error);
            }
        }
    }
}
