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
        // A scene load has taken the receiver.
        Object.DestroyImmediate(manager.gameObject);
        if (receiver != null)
            Object.DestroyImmediate(receiver.gameObject);
    }

    [Test]
    public void TokenBytesBecomeUpperCaseHexadecimal()
    {
        Assert.AreEqual("0AFF", IOSNotificationBackend.HexText(new byte[] { 0x0A, 0xFF }));
        Assert.AreEqual("", IOSNotificationBackend.HexText(new byte[0]));
    }

    // The device's own backend: a registration forgets the token from before it, no token yet is no report, and the
    // token comes as upper-case hexadecimal; clearing empties the received notifications and resets the badge.
    [Test]
    public void TheDeviceBackendReportsItsTokenAndClearsTheBadge()
    {
        Assert.IsInstanceOf<IOSNotificationBackend>(manager.backend);
        Assert.IsTrue(manager.backend.Supported);
        Assert.AreEqual(10f, manager.timeoutSeconds);
        Notifications.UseDevice(true);
        try
        {
            Notifications.Arrive(Notifications.DeviceToken, new byte[] { 0x01 });
            manager.StartRegistration();
            Assert.IsTrue(manager.IsWaiting());
            manager.PollToken();
            CollectionAssert.IsEmpty(receiver.heard, "no token since the registration");
            Notifications.Arrive(Notifications.DeviceToken, new byte[] { 0x0A, 0xFF });
            manager.PollToken();
            CollectionAssert.AreEqual(new[] { "token 0AFF" }, receiver.heard);
            Assert.AreEqual("0AFF", manager.backend.Token);
            Assert.IsFalse(manager.IsWaiting());

            var shown = new LocalNotification();
            shown.applicationIconBadgeNumber = 9;
            NotificationServices.PresentLocalNotificationNow(shown);
            Notifications.Arrive(Notifications.Remote, "A new song");
            Assert.AreEqual(9, Notifications.badgeNumber);
            manager.ClearNotifications();
            Assert.AreEqual(0, Notifications.badgeNumber);
            Assert.AreEqual(0, Notifications.remoteCount);
        }
        finally
        {
            NotificationServices.ClearRemoteNotifications();
            Notifications.UseDevice(false);
        }
    }

    // One manager lives across scene loads and is the one asked for, found or not; a second one made beside it goes.
    [PlayTest(MaxFrames = 40)]
    public IEnumerator OneManagerOutlivesASceneLoadAndASecondGoes()
    {
        var second = new GameObject("Second").AddComponent<NotificationManager>();
        yield return null;
        Assert.IsTrue(second == null, "the second one destroys itself");
        manager.gameObject.SetActive(false);
        Assert.AreSame(manager, NotificationManager.Instance, "the registered one, though it cannot be found");
        manager.gameObject.SetActive(true);
        foreach (object frame in Wait.LevelLoaded("LoosePanel"))
            yield return frame;
        Assert.IsTrue(manager != null, "it survives the load");
        Assert.AreSame(manager, NotificationManager.Instance);
    }

    // Once the token is in, polling asks nothing more, even after a new registration.
    [Test]
    public void AReceivedTokenEndsThePolling()
    {
        var backend = new ScriptedBackend { pollsBeforeToken = 0 };
        manager.backend = backend;
        manager.OnTokenReceived("0AFF");
        Assert.AreEqual("0AFF", backend.Token, "the backend keeps the token");
        manager.StartRegistration();
        manager.PollToken();
        Assert.AreEqual(0, backend.polls);
        CollectionAssert.AreEqual(new[] { "token 0AFF" }, receiver.heard);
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
        // The wait is timed from the registration, not from the start of the clock.
        for (int frame = 0; frame < 20; ++frame)
            yield return null;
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
