using System.Text;

namespace VeltoEngine
{
// Byte-level escaping for addresses and forms: percent escaping with "+" for a space, and the Q encoding of header
// words. An escaped text decodes back to its input.
public static class WWWTranscoder
{
    static byte[] qpHexDigits = WWW.DefaultEncoding.GetBytes("0123456789ABCDEF");
    static byte[] urlHexDigits = WWW.DefaultEncoding.GetBytes("0123456789abcdef");
    static byte urlEscape = WWW.DefaultEncoding.GetBytes("%")[0];
    static byte urlSpace = WWW.DefaultEncoding.GetBytes("+")[0];
    static byte[] urlForbidden = WWW.DefaultEncoding.GetBytes("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
    static byte qpEscape = WWW.DefaultEncoding.GetBytes("=")[0];
    static byte qpSpace = WWW.DefaultEncoding.GetBytes("_")[0];
    static byte[] qpForbidden = WWW.DefaultEncoding.GetBytes("&;=?\"'%+_#$,.:<>@[\\]^`{|}~()");

    public static string URLEncode(string toEncode, Encoding e)
    {
        byte[] encoded = Encode(e.GetBytes(toEncode), urlEscape, urlSpace, urlForbidden, false);
        return WWW.DefaultEncoding.GetString(encoded, 0, encoded.Length);
    }

    public static byte[] URLEncode(byte[] toEncode)
    {
        return Encode(toEncode, urlEscape, urlSpace, urlForbidden, false);
    }

    public static string QuotedPrintableEncode(string toEncode, Encoding e)
    {
        byte[] encoded = Encode(e.GetBytes(toEncode), qpEscape, qpSpace, qpForbidden, true);
        return WWW.DefaultEncoding.GetString(encoded, 0, encoded.Length);
    }

    public static byte[] Encode(byte[] input, byte escapeChar, byte space, byte[] forbidden, bool uppercase)
    {
        var output = new System.IO.MemoryStream(input.Length * 2);
        foreach (byte b in input)
        {
            if (b == 32)
            {
                output.WriteByte(space);
            }
            else if (b > 32 && b <= 126 && !Contains(forbidden, b))
            {
                output.WriteByte(b);
            }
            else
            {
                output.WriteByte(escapeChar);
                output.Write(ByteToHex(b, uppercase ? qpHexDigits : urlHexDigits), 0, 2);
            }
        }
        return output.ToArray();
    }

    public static byte[] ByteToHex(byte b, byte[] hexChars)
    {
        return new byte[] {hexChars[b >> 4], hexChars[b & 15]};
    }

    public static bool Contains(byte[] array, byte b)
    {
        foreach (byte entry in array)
        {
            if (entry == b)
                return true;
        }
        return false;
    }

    public static bool IsPrintableAscii(byte[] bytes)
    {
        foreach (byte b in bytes)
        {
            if (b < 32 || b > 126)
                return false;
        }
        return true;
    }

    public static bool IsPrintableAscii(string s, Encoding e)
    {
        return IsPrintableAscii(e.GetBytes(s));
    }
}
}
