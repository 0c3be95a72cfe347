using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.SocialPlatforms.GameCenter;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class GameCenterTests
{
    readonly List<string> m_Answers = new List<string>();

    [SetUp]
    public void ForgetTheAnswers()
    {
        m_Answers.Clear();
    }

    [TearDown]
    public void SignOut()
    {
        Social.UseDevice(null, null);
    }

    // After each request: the device's answers, then the frames in which the engine hands them over one by one.
    System.Action<bool> Note(string request)
    {
        return success => m_Answers.Add(request + ":" + success);
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator WithoutAPlayerSigningInFailsAndReportsAreRefusedAtOnce()
    {
        Social.UseDevice(null, null);
        GameCenterPlatform.Authenticate(null, Note("sign-in"));
        GameCenterPlatform.ReportScore(100, "easy", Note("score"));
        CollectionAssert.AreEqual(new[] { "score:False" }, m_Answers, "refused before asking the service");
        Social.DeliverAnswers();
        while (Social.queuedAnswerCount > 0)
            yield return null;

        CollectionAssert.AreEqual(new[] { "score:False", "sign-in:False" }, m_Answers);
        Assert.IsFalse(GameCenterPlatform.authenticated);
        Assert.AreEqual("", Social.userName);
        Assert.AreEqual(0, Social.reportedScoreCount);
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator ASignedInPlayersAnswersArriveOneAFrameInOrder()
    {
        Social.UseDevice("Ada", "G:7");
        GameCenterPlatform.Authenticate(null, Note("sign-in"));
        Social.DeliverAnswers();
        while (Social.queuedAnswerCount > 0)
            yield return null;
        Assert.IsTrue(GameCenterPlatform.authenticated);
        Assert.AreEqual("Ada", Social.userName);

        GameCenterPlatform.Authenticate(null, Note("again"));
        CollectionAssert.AreEqual(new[] { "sign-in:True", "again:True" }, m_Answers, "a signed-in player at once");
        m_Answers.Clear();
        // Requests of different kinds keep their own callbacks.
        GameCenterPlatform.ReportScore(100, "easy", Note("score"));
        GameCenterPlatform.ReportProgress("combo", 60, Note("progress"));
        GameCenterPlatform.ResetAllAchievements(Note("reset"));
        Social.DeliverAnswers();
        Assert.AreEqual(3, Social.queuedAnswerCount);
        yield return new WaitForEndOfFrame();
        yield return null;
        Assert.AreEqual(1, m_Answers.Count, "one answer a frame");
        Social.DeliverAnswers();
        while (Social.queuedAnswerCount > 0)
            yield return null;

        CollectionAssert.AreEqual(new[] { "score:True", "progress:True", "reset:True" }, m_Answers);
        Assert.AreEqual(1, Social.reportedScoreCount);
    }

    [PlayTest(MaxFrames = 12)]
    public IEnumerator ALowerProgressIsRefusedAndAFailedReportMayBeTriedAgain()
    {
        Social.UseDevice("Ada", "G:7");
        GameCenterPlatform.Authenticate(null, null);
        Social.DeliverAnswers();
        while (Social.queuedAnswerCount > 0)
            yield return null;

        GameCenterPlatform.ReportProgress("combo", 60, Note("sixty"));
        Social.DeliverAnswers();
        while (Social.queuedAnswerCount > 0)
            yield return null;
        GameCenterPlatform.ReportProgress("combo", 50, Note("fifty"));
        Social.DeliverAnswers();
        while (Social.queuedAnswerCount > 0)
            yield return null;
        Social.FailNext("The server is busy");
        GameCenterPlatform.ReportProgress("stars", 40, Note("failed"));
        Social.DeliverAnswers();
        while (Social.queuedAnswerCount > 0)
            yield return null;
        GameCenterPlatform.ReportProgress("stars", 40, Note("retried"));
        Social.DeliverAnswers();
        while (Social.queuedAnswerCount > 0)
            yield return null;

        CollectionAssert.AreEqual(new[] { "sixty:True", "fifty:False", "failed:False", "retried:True" }, m_Answers);
    }
}
}
