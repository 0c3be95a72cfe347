using System.Collections.Generic;
using System.Globalization;
using System.Text;
using VeltoEngine;

// Reads the lines of a text asset, and "key = text" pairs from them.
public class UITextAssetReader
{
    static readonly byte[] kByteOrderMark = {0xEF, 0xBB, 0xBF};
    static readonly char[] kSeparator = {'='};

    readonly byte[] bytes;
    int position;

    public UITextAssetReader(byte[] source)
    {
        bytes = source ?? new byte[0];
        SkipByteOrderMark();
    }

    public UITextAssetReader(TextAsset asset)
    {
        bytes = asset != null ? asset.bytes ?? new byte[0] : new byte[0];
        SkipByteOrderMark();
    }

    void SkipByteOrderMark()
    {
        if (bytes.Length >= 3 && bytes[0] == kByteOrderMark[0] && bytes[1] == kByteOrderMark[1] &&
            bytes[2] == kByteOrderMark[2])
            position = 3;
    }

    public bool canRead
    {
        get { return position < bytes.Length; }
    }

    public static string DecodeLine(byte[] source, int start, int count)
    {
        return Encoding.UTF8.GetString(source, start, count);
    }

    public string ReadLine()
    {
        int length = bytes.Length;
        while (position < length && bytes[position] < 32)
            ++position;
        if (position >= length)
        {
            position = length;
            return null;
        }
        int end = position;
        while (end < length && bytes[end] != 13 && bytes[end] != 10)
            ++end;
        string line = DecodeLine(bytes, position, end - position);
        position = end + 1;
        return line;
    }

    // A key defined twice keeps its last text.
    public Dictionary<string, string> ReadDictionary()
    {
        var pairs = new Dictionary<string, string>();
        while (canRead)
        {
            string line = ReadLine();
            if (line == null)
                break;
            if (line.StartsWith(UIKitLiterals.kLanguageCommentPrefix, false, CultureInfo.InvariantCulture))
                continue;
            string[] parts = line.Split(kSeparator, 2, System.StringSplitOptions.RemoveEmptyEntries);
            if (parts.Length != 2)
                continue;
            string key = parts[0].Trim();
            string value = parts[1].Trim().Replace(UIKitLiterals.kLanguageLineBreakEscape, UIKitLiterals.kLineBreakText);
            if (key.Length == 0 || value.Length == 0)
                continue;
            pairs[key] = value;
        }
        return pairs;
    }
}
