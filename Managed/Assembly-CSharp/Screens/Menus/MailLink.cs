using System.Text;
using VeltoEngine;

// Hands a mail to the platform's mail composer as a mail link.
public static class MailLink
{
    const string kUnreservedMarks = "_~!'()*-.";
    const string kHexDigits = "0123456789ABCDEF";

    public static void Open(string address, string subject, string body)
    {
        Application.OpenURL(Build(address, subject, body));
    }

    public static string Build(string address, string subject, string body)
    {
        string kept = MenuTexts.MailBodyKeptSequence;
        string escapedBody = Escape(body).Replace(Escape(kept), kept);
        return string.Format(MenuTexts.MailLinkPattern, address, Escape(subject), escapedBody);
    }

    // The text's UTF-8 bytes; ASCII letters, digits and the unreserved marks stay, every other byte is "%XX".
    public static string Escape(string text)
    {
        if (string.IsNullOrEmpty(text))
            return string.Empty;
        var escaped = new StringBuilder();
        foreach (byte each in Encoding.UTF8.GetBytes(text))
        {
            char c = (char)each;
            bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         kUnreservedMarks.IndexOf(c) >= 0;
            if (plain)
            {
                escaped.Append(c);
                continue;
            }
            escaped.Append('%');
            escaped.Append(kHexDigits[each >> 4]);
            escaped.Append(kHexDigits[each & 0xF]);
        }
        return escaped.ToString();
    }
}
