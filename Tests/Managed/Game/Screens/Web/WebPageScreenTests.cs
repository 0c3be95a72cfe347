using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
// The web page screen's margins from its placeholder's screen rectangle, the tall-screen stretch, and a derived
// screen that hears the failure in place of the base's log line.
public class WebPageScreenTests : ScreenTest
{
    readonly List<GameObject> made = new List<GameObject>();

    [TearDown]
    public void TearDown()
    {
        foreach (GameObject each in made)
            if (each != null)
                Object.DestroyImmediate(each);
        made.Clear();
        foreach (WebViewObject each in Object.FindObjectsOfType(typeof(WebViewObject)))
            Object.DestroyImmediate(each.gameObject);
    }

    T Make<T>(string name) where T : Component
    {
        var holder = new GameObject(name);
        made.Add(holder);
        return holder.AddComponent<T>();
    }

    [Test]
    public void MarginsComeFromTheCentreAndScaleOfThePlaceholder()
    {
        var screen = Make<WebPageScreen>("Page");
        screen.ComputeMargins(320f, 568f, 600f, 800f, 1f, 640, 1136);
        Assert.AreEqual(new[] { 168, 168, 20, 20 },
                        new[] { screen.marginTop, screen.marginBottom, screen.marginLeft, screen.marginRight });
        // Half the pixels for each unit of the layout: the rectangle halves round its centre.
        screen.ComputeMargins(320f, 480f, 600f, 800f, 2f, 640, 960);
        Assert.AreEqual(new[] { 280, 280, 170, 170 },
                        new[] { screen.marginTop, screen.marginBottom, screen.marginLeft, screen.marginRight });
    }

    [Test]
    public void ATallScreenLengthensThePlaceholderDownwardsKeepingItsTop()
    {
        var fitter = Make<ScreenFitter>("Fitter");
        var screen = Make<WebPageScreen>("Page");
        screen.fitter = fitter;
        screen.transform.localPosition = new Vector3(0f, -56f, 0f);
        screen.transform.localScale = new Vector3(600f, 784f, 1f);
        screen.StretchForTallScreen();
        Assert.AreEqual(784f + 176f, screen.transform.localScale.y);
        Assert.AreEqual(-56f - 88f, screen.transform.localPosition.y);
        Assert.AreEqual(600f, screen.transform.localScale.x);
    }

    // The base screen writes what the page did to the debug log: its finish, and its failure with code and texts.
    [Test]
    public void TheBaseLogsThePagesFinishAndFailure()
    {
        var screen = Make<WebViewScreen>("Base");
        Play.CaptureLog();
        screen.OnPageFinished();
        screen.OnPageFailed(-1, "network", "no route");
        string failed = string.Format(WebViewScreen.FailedLine, -1, "network", "no route");
        CollectionAssert.AreEqual(new[] { WebViewScreen.FinishedLine, failed }, Play.LoggedMessages());
    }

    [Test]
    public void SetVisibleBeforeTheViewExistsDoesNothing()
    {
        var screen = Make<WebViewScreen>("Base");
        screen.SetVisible(true);
        Assert.IsNull(screen.webView);
    }

    [PlayTest(MaxFrames = 300)]
    public IEnumerator ADerivedScreenHearsTheFailureAndTheMessageCallbackIsShared()
    {
        var screen = Make<FailingPageScreen>("Failing");
        screen.url = "file:///nonexistent/velto/page.html";
        screen.CreateView();
        Assert.IsNotNull(screen.webView);
        Assert.AreEqual(WebViewScreen.ViewObjectName, screen.webView.gameObject.name);
        screen.Open(false);
        foreach (object frame in Wait.Until(() => screen.failures.Count > 0, "the page failed"))
            yield return frame;
        Assert.AreEqual(1, screen.failures.Count);
        StringAssert.StartsWith("-1|network|", screen.failures[0]);
    }

