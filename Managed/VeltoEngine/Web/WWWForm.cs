using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace VeltoEngine
{
// The fields of a form that a WWW posts: URL-encoded, or multipart once a field carries a file. The boundary is chosen
// anew whenever a field's bytes hold it.
public sealed class WWWForm
{
    List<byte[]> formData = new List<byte[]>();
    List<string> fieldNames = new List<string>();
    List<string> fileNames = new List<string>();
    List<string> types = new List<string>();
    byte[] boundary;
    bool containsFiles;

    const string BoundaryCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const int BoundaryLength = 40;
    static readonly System.Random s_Random = new System.Random();

    public WWWForm()
    {
        boundary = MakeBoundary();
    }

    public void AddField(string fieldName, string value)
    {
        AddField(fieldName, value, Encoding.UTF8);
    }

    public void AddField(string fieldName, string value, Encoding e)
    {
        Add(fieldName, e.GetBytes(value), null, "text/plain; charset=\"" + e.WebName + "\"");
    }

    public void AddField(string fieldName, int i)
    {
        AddField(fieldName, i.ToString(System.Globalization.CultureInfo.InvariantCulture));
    }

    public void AddBinaryData(string fieldName, byte[] contents)
    {
        AddBinaryData(fieldName, contents, null, null);
    }

    public void AddBinaryData(string fieldName, byte[] contents, string fileName, string mimeType)
    {
        containsFiles = true;
        Add(fieldName, contents, fileName ?? "file.dat", mimeType ?? "application/octet-stream");
    }

    void Add(string fieldName, byte[] bytes, string fileName, string type)
    {
        fieldNames.Add(fieldName);
        formData.Add(bytes);
        fileNames.Add(fileName);
        types.Add(type);
        while (Holds(bytes, boundary))
            boundary = MakeBoundary();
    }

    static byte[] MakeBoundary()
    {
        var bytes = new byte[BoundaryLength];
        lock (s_Random)
        {
            for (int i = 0; i < bytes.Length; ++i)
                bytes[i] = (byte)BoundaryCharacters[s_Random.Next(BoundaryCharacters.Length)];
        }
        return bytes;
    }

    static bool Holds(byte[] bytes, byte[] part)
    {
        for (int start = 0; start + part.Length <= bytes.Length; ++start)
        {
            int matched = 0;
            while (matched < part.Length && bytes[start + matched] == part[matched])
                ++matched;
            if (matched == part.Length)
                return true;
        }
        return false;
    }

    public Hashtable headers
    {
        get
        {
            var result = new Hashtable();
            if (containsFiles)
                result["Content-Type"] = "multipart/form-data; boundary=\"" + Encoding.UTF8.GetString(boundary) + "\"";
            else
                result["Content-Type"] = "application/x-www-form-urlencoded";
            return result;
        }
    }

    public byte[] data
    {
        get
        {
            using (var body = new MemoryStream(1024))
            {
                if (containsFiles)
                    WriteMultipart(body);
                else
                    WriteUrlEncoded(body);
                return body.ToArray();
            }
        }
    }

    static void Write(MemoryStream body, byte[] bytes)
    {
        body.Write(bytes, 0, bytes.Length);
    }

    static byte[] Ascii(string text)
    {
        return WWW.DefaultEncoding.GetBytes(text);
    }

    // A name as it may stand between the quotes of a header parameter.
    static string HeaderForm(string name)
    {
        if (WWWTranscoder.IsPrintableAscii(name, Encoding.UTF8) && name.IndexOf("=?", StringComparison.Ordinal) == -1)
            return name.Replace("\"", "%22");
        return "=?" + Encoding.UTF8.WebName + "?Q?" + WWWTranscoder.QuotedPrintableEncode(name, Encoding.UTF8) + "?=";
    }

    void WriteMultipart(MemoryStream body)
    {
        byte[] dashes = Ascii("--");
        byte[] lineBreak = Ascii("\r\n");
        byte[] contentType = Ascii("Content-Type: ");
        byte[] disposition = Ascii("Content-Disposition: form-data; name=\"");
        byte[] quote = Ascii("\"");
        byte[] fileName = Ascii("; filename=\"");
        for (int i = 0; i < formData.Count; ++i)
        {
            Write(body, lineBreak);
            Write(body, dashes);
            Write(body, boundary);
            Write(body, lineBreak);
            Write(body, contentType);
            Write(body, Encoding.UTF8.GetBytes(types[i]));
            Write(body, lineBreak);
            Write(body, disposition);
            Write(body, Encoding.UTF8.GetBytes(HeaderForm(fieldNames[i])));
            Write(body, quote);
            if (fileNames[i] != null)
            {
                Write(body, fileName);
                Write(body, Encoding.UTF8.GetBytes(HeaderForm(fileNames[i])));
                Write(body, quote);
            }
            Write(body, lineBreak);
            Write(body, lineBreak);
            Write(body, formData[i]);
        }
        Write(body, lineBreak);
        Write(body, dashes);
        Write(body, boundary);
        Write(body, dashes);
        Write(body, lineBreak);
    }

    void WriteUrlEncoded(MemoryStream body)
    {
        for (int i = 0; i < formData.Count; ++i)
        {
            if (i > 0)
                Write(body, Ascii("&"));
            Write(body, WWWTranscoder.URLEncode(Encoding.UTF8.GetBytes(fieldNames[i])));
            Write(body, Ascii("="));
            Write(body, WWWTranscoder.URLEncode(formData[i]));
        }
    }
}
}
