using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Security.Cryptography;
using System.Text;
using VeltoEngine;

// Asset bundles from the asset server, one download at a time. Requests for the same key are merged, so a bundle is
// fetched once for all who asked; the worker watches each download for stalls, unpacks an enciphered inner payload
// where asked, and hands each listener its asset. Every request ends in one result for each listener, unless it was
// aborted or the listener's owner is gone. A callback that raises, or a payload that does not decipher, is logged and
// the worker goes on. Main thread only.
public abstract partial class GameAssetBundleLoader : MonoBehaviour
{
    public const string KeySeparator = "@";
    public const string HashedNameSuffix = ".bundle";
    public const string PayloadAssetName = "payload";
    const int ChannelCount = 1;

    public delegate void ResultCallback(Result result);

    public class Listener
    {
        public ResultCallback callback;
        public object owner;
        public string assetName;
    }

    public class Request
    {
        public List<Listener> listeners = new List<Listener>();
        public string url;
        public string key;
        public WWW www;
        public int version;
        public bool useCache;
        public bool aborted;
        public bool packed;
    }

    public class Result
    {
        public Listener listener;
        public VeltoEngine.Object asset;
        public VeltoEngine.Object[] allAssets;
        public object owner;
        public Request request;
        public string message;
        public int errorCode;
        public int handleType;
        // The server refused the player identifier that the download carried.
        public bool playerRefused;
    }

    public const int StalledCode = 10000;
    public const int NoBundleCode = 25000;
    public const int FailedCode = 25001;
    public const int BrokenCode = 25002;

    Queue<Request>[] queues;
    readonly Dictionary<string, Request> pending = new Dictionary<string, Request>();
    readonly List<Request> inFlight = new List<Request>();
    int nextChannel;

    public abstract byte[] DecodeBundleBytes(byte[] bytes);

    protected abstract float TimeoutSeconds { get; }

    protected virtual void Awake()
    {
        ClearQueues();
    }

    protected virtual void Start()
    {
        StartWorkers();
    }

    protected virtual void OnDestroy()
    {
        StopAll();
    }

    protected virtual void ClearQueues()
    {
        queues = new Queue<Request>[ChannelCount];
        for (int channel = 0; channel < ChannelCount; ++channel)
            queues[channel] = new Queue<Request>();
    }

    protected virtual void StartWorkers()
    {
        for (int channel = 0; channel < ChannelCount; ++channel)
            StartCoroutine("Worker", channel);
    }

    protected virtual void StopAll()
    {
        StopCoroutine("Worker");
        StopCoroutine("RetryLater");
        AbortAll();
    }

    public int PendingCount
    {
        get { return pending.Count; }
    }

    public void LoadBundleWithDefaults(ResultCallback callback, string url, int version, bool useCache, string name,
                                       string assetName, object owner, bool packed)
    {
        LoadBundle(callback, url, version, useCache, name + KeySeparator + version.ToString(CultureInfo.InvariantCulture),
                   assetName, owner, packed);
    }

    public void LoadBundle(ResultCallback callback, string url, int version, bool useCache, string key,
                           string assetName, object owner, bool packed)
    {
        Enqueue(new Listener { callback = callback, owner = owner, assetName = assetName ?? string.Empty }, url,
                version, useCache, key, packed);
    }

    Request Enqueue(Listener listener, string url, int version, bool useCache, string key, bool packed)
    {
        if (version == 0)
            DebugLog.LogError("A bundle is asked for with version 0: " + APIClient.LoggedAddress(url));
        Request request;
        if (pending.TryGetValue(key, out request))
        {
            request.listeners.Add(listener);
            return request;
        }
        nextChannel = (nextChannel + 1) % ChannelCount;
        request = new Request { url = url, key = key, version = version, useCache = useCache, packed = packed };
        request.listeners.Add(listener);
        queues[nextChannel].Enqueue(request);
        pending[key] = request;
        return request;
    }

    // A frame later the request is queued again for every one of its listeners.
    public void RetryRequest(Request request)
    {
        StartCoroutine("RetryLater", request);
    }

    public IEnumerator RetryLater(Request request)
    {
        yield return null;
        foreach (Listener listener in request.listeners)
            Enqueue(listener, request.url, request.version, request.useCache, request.key, request.packed);
    }

    // The lowercase SHA-1 of path and query, in UTF-8, with the bundle suffix.
    public static string HashedBundleName(string path, string query)
    {
        byte[] digest;
        using (var sha = SHA1.Create())
            digest = sha.ComputeHash(Encoding.UTF8.GetBytes(path + query));
        var name = new StringBuilder();
        foreach (byte value in digest)
            name.Append(value.ToString("x2", CultureInfo.InvariantCulture));
        return name.Append(HashedNameSuffix).ToString();
    }

    public void CleanCache()
    {
        Caching.CleanCache();
    }

    // Cancels everything: no callback of a queued or running request comes any more, and asking again starts anew.
    public void AbortAll()
    {
        if (queues != null)
            foreach (Queue<Request> queue in queues)
            {
                foreach (Request request in queue)
                {
                    request.aborted = true;
                    request.listeners.Clear();
                }
                queue.Clear();
            }
        foreach (Request request in inFlight)
        {
            request.aborted = true;
            if (request.www != null)
                request.www.Dispose();
            request.www = null;
        }
        pending.Clear();
    }
}
