using System.Collections;
using System.Text;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
// Escaping, header parsing and form bodies, which need no server.
public class WWWTranscoderTests
{
    [TestCase("a b", ExpectedResult = "a+b")]
    [TestCase("", ExpectedResult = "")]
    [TestCase(null, ExpectedResult = null)]
    [TestCase("\u00e9", ExpectedResult = "%c3%a9")]
    [TestCase("50%+tax&id=7?", ExpectedResult = "50%25%2btax%26id%3d7%3f")]
    [TestCase("tab\there~ok-_.*()", ExpectedResult = "tab%09here~ok-_.*()")]
    [TestCase("dir/name:1;2@x#y", ExpectedResult = "dir%2fname%3a1%3b2%40x%23y")]
    public string EscapeURL(string text)
    {
        return WWW.EscapeURL(text);
    }

    [Test]
    public void EscapeURLWritesTheBytesOfTheGivenEncodingAndWithoutOneGivesNull()
    {
        Assert.AreEqual("caf%e9", WWW.EscapeURL("caf\u00e9", Encoding.GetEncoding("iso-8859-1")));
        Assert.IsNull(WWW.EscapeURL("a", null));
    }

    // A multipart field name that is not printable ASCII, or that could be read as an encoded word, is written as one.
    [TestCase("ann", ExpectedResult = "ann")]
    [TestCase("a\u007fb", ExpectedResult = "=?utf-8?Q?a=7Fb?=")]
    [TestCase("a\tb", ExpectedResult = "=?utf-8?Q?a=09b?=")]
    [TestCase("x=?y", ExpectedResult = "=?utf-8?Q?x=3D=3Fy?=")]
    public string AMultipartFieldNameIsPlainOrAnEncodedWord(string name)
    {
        var form = new WWWForm();
        form.AddBinaryData(name, new byte[] {1});
        string body = Encoding.GetEncoding("iso-8859-1").GetString(form.data);
        const string lead = "Content-Disposition: form-data; name=\"";
        int start = body.IndexOf(lead) + lead.Length;
        return body.Substring(start, body.IndexOf('"', start) - start);
    }

    [Test]
    public void AHeaderWordIsQEncoded()
    {
        Assert.AreEqual("caf=C3=A9_=3D=3F=5F", WWWTranscoder.QuotedPrintableEncode("caf\u00e9 =?_", Encoding.UTF8));
    }

    [Test]
    public void HeaderTextKeepsTheStatusLineAndUpperCasesNames()
    {
        var headers = WWW.ParseHeaderText("HTTP/1.1 200 OK\nContent-Type: text/plain\nX-A: 1\nbroken\nX-B:2\nx-a: 3\n");

        Assert.AreEqual("HTTP/1.1 200 OK", headers["STATUS"]);
        Assert.AreEqual("text/plain", headers["CONTENT-TYPE"]);
        Assert.AreEqual("3", headers["X-A"]);
        Assert.AreEqual(3, headers.Count);
        Assert.Throws<System.ArgumentException>(() => WWW.ParseHeaderText(null));
    }

    [Test]
    public void HeadersFlattenToPairs()
    {
        var table = new Hashtable();
        table["X-Player"] = 17;
        CollectionAssert.AreEqual(new[] {"X-Player", "17"}, WWW.FlattenHeaders(table));
        Assert.IsNull(WWW.FlattenHeaders(null));
    }

    [Test]
    public void AnEmptyFormIsAnEmptyEncodedBody()
    {
        var form = new WWWForm();
        Assert.AreEqual(0, form.data.Length);
        Assert.AreEqual("application/x-www-form-urlencoded", form.headers["Content-Type"]);
    }
}
}
