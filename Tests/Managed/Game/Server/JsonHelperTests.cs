using System.Collections.Generic;
using NUnit.Framework;

namespace Game.Tests.Server
{
public class JsonHelperTests
{
    public class Record
    {
        public int count = 3;
        public uint stamp;
        public double rate;
        public float volume;
        public bool flag;
        public string name = "unset";
        public MorikErrorHandleType handling;
        public int[] values;
        public List<string> words;
        public Dictionary<string, float> palette;
        public Record child;
    }

    [Test]
    public void MembersFillTheirFieldsAndEverythingElseKeepsItsValue()
    {
        var record = JsonHelper.FromJson<Record>(
            "{\"stamp\": 4294967295, \"rate\": 1.05, \"volume\": 0.25, \"flag\": true, \"handling\": 2, " +
            "\"values\": [3, 1], \"words\": [\"a\"], \"palette\": {\"red\": 0.5}, \"child\": {\"count\": 9}, " +
            "\"unknown\": {\"deep\": [1]}}");
        Assert.AreEqual(3, record.count);
        Assert.AreEqual(4294967295u, record.stamp);
        Assert.AreEqual(1.05, record.rate);
        Assert.AreEqual(0.25f, record.volume);
        Assert.IsTrue(record.flag);
        Assert.AreEqual("unset", record.name);
        Assert.AreEqual(MorikErrorHandleType.Retry, record.handling);
        CollectionAssert.AreEqual(new[] {3, 1}, record.values);
        CollectionAssert.AreEqual(new[] {"a"}, record.words);
        Assert.AreEqual(0.5f, record.palette["red"]);
        Assert.AreEqual(9, record.child.count);
        Assert.AreEqual("unset", record.child.name);

        var empty = JsonHelper.FromJson<Record>("{}");
        Assert.AreEqual(3, empty.count);
        Assert.IsNull(empty.values);
    }

    [TestCase("not json")]
    [TestCase("")]
    [TestCase("null")]
    [TestCase("[1, 2]")]
    [TestCase("{\"count\": \"three\"}")]
    [TestCase("{\"count\": 1.5}")]
    [TestCase("{\"count\": 99999999999}")]
    [TestCase("{\"stamp\": -1}")]
    [TestCase("{\"values\": {\"a\": 1}}")]
    [TestCase("{\"name\": 5}")]
    [TestCase("{\"count\": 1")]
    public void ATextThatIsNoJsonOrDoesNotFitRaisesTheMappingError(string text)
    {
        Assert.Throws<JsonMappingException>(() => JsonHelper.FromJson<Record>(text));
    }

    [Test]
    public void DeepNestingIsRefusedBeforeTheParserRuns()
    {
        string deep = new string('[', 100000) + new string(']', 100000);
        Assert.Throws<JsonMappingException>(() => JsonHelper.FromJson<Record>(deep));
        string nested = "{\"child\":" + string.Concat(System.Linq.Enumerable.Repeat("{\"child\":", 40)) + "{}" +
                        new string('}', 41);
        Assert.Throws<JsonMappingException>(() => JsonHelper.FromJson<Record>(nested));
        // Brackets inside texts do not count.
        Assert.AreEqual(new string('[', 100), JsonHelper.FromJson<Record>("{\"name\": \"" + new string('[', 100) + "\"}").name);
    }

    // What is written maps back to the same record: floats to the last bit, both truth values, map keys, lists and
    // nested records.
    [Test]
    public void AWrittenRecordMapsBackToTheSameValues()
    {
        var record = new Record { count = -7, stamp = 4294967295, rate = 0.1 + 0.2, volume = 1.0f / 3.0f, flag = true,
                                  name = "x", handling = MorikErrorHandleType.Retry, values = new[] {2, 1},
                                  words = new List<string> {"b", "a"},
                                  palette = new Dictionary<string, float> {{"red", 0.7f}, {"blue", 16777216.0f}},
                                  child = new Record { flag = false, volume = 123456.79f } };
        Record back = JsonHelper.FromJson<Record>(JsonHelper.ToJson(record));
        Assert.AreEqual(record.count, back.count);
        Assert.AreEqual(record.stamp, back.stamp);
        Assert.AreEqual(record.rate, back.rate);
        Assert.AreEqual(record.volume, back.volume);
        Assert.IsTrue(back.flag);
        Assert.IsFalse(back.child.flag);
        Assert.AreEqual(123456.79f, back.child.volume);
        Assert.AreEqual("x", back.name);
        Assert.AreEqual(MorikErrorHandleType.Retry, back.handling);
        CollectionAssert.AreEqual(record.values, back.values);
        CollectionAssert.AreEqual(record.words, back.words);
        CollectionAssert.AreEquivalent(record.palette, back.palette);
        Assert.IsNull(back.child.child);
    }

    // The outcome of an exchange is neither read from a reply nor written into the cache.
    [Test]
    public void TheOutcomeOfAReplyIsNeitherMappedNorWritten()
    {
        var reply = JsonHelper.FromJson<StaminaInfo>(
            "{\"stamina\": 2, \"success\": false, \"errorCode\": 10000, \"local\": true, \"errors\": [\"x\"]}");
        Assert.IsTrue(reply.Success);
        Assert.AreEqual(ApiErrorCode.None, reply.ErrorCode);
        Assert.IsFalse(reply.Local);
        reply.SetResult(false, "shown", ApiErrorCode.Timeout, MorikErrorHandleType.Retry, null);

        string written = JsonHelper.ToJson(reply);
        Assert.AreEqual("{\"stamina\":2,\"nextStaminaTime\":0,\"staminaMax\":0,\"errors\":[\"x\"],\"resultCode\":0}", written);
        var profile = JsonHelper.ToJson(new UserInfo { name = "A \"quoted\" name\n" });
        StringAssert.Contains("\"name\":\"A \\\"quoted\\\" name\\n\"", profile);
        StringAssert.DoesNotContain("cardIndex", profile);
        StringAssert.DoesNotContain("changed", profile);
    }
}
}
