using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace VeltoEngine
{
// One web request. It starts when it is made; poll isDone and progress, or yield it from a coroutine, which resumes once
// it is done. Done with an error is still done: error tells the two apart. Dispose cancels it; the finalizer only lets
// it go.
public sealed class WWW : IDisposable
{
#pragma warning disable 169, 649
    // Written by the engine only, which finds it by name.
    internal IntPtr nativeRequest;
#pragma warning restore 169, 649

    // The key under which responseHeaders keeps the status line.
    const string StatusKey = "STATUS";
    const string StatusLinePrefix = "HTTP";

    public WWW(string url)
    {
        InitWWW(url, null, null);
    }

    public WWW(string url, WWWForm form)
    {
        byte[] body = form.data;
        string[] headers = FlattenHeaders(form.headers);
        InitWWW(url, body, headers);
    }

    // A bundle from the download cache, or downloaded into it. Only assetBundle can be read.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern WWW(string url, int version, uint crc);

    public static WWW DownloadWithCache(string url, int version)
    {
        return DownloadWithCache(url, version, 0);
    }

    public static WWW DownloadWithCache(string url, int version, uint crc)
    {
        return new WWW(url, version, crc);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void InitWWW(string url, byte[] postData, string[] headers);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void DestroyWWW(bool cancel);

    public void Dispose()
    {
        DestroyWWW(true);
    }

    ~WWW()
    {
        DestroyWWW(false);
    }

    public extern bool isDone
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The part of the announced length received; 0 until a length is announced.
    public extern float progress
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The length in bytes that the reply has announced; 0 until it has announced one.
    public extern long announcedSize
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The most bytes the reply may have; past it the request fails with an error that says so. Set it in the frame
    // that made the request. With none set, a request holds up to 2 GiB.
    public extern int maximumSize
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public extern float uploadProgress
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern string error
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // A copy of the body; empty while the request is not done.
    public extern byte[] bytes
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The status line, then one line of name, ": " and value for each header.
    public extern string responseHeadersString
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // A new texture decoded from the body as PNG or JPEG; an 8 x 8 placeholder while the request is not done or when
    // the body is neither.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern Texture2D GetTexture(bool markNonReadable);

    public Texture2D texture
    {
        get { return GetTexture(false); }
    }

    // A new clip fed by the request: with stream, decoded while the reply still arrives; else once it has arrived.
    // AudioType.Unknown tells the type from the address's extension. Null when the clip cannot be made.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern AudioClip GetAudioClip(bool threeD, bool stream, AudioType audioType);

    public extern AssetBundle assetBundle
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public Dictionary<string, string> responseHeaders
    {
        get
        {
            if (!isDone)
                throw new VeltoException("WWW is not finished downloading yet");
            return ParseHeaderText(responseHeadersString);
        }
    }

    public string text
    {
        get
        {
            if (!isDone)
                throw new VeltoException("WWW is not ready downloading yet");
            byte[] body = bytes;
            return GetTextEncoding().GetString(body, 0, body.Length);
        }
    }

    public static Encoding DefaultEncoding
    {
        get { return Encoding.ASCII; }
    }

    public static string EscapeURL(string s)
    {
        return EscapeURL(s, Encoding.UTF8);
    }

    public static string EscapeURL(string s, Encoding e)
    {
        if (s == null)
            return null;
        if (s == "")
            return "";
        if (e == null)
            return null;
        return WWWTranscoder.URLEncode(s, e);
    }

    public static Dictionary<string, string> ParseHeaderText(string text)
    {
        if (text == null)
            throw new ArgumentException("text");
        var headers = new Dictionary<string, string>();
        var reader = new StringReader(text);
        string line = reader.ReadLine();
        if (line != null && line.StartsWith(StatusLinePrefix, StringComparison.Ordinal))
        {
            headers[StatusKey] = line;
            line = reader.ReadLine();
        }
        for (; line != null; line = reader.ReadLine())
        {
            int split = line.IndexOf(": ", StringComparison.Ordinal);
            if (split == -1)
                continue;
            headers[line.Substring(0, split).ToUpperInvariant()] = line.Substring(split + 2);
        }
        return headers;
    }

    public static string[] FlattenHeaders(Hashtable headers)
    {
        if (headers == null)
            return null;
        var flat = new string[headers.Count * 2];
        int index = 0;
        foreach (DictionaryEntry entry in headers)
        {
            flat[index++] = entry.Key.ToString();
            flat[index++] = entry.Value.ToString();
        }
        return flat;
    }

    public Encoding GetTextEncoding()
    {
        string contentType;
        if (!responseHeaders.TryGetValue("CONTENT-TYPE", out contentType))
            return Encoding.UTF8;
        int parameter = contentType.IndexOf("charset", StringComparison.OrdinalIgnoreCase);
        if (parameter == -1)
            return Encoding.UTF8;
        int equals = contentType.IndexOf('=', parameter);
        if (equals == -1)
            return Encoding.UTF8;
        // A later parameter goes first, so that the quotes of a quoted value are at the ends.
        string charset = contentType.Substring(equals + 1);
        int end = charset.IndexOf(';');
        if (end != -1)
            charset = charset.Substring(0, end);
        charset = charset.Trim().Trim('\'', '"').Trim();
        try
        {
            return Encoding.GetEncoding(charset);
        }
        catch (ArgumentException)
        {
            Debug.Log("Unsupported encoding: '" + charset + "'");
        }
        catch (NotSupportedException)
        {
            Debug.Log("Unsupported encoding: '" + charset + "'");
        }
        return Encoding.UTF8;
    }
}
}
