using System.Collections;
using System.Text;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;

namespace Game.Tests.Server
{
// Stamina on the server's clock: a point comes back locally when due, and the server confirms it.
public class ServerTimeTests
{
    const int Frames = 200000;
    const uint TwelveMinutes = 12 * 60;

    [SetUp]
    public void Open()
    {
        GameData.Open();
        SaveData.SetPlayerId("player");
    }

    [TearDown]
    public void Close()
    {
        GameData.Close();
    }

    static uint Now()
    {
        return (uint)GameDateTimeUtil.ToUnixTime(System.DateTime.UtcNow);
    }

    static int Requests()
    {
        return WebServer.RequestTargets().Length;
    }

    // Five lamps show the keeper's stamina; none is lit at 0, and a count past the lamps changes nothing.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator StaminaLampsLightOneLampAPoint()
    {
        var row = new GameObject("Lamps");
        row.SetActive(false);
        StaminaLamps lamps = row.AddComponent<StaminaLamps>();
        lamps.lamps = new IndicatorLamp[5];
        for (int i = 0; i < 5; i++)
        {
            lamps.lamps[i] = new IndicatorLamp();
            lamps.lamps[i].lampObject = new GameObject("Lamp" + i);
            lamps.lamps[i].lampObject.transform.parent = row.transform;
        }
        row.SetActive(true);
        ServerTime.Instance.Stamina = new StaminaInfo(3, Now() + 600);
        yield return null;
        Assert.AreEqual("11100", Lit(lamps));
        Assert.AreEqual(2, lamps.Level);
        ServerTime.Instance.Stamina = new StaminaInfo(9, Now() + 600);
        yield return null;
        Assert.AreEqual("11100", Lit(lamps), "more points than lamps");
        ServerTime.Instance.Stamina = new StaminaInfo(0, Now() + 600);
        yield return null;
        Assert.AreEqual("00000", Lit(lamps));
        Object.Destroy(row);
    }

    static string Lit(StaminaLamps lamps)
    {
        var lit = new StringBuilder();
        foreach (IndicatorLamp lamp in lamps.lamps)
            lit.Append(lamp.lampObject.activeSelf ? '1' : '0');
        return lit.ToString();
    }

    // The first failure only starts the wait; each later one doubles it up to five minutes; a success starts over.
    [Test]
    public void EachFailedConfirmationDoublesTheWaitUpToFiveMinutes()
    {
        var timer = new ServerTime.BackoffTimer();
        var intervals = new System.Collections.Generic.List<float>();
        for (int failure = 0; failure < 10; failure++)
        {
            timer.Backoff();
            intervals.Add(timer.interval);
        }
        CollectionAssert.AreEqual(new[] {2f, 4f, 8f, 16f, 32f, 64f, 128f, 256f, 300f, 300f}, intervals);
        Assert.IsTrue(timer.waiting);
        timer.Reset();
        Assert.AreEqual(2.0f, timer.interval);
        Assert.IsFalse(timer.waiting);
    }

    // A keeper already placed in the scene is the one, and no second is made.
    [Test]
    public void AKeeperPlacedInTheSceneIsTheOne()
    {
        var placed = new GameObject("Placed").AddComponent<ServerTime>();
        try
        {
            Assert.AreSame(placed, ServerTime.Instance);
            Assert.AreEqual(1, Object.FindObjectsOfType(typeof(ServerTime)).Length);
        }
        finally
        {
            Object.DestroyImmediate(placed.gameObject);
        }
    }

    // The keeper is made once, under its own name, and keeps its record through a scene load.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheKeeperIsOneObjectThatOutlivesASceneLoad()
    {
        ServerTime keeper = ServerTime.Instance;
        Assert.AreSame(keeper, ServerTime.Instance);
        Assert.AreEqual(ServerTime.ObjectName, keeper.gameObject.name);
        keeper.Stamina = new StaminaInfo(2, Now() + 600);

        foreach (object frame in Wait.LevelLoaded("LoosePanel"))
            yield return frame;

        Assert.IsTrue(keeper != null, "the keeper survives the load");
        Assert.AreSame(keeper, ServerTime.Instance);
        Assert.AreEqual(2, ServerTime.Instance.Stamina.stamina);
    }