    // Opened hidden, the view draws nothing over the frame (black here) until it is shown; then its white background
    // covers the screen.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator AViewOpenedHiddenDrawsNothingUntilItIsShown()
    {
        OffscreenDevice.Open(540, 960);
        try
        {
            var black = new Texture2D(2, 2);
            for (int y = 0; y < 2; ++y)
            {
                for (int x = 0; x < 2; ++x)
                    black.SetPixel(x, y, Color.black);
            }
            black.Apply();
            GuiScript.Add(() => GUI.DrawTexture(new Rect(0, 0, 540, 960), black));
            var screen = Make<WebViewScreen>("Base");
            screen.url = "file:///nonexistent/velto/page.html";
            screen.CreateView();
            screen.Open(false);
            yield return null;
            yield return null;
            Assert.AreEqual(0, OffscreenDevice.ReadPixel(null, 270, 100).r, "hidden");
            screen.SetVisible(true);
            yield return null;
            Assert.AreEqual(255, OffscreenDevice.ReadPixel(null, 270, 100).r, "shown");
        }
        finally
        {
            OffscreenDevice.Close();
        }
    }

    // Open hands the view both scripts at once, the device one too on the handheld platform the engine reports; a
    // script in the view that asks what they set sends it back, and the base logs the page's message with its text.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator ThePageSeesBothScriptsOfOpenAndItsMessageIsLoggedWithItsText()
    {
        Assert.AreEqual(RuntimePlatform.HandheldPlayer, Application.platform);
        var screen = Make<WebViewScreen>("Base");
        screen.url = "file:///nonexistent/velto/page.html";
        screen.CreateView();
        screen.Open(true);
        Play.CaptureLog();
        screen.webView.EvaluateJS("location.href = 'velto:' + window.insideGame + '/' + window.gameVersion");
        string sent = string.Format(WebViewScreen.MessageLine, "true/1");
        foreach (object frame in Wait.Until(() => Play.LoggedMessages().Length > 0, "the page's message came"))
            yield return frame;
        // The message was sent inside the call; the missing page fails later.
        Assert.AreEqual(sent, Play.LoggedMessages()[0]);
    }

    // A page that never comes: the busy sign shown at start goes at the time limit, once; a sign shown after that
    // stays.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator APageThatNeverComesLetsTheBusySignGoAtItsTimeLimitOnce()
    {
        string root = WebServer.Start() + "/";
        try
        {
            WebServer.ServeStalled("/slow.html");
            made.Add(Game.Tests.Overlays.OverlayTests.Make<BusyOverlay>("Busy").gameObject);
            var screen = Make<WebPageScreen>("Page");
            screen.url = root + "slow.html";
            screen.loadTimeout = 0.5f;
            yield return null;
            Assert.IsTrue(BusyOverlay.IsShown(), "busy while the page loads");
            int frames = 0;
            while (BusyOverlay.IsShown() && frames < 300)
            {
                ++frames;
                yield return null;
            }
            Assert.AreEqual(0.5f, frames * Play.frameSeconds, 2.5f * Play.frameSeconds, "at the time limit");
            Assert.AreEqual(-1f, screen.loadTimer);
            BusyOverlay.Show(true);
            for (int frame = 0; frame < 60; ++frame)
                yield return null;
            Assert.IsTrue(BusyOverlay.IsShown(), "the limit ends the sign once");
            BusyOverlay.Hide(true);
        }
        finally
        {
            WebServer.Stop();
        }
    }

