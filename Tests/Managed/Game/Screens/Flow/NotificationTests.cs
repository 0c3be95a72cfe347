using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
// A device whose token comes after a given number of polls, or whose registration fails when asked.
public class ScriptedBackend : NotificationBackend
{
    public int pollsBeforeToken = -1;
    public string error;
    public int polls;
    public int clears;

    public ScriptedBackend()
    {
        isSupported = true;
    }

    public override bool TryGetToken()
    {
        ++polls;
        if (pollsBeforeToken < 0 || polls <= pollsBeforeToken)
            return false;
        Token = "0AFF";
        return true;
    }

    public override string RegistrationError()
    {
        return error;
    }

    public override void Clear()
    {
        ++clears;
    }
}

// Hears what the notification manager tells the start-up screen.
public class TokenReceiver : MonoBehaviour
{
    public List<string> heard = new List<string>();

    void OnDeviceToken(string token) { heard.Add("token " + token); }
    void OnDeviceTokenFailed(string text) { heard.Add("failed " + text); }
}

// The device token: asked for once, polled each frame, reported once, or reported failed.
public class NotificationTests : ScreenTest
{
    NotificationManager manager;
    TokenReceiver receiver;

    [SetUp]
    public void SetUp()
    {
        manager = new GameObject("Notifications").AddComponent<NotificationManager>();
        receiver = new GameObject("Startup").AddComponent<TokenReceiver>();
        manager.target = receiver.gameObject;
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(manager.gameObject);
        Object.DestroyImmediate(receiver.gameObject);
    }

    [Test]
    public void TokenBytesBecomeUpperCaseHexadecimal()
    {
        Assert.AreEqual("0AFF", IOSNotificationBackend.HexText(new byte[] { 0x0A, 0xFF }));
        Assert.AreEqual("", IOSNotificationBackend.HexText(new byte[0]));
    }

    [Test]
    public void ADeviceWithoutAPushServiceNeverReports()
    {
        manager.backend = new NotificationBackend();
        manager.StartRegistration();
        Assert.IsFalse(manager.IsWaiting());
        for (int i = 0; i < 3; ++i)
            manager.PollToken();
        CollectionAssert.IsEmpty(receiver.heard);
    }

    [Test]
    public void AFailedRegistrationIsReportedAtOnceAndOnlyOnce()
    {
        var backend = new ScriptedBackend { error = "no push service" };
        manager.backend = backend;
        manager.StartRegistration();
        manager.PollToken();
        manager.PollToken();
        CollectionAssert.AreEqual(new[] { "failed no push service" }, receiver.heard);
        Assert.IsFalse(manager.IsWaiting());
        Assert.IsFalse(manager.HasToken());
    }

    // Messages to the manager's own object arrive at once; the time limit runs on game time.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator ALateTokenComesOnceAfterTwoTimeOuts()
    {
        var backend = new ScriptedBackend();
        manager.backend = backend;
        manager.timeoutSeconds = 0.25f;
        manager.StartRegistration();
        // Each report comes a whole time limit after the last, not sooner and not later.
        var reportedAt = new List<float> { Time.time };
        for (int frame = 0; frame < 300 && receiver.heard.Count < 2; ++frame)
        {
            int before = receiver.heard.Count;
            manager.PollToken();
            if (receiver.heard.Count > before)
                reportedAt.Add(Time.time);
            yield return null;
        }
        Assert.AreEqual(3, reportedAt.Count);
        for (int i = 1; i < reportedAt.Count; ++i)
            Assert.AreEqual(manager.timeoutSeconds, reportedAt[i] - reportedAt[i - 1], Play.frameSeconds + 1e-4f,
                            "report " + i);
        backend.pollsBeforeToken = backend.polls;
        for (int i = 0; i < 5; ++i)
        {
            manager.PollToken();
            yield return null;
        }
        CollectionAssert.AreEqual(new[] { "failed ", "failed ", "token 0AFF" }, receiver.heard);
        Assert.IsTrue(manager.HasToken());
        Assert.IsFalse(manager.IsWaiting());
    }

    [Test]
    public void SwitchingNotificationsOffClearsTheBadge()
    {
        var backend = new ScriptedBackend();
        manager.backend = backend;
        manager.SetNotificationsEnabled(true);
        Assert.AreEqual(0, backend.clears);
        manager.SetNotificationsEnabled(false);
        Assert.AreEqual(1, backend.clears);
    }

    // The title asks the manager it finds; a device that refuses the registration lets the title go on at once.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator TheTitleHearsAFailedRegistrationAtOnce()
    {
        Server.GameData.Open();
        Object.DestroyImmediate(receiver.gameObject);
        var backend = new ScriptedBackend { error = "no push service" };
        manager.backend = backend;
        var title = new GameObject("Title").AddComponent<StartupScreen>();
        receiver = new GameObject("Unused").AddComponent<TokenReceiver>();
        try
        {
            yield return null;
            yield return null;
            Assert.AreSame(manager, title.notifications);
            Assert.AreSame(title.gameObject, manager.target);
            Assert.AreEqual(1, backend.clears, "the badge is cleared as the title starts");
            Assert.IsTrue(title.tokenFailed);
        }
        finally
        {
            Object.DestroyImmediate(title.gameObject);
            foreach (GameSoundManager each in Object.FindObjectsOfType(typeof(GameSoundManager)))
                Object.DestroyImmediate(each.gameObject);
            Server.GameData.Close();
        }
    }
}
}