    // With no record yet the keeper waits quietly; a full count or a recovery still ahead asks nothing.
    [PlayTest(MaxFrames = Frames)]
    public IEnumerator FullStaminaOrAFutureRecoveryAsksNothing()
    {
        VeltoEngine.Testing.Play.CaptureLog();
        ServerTime.Instance.Stamina = null;
        yield return null;
        yield return null;
        CollectionAssert.IsEmpty(VeltoEngine.Testing.Play.LoggedMessages(), "no record");
        ServerTime.Instance.Stamina = new StaminaInfo(5, Now() - 60);
        for (float start = Time.time; Time.time - start < 5.0f;)
            yield return null;
        ServerTime.Instance.Stamina = new StaminaInfo(2, Now() + 600);
        for (float start = Time.time; Time.time - start < 5.0f;)
            yield return null;
        Assert.AreEqual(0, Requests());
        Assert.AreEqual(2, ServerTime.Instance.Stamina.stamina);
    }

    [PlayTest(MaxFrames = Frames)]
    public IEnumerator ADuePointComesBackAtOnceAndIsConfirmedAfterTwoSecondsAndFailedConfirmationsAreRetried()
    {
        DatabaseAccessor.SaveUserInfo("{\"name\":\"Ann\",\"stamina\":3}");
        WebServer.ServeStatus("/api/stamina", 500, new byte[0]);
        ServerTime keeper = ServerTime.Instance;
        BusyOverlay busy = Game.Tests.Overlays.OverlayTests.Make<BusyOverlay>("Busy");
        // The next point falls due a recovery after the moment the point came back; the clock is read on both
        // sides of that frame, so however long the frame took, only a wrong time falls outside.
        uint before = Now();
        keeper.Stamina = new StaminaInfo(3, before - 1);
        yield return null;
        uint after = Now();
        float recovered = Time.time;
        Assert.AreEqual(4, keeper.Stamina.stamina);
        Assert.IsTrue(keeper.Stamina.Local);
        Assert.That(keeper.Stamina.nextStaminaTime, Is.InRange(before + TwelveMinutes, after + TwelveMinutes));
        // Read raw: mapping the cached profile would hand its stamina to the keeper as a confirmed record.
        StringAssert.Contains("\"stamina\":4", SaveDatabaseStore.Instance.GetString("cache.userInfo"),
                              "the cached profile follows");

        // Frames outrun the network, so a request is timed by when it is sent, not by when it arrives.
        while (!keeper.Busy)
            yield return null;
        Assert.AreEqual(2.0f, Time.time - recovered, 0.1f);
        Assert.IsFalse(BusyOverlay.IsShown(), "a confirmation goes on behind the screen");
        while (keeper.Busy)
            yield return null;
        Assert.AreEqual("/api/stamina?player=player&use=0", WebServer.RequestTargets()[0]);
        Assert.AreEqual(1, Requests(), "no second request while one is in flight");
        Assert.IsTrue(keeper.Timer.waiting);
        Assert.AreEqual(4, keeper.Stamina.stamina, "a failed reply leaves the local record");

        // The failed confirmation is sent again, and again later, on the doubling schedule.
        float failed = Time.time;
        while (!keeper.Busy)
            yield return null;
        Assert.AreEqual(2.0f, Time.time - failed, 0.1f);
        while (keeper.Busy)
            yield return null;
        failed = Time.time;
        GameData.Serve("api/stamina", "{\"stamina\":4,\"nextStaminaTime\":" + (Now() + 700) + "}");
        while (!keeper.Busy)
            yield return null;
        Assert.AreEqual(4.0f, Time.time - failed, 0.1f);
        while (keeper.Busy)
            yield return null;

        Assert.IsFalse(keeper.Stamina.Local, "the server's record replaced the local one");
        Assert.IsFalse(keeper.Timer.waiting);
        Assert.AreEqual(2.0f, keeper.Timer.interval);
        for (float start = Time.time; Time.time - start < 5.0f;)
            yield return null;
        Assert.AreEqual(3, Requests());

        // A success starts the count afresh: the next due point is confirmed 2 s after it, not at once.
        keeper.Stamina = new StaminaInfo(3, Now() - 1);
        float due = Time.time;
        while (!keeper.Busy)
            yield return null;
        Assert.AreEqual(2.0f, Time.time - due, 0.1f);
        while (keeper.Busy)
            yield return null;
        Object.Destroy(busy.gameObject);
    }
}
}