    // The page opens hidden behind the locked busy sign and shows once it has finished, inside the rectangle its
    // placeholder covers: here a placeholder lengthened for the tall screen, whose margins are 180 above, 204 below,
    // 220 on the left and 120 on the right of the 540 by 960 screen.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator ThePageShowsWhenItHasFinishedInsideItsPlaceholder()
    {
        string root = WebServer.Start() + "/";
        // Held by the server until the test lets it go, so that the loading state lasts as long as the test looks.
        WebServer.ServeHeld("/page.html",
                            System.Text.Encoding.UTF8.GetBytes("<html><body style='background: white'></body></html>"));
        OffscreenDevice.Open(540, 960);
        try
        {
            var eye = Make<Camera>("Main camera");
            eye.gameObject.tag = "MainCamera";
            eye.transform.position = new Vector3(0f, 0f, -10f);
            eye.orthographic = true;
            eye.orthographicSize = 480f;
            eye.clearFlags = CameraClearFlags.SolidColor;
            OffscreenDevice.SetBackgroundColor(eye, Color.black);
            made.Add(Game.Tests.Overlays.OverlayTests.Make<BusyOverlay>("Busy").gameObject);
            var fitter = Make<ScreenFitter>("Fitter");
            fitter.initialised = true;
            fitter.IsTall = true;
            var holder = new GameObject("Page");
            holder.SetActive(false);
            holder.transform.parent = fitter.transform;
            holder.transform.localPosition = new Vector3(50f, 100f, 0f);
            holder.transform.localScale = new Vector3(200f, 400f, 1f);
            var screen = holder.AddComponent<WebPageScreen>();
            screen.adjustForTallScreen = true;
            screen.url = root + "page.html";
            holder.SetActive(true);
            Assert.AreEqual(20f, screen.loadTimeout);

            yield return new WaitForEndOfFrame();
            yield return new WaitForEndOfFrame();
            BusyOverlay.Hide(false);
            Assert.IsTrue(BusyOverlay.IsShown(), "the busy sign is locked while the page loads");
            Assert.AreEqual(0, OffscreenDevice.ReadPixel(null, 320, 500).r, "hidden while it loads");
            WebServer.ReleaseHeld();

            foreach (object frame in Wait.Until(() => OffscreenDevice.ReadPixel(null, 320, 500).r == 255, "the page shown"))
                yield return frame;
            Assert.IsFalse(BusyOverlay.IsShown(), "the finished page takes the busy sign away");
            int[,] probes = { { 225, 500, 255 }, { 215, 500, 0 }, { 415, 500, 255 }, { 425, 500, 0 },
                              { 320, 775, 255 }, { 320, 785, 0 }, { 320, 209, 255 }, { 320, 199, 0 } };
            for (int i = 0; i < probes.GetLength(0); ++i)
            {
                Assert.AreEqual(probes[i, 2], OffscreenDevice.ReadPixel(null, probes[i, 0], probes[i, 1]).r,
                                "at " + probes[i, 0] + ", " + probes[i, 1]);
            }
        }
        finally
        {
            OffscreenDevice.Close();
            WebServer.Stop();
        }
    }

    // A page that fails takes the busy sign away at once and stays hidden.
    [PlayTest(MaxFrames = 300)]
    public IEnumerator AFailedPageTakesTheBusySignAwayAndStaysHidden()
    {
        made.Add(Game.Tests.Overlays.OverlayTests.Make<BusyOverlay>("Busy").gameObject);
        var screen = Make<WebPageScreen>("Page");
        screen.url = "file:///nonexistent/velto/page.html";
        screen.loadTimeout = 1000f;
        yield return null;
        Assert.IsTrue(BusyOverlay.IsShown());
        foreach (object frame in Wait.Until(() => !BusyOverlay.IsShown(), "the failure took the busy sign away"))
            yield return frame;
        Assert.AreNotEqual(-1f, screen.loadTimer, "before the time limit");
    }

    [Test]
    public void AnAddressWithoutASchemeIsAPageOfTheServer()
    {
        Assert.AreEqual(ServerConfig.BaseURL + "pages/help.html", WebViewScreen.ResolveAddress("pages/help.html"));
        Assert.AreEqual("http://127.0.0.1:1/a.html", WebViewScreen.ResolveAddress("http://127.0.0.1:1/a.html"));
        Assert.AreEqual("velto:close", WebViewScreen.ResolveAddress("velto:close"));
    }
}
}
