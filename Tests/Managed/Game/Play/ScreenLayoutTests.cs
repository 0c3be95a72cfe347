using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// How a scene presents itself on the test screen of 540 x 960 (a portrait screen narrower than 2:3, just under 9:16):
// the screen fitter's virtual height, the letterboxes, and the fades.
public class ScreenLayoutTests
{
    [TearDown]
    public void TearDown()
    {
        ServerConfig.ForceTallLayout = false;
    }

    [Test]
    public void TheFitterPicksTheTallHeightAndRaisesItToKeepTheWidth()
    {
        Device.UseScreen();
        var rootObject = new GameObject("Root");
        UIScreenRoot root = rootObject.AddComponent<UIScreenRoot>();
        root.legacyFollow = true;
        ScreenFitter fitter = rootObject.AddComponent<ScreenFitter>();
        fitter.IsTall = false;
        Assert.IsTrue(fitter.IsTall, "0.5625 is at most 0.5635; the lazy set-up overrides the write");
        fitter.ApplyRootHeight();
        Assert.AreEqual(1137, root.fixedHeight, "1136 raised by 960 * 640 / (540 * 1136), truncated");
        Assert.IsFalse(root.legacyFollow);
        Assert.AreEqual(1, root.minHeight);
        Assert.AreEqual(int.MaxValue, root.maxHeight);

        fitter.normalHeight = 900;
        fitter.isTall = false;
        fitter.ApplyRootHeight();
        Assert.AreEqual(1137, root.fixedHeight, "960 * 640 / (540 * 900) raises 900 to 1137 too");
        fitter.referenceWidth = 0;
        root.fixedHeight = 5;
        fitter.ApplyRootHeight();
        Assert.AreEqual(5, root.fixedHeight, "no reference width, no writes");
        Object.DestroyImmediate(rootObject);
    }

    // The test screen's aspect is 540 / 960 = 0.5625: a screen exactly at the limit is tall, one past it is not.
    [Test]
    public void AScreenAtTheAspectLimitIsTall()
    {
        Device.UseScreen();
        foreach (var limit in new[] { new { aspect = 0.5625f, tall = true }, new { aspect = 0.56f, tall = false } })
        {
            var fitterObject = new GameObject("Fitter");
            try
            {
                ScreenFitter fitter = fitterObject.AddComponent<ScreenFitter>();
                fitter.tallAspectLimit = limit.aspect;
                Assert.AreEqual(limit.tall, fitter.IsTall, "limit " + limit.aspect);
            }
            finally
            {
                Object.DestroyImmediate(fitterObject);
            }
        }
    }

    [Test]
    public void TheForcedLayoutIsTallWhateverTheScreen()
    {
        var fitterObject = new GameObject("Fitter");
        ServerConfig.ForceTallLayout = true;
        Assert.IsTrue(fitterObject.AddComponent<ScreenFitter>().IsTall);
        fitterObject.AddComponent<UIScreenRoot>();
        Object.DestroyImmediate(fitterObject);

        // A 3:4 screen is not tall by its shape; the flag makes it so, and the root gets the tall height.
        Device.UseScreenOf(768, 1024, 1);
        try
        {
            var rootObject = new GameObject("Root");
            UIScreenRoot root = rootObject.AddComponent<UIScreenRoot>();
            ScreenFitter fitter = rootObject.AddComponent<ScreenFitter>();
            Assert.IsTrue(fitter.IsTall, "768 x 1024 with the flag");
            fitter.ApplyRootHeight();
            Assert.AreEqual(1136, root.fixedHeight);
            Object.DestroyImmediate(rootObject);
        }
        finally
        {
            Device.UseScreenOf(540, 960, 1);
        }
    }

    // The worked screens, each with the fitter's defaults: screens just either side of the aspect limit, within a
    // hundred-thousandth of it, a normal screen the width already fits, and a tall one raised past 1136.
    [Test]
    public void EachScreenGetsItsLayoutAndVirtualHeight()
    {
        var cases = new[] {
            new { width = 640, height = 960, tall = false, virtualHeight = 960 },
            new { width = 640, height = 1136, tall = true, virtualHeight = 1136 },
            new { width = 768, height = 1024, tall = false, virtualHeight = 960 },
            new { width = 600, height = 1100, tall = true, virtualHeight = 1173 },
            new { width = 71, height = 126, tall = true, virtualHeight = 1136 },
            new { width = 315, height = 559, tall = false, virtualHeight = 1135 },
        };
        try
        {
            foreach (var each in cases)
            {
                Device.UseScreenOf(each.width, each.height, 1);
                var rootObject = new GameObject("Root");
                UIScreenRoot root = rootObject.AddComponent<UIScreenRoot>();
                root.minHeight = 0;
                ScreenFitter fitter = rootObject.AddComponent<ScreenFitter>();
                string what = each.width + " x " + each.height;
                Assert.AreEqual(each.tall, fitter.IsTall, what);
                fitter.ApplyRootHeight();
                Assert.AreEqual(each.virtualHeight, root.fixedHeight, what);
                Assert.AreEqual(0, root.minHeight, what + ": a minimum below 1 stays");
                Object.DestroyImmediate(rootObject);
            }
        }
        finally
        {
            Device.UseScreenOf(540, 960, 1);
        }
    }

    // The fitter decides once, and says so in the log: a later screen does not change the answer, a write does; with
    // no virtual height, or no root beside it, it writes nothing.
    [Test]
    public void TheFitterDecidesOnceAndWritesOnlyWhatItCan()
    {
        Device.UseScreen();
        var rootObject = new GameObject("Root");
        UIScreenRoot root = rootObject.AddComponent<UIScreenRoot>();
        ScreenFitter fitter = rootObject.AddComponent<ScreenFitter>();
        var bare = new GameObject("Bare").AddComponent<ScreenFitter>();
        try
        {
            VeltoEngine.Testing.Play.CaptureLog();
            Assert.IsTrue(fitter.IsTall);
            string[] lines = VeltoEngine.Testing.Play.LoggedMessages();
            Assert.AreEqual(1, lines.Length);
            StringAssert.Contains("540", lines[0]);
            StringAssert.Contains("960", lines[0]);
            StringAssert.Contains(((float)(540.0 / 960)).ToString(), lines[0]);
            Device.UseScreenOf(768, 1024, 1);
            Assert.IsTrue(fitter.IsTall, "decided on the first screen");
            fitter.IsTall = false;
            Assert.IsFalse(fitter.IsTall, "the write holds once initialised");
            Device.UseScreen();
            fitter.referenceWidth = 700;
            fitter.ApplyRootHeight();
            Assert.AreEqual(1244, root.fixedHeight, "960 raised by 960 * 700 / (540 * 960), truncated");

            fitter.normalHeight = 0;
            root.fixedHeight = 5;
            fitter.ApplyRootHeight();
            Assert.AreEqual(5, root.fixedHeight, "no virtual height, no writes");
            bare.ApplyRootHeight();
            Assert.IsNull(bare.uiRoot);
        }
        finally
        {
            Device.UseScreenOf(540, 960, 1);
            Object.DestroyImmediate(rootObject);
            Object.DestroyImmediate(bare.gameObject);
        }
    }

    // On the tall test screen, and on the same screen judged normal by a lower limit, each placement takes its values
    // of that kind of screen.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator PlacementsFollowTheFitter()
    {
        Device.UseScreen();
        foreach (bool tall in new[] { true, false })
        {
            var fitterObject = new GameObject("Fitter");
            UIScreenRoot root = fitterObject.AddComponent<UIScreenRoot>();
            fitterObject.AddComponent<ScreenFitter>().tallAspectLimit = tall ? 0.5635f : 0.5f;
            var offset = new GameObject("Offset").AddComponent<TallScreenOffset>();
            offset.transform.localPosition = new Vector3(3f, 1f, 2f);
            offset.normalY = 10;
            offset.tallY = 40;
            var shift = new GameObject("Shift").AddComponent<TallScreenShift>();
            shift.transform.localPosition = new Vector3(0f, 100f, 0f);
            shift.tallOffset = -30;
            shift.normalOffset = 5;
            var placement = new GameObject("Placement").AddComponent<TallScreenPlacement>();
            placement.transform.localPosition = new Vector3(4f, 0f, 6f);
            placement.transform.localScale = new Vector3(2f, 1f, 5f);
            placement.tallY = 7;
            placement.tallScaleY = 3;
            placement.normalY = -8;
            placement.normalScaleY = 4;
            yield return null;
            string kind = tall ? "tall" : "normal";
            Assert.AreEqual(new Vector3(3f, tall ? 40f : 10f, 2f), offset.transform.localPosition, kind);
            Assert.AreEqual(new Vector3(0f, tall ? 70f : 105f, 0f), shift.transform.localPosition, kind);
            Assert.AreEqual(new Vector3(4f, tall ? 7f : -8f, 6f), placement.transform.localPosition, kind);
            Assert.AreEqual(new Vector3(2f, tall ? 3f : 4f, 5f), placement.transform.localScale, kind);
            Assert.AreSame(root, shift.uiRoot, kind);
            // The fitter's frame gave the root its height: either way raised to 960 * 640 / 540, truncated.
            Assert.AreEqual(1137, root.fixedHeight, kind);
            foreach (Component each in new Component[] { fitterObject.transform, offset, shift, placement })
                Object.DestroyImmediate(each.gameObject);
        }
    }

    [Test]
    public void ANarrowScreenGetsBarsAboveAndBelow()
    {
        Device.UseScreen();
        var plain = new GameObject("Ui").AddComponent<Camera>();
        var main = new GameObject("Main").AddComponent<Camera>();
        main.orthographic = true;
        var perspective = new GameObject("Perspective").AddComponent<Camera>();
        perspective.orthographicSize = 7f;
        perspective.rect = new Rect(0f, 0f, 0.5f, 1f);
        var fitters = new CameraLetterbox[] { plain.gameObject.AddComponent<CameraLetterbox>(),
                                              main.gameObject.AddComponent<MainCameraLetterbox>(),
                                              perspective.gameObject.AddComponent<MainCameraLetterbox>() };
        foreach (CameraLetterbox fitter in fitters)
        {
            fitter.Fit();
            Assert.AreEqual(0.84375f, fitter.scale, 1e-5, "0.5625 / 0.6667");
            Rect rect = fitter.GetComponent<Camera>().rect;
            Assert.AreEqual(0f, rect.x);
            Assert.AreEqual(0.078125f, rect.y, 1e-5);
            // The camera's own width is kept, scaled by the letterbox's.
            Assert.AreEqual(fitter == fitters[2] ? 0.5f : 1f, rect.width);
            Assert.AreEqual(0.84375f, rect.height, 1e-5);
            Assert.IsFalse(fitter.IsLandscape());
        }
        Assert.AreEqual(84.375f, main.orthographicSize, 1e-3);
        Assert.AreEqual(7f, perspective.orthographicSize, "a perspective camera keeps its size");
        Object.DestroyImmediate(plain.gameObject);
        Object.DestroyImmediate(main.gameObject);
        Object.DestroyImmediate(perspective.gameObject);
    }

    // In landscape the first fitter's camera takes the lower half and the main one, on a 960 x 640 reference, the
    // upper half; the main one's bars above and below keep it in that half and size an orthographic camera.
    [Test]
    public void InLandscapeTheFittersShareTheScreen()
    {
        var cases = new[] {
            new { width = 960, height = 540, orientation = 3, plain = new Rect(0.3125f, 0f, 0.375f, 0.5f),
                  main = new Rect(0.078125f, 0.5f, 0.84375f, 0.5f), size = 7f },
            new { width = 1024, height = 768, orientation = 4, plain = new Rect(0.25f, 0f, 0.5f, 0.5f),
                  main = new Rect(0f, 0.5f, 1f, 0.4444444f), size = 44.44444f },
        };
        try
        {
            foreach (var each in cases)
            {
                Device.UseScreenOf(each.width, each.height, each.orientation);
                var plain = new GameObject("Ui").AddComponent<Camera>();
                var main = new GameObject("Main").AddComponent<Camera>();
                main.orthographic = true;
                main.orthographicSize = 7f;
                plain.gameObject.AddComponent<CameraLetterbox>().Fit();
                MainCameraLetterbox mainFitter = main.gameObject.AddComponent<MainCameraLetterbox>();
                mainFitter.Fit();
                string what = each.width + " x " + each.height;
                Assert.AreEqual(640f, mainFitter.referenceHeight, what);
                Assert.AreEqual(960f, mainFitter.referenceWidth, what);
                foreach (var camera in new[] { new { rect = plain.rect, expected = each.plain },
                                               new { rect = main.rect, expected = each.main } })
                {
                    Assert.AreEqual(camera.expected.x, camera.rect.x, 1e-5, what);
                    Assert.AreEqual(camera.expected.y, camera.rect.y, 1e-5, what);
                    Assert.AreEqual(camera.expected.width, camera.rect.width, 1e-5, what);
                    Assert.AreEqual(camera.expected.height, camera.rect.height, 1e-5, what);
                }
                Assert.AreEqual(each.size, main.orthographicSize, 1e-3, what);
                Object.DestroyImmediate(plain.gameObject);
                Object.DestroyImmediate(main.gameObject);
            }
        }
        finally
        {
            Device.UseScreenOf(540, 960, 1);
        }
    }

    // A wider screen than the reference gets bars beside, one of the reference's shape none; either landscape side
    // is landscape, and an orientation that is neither counts as portrait.
    [Test]
    public void AWideScreenGetsBarsBesideAndOneOfTheReferenceShapeNone()
    {
        var made = new System.Collections.Generic.List<GameObject>();
        try
        {
            var cases = new[] {
                new { width = 768, height = 1024, rect = new Rect(0.0555556f, 0f, 0.8888889f, 1f) },
                new { width = 640, height = 960, rect = new Rect(0f, 0f, 1f, 1f) },
            };
            foreach (var each in cases)
            {
                Device.UseScreenOf(each.width, each.height, 1);
                var plain = new GameObject("Ui").AddComponent<Camera>();
                var main = new GameObject("Main").AddComponent<Camera>();
                made.Add(plain.gameObject);
                made.Add(main.gameObject);
                var fitters = new CameraLetterbox[] { plain.gameObject.AddComponent<CameraLetterbox>(),
                                                      main.gameObject.AddComponent<MainCameraLetterbox>() };
                foreach (CameraLetterbox fitter in fitters)
                {
                    fitter.Fit();
                    Rect rect = fitter.GetComponent<Camera>().rect;
                    string what = each.width + " x " + each.height;
                    Assert.AreEqual(each.rect.x, rect.x, 1e-5, what);
                    Assert.AreEqual(each.rect.y, rect.y, 1e-5, what);
                    Assert.AreEqual(each.rect.width, rect.width, 1e-5, what);
                    Assert.AreEqual(each.rect.height, rect.height, 1e-5, what);
                    Assert.IsFalse(fitter.IsLandscape(), what);
                }
            }
            // On a screen of the reference's shape a camera keeps its own rectangle, whatever it is.
            Camera framed = made[made.Count - 1].GetComponent<Camera>();
            framed.rect = new Rect(0.1f, 0.2f, 0.5f, 0.6f);
            framed.GetComponent<CameraLetterbox>().Fit();
            Assert.AreEqual(new Rect(0.1f, 0.2f, 0.5f, 0.6f), framed.rect, "the reference's shape");

            CameraLetterbox probe = made[0].GetComponent<CameraLetterbox>();
            var orientations = new[] {
                new { orientation = 3, landscape = true }, new { orientation = 4, landscape = true },
                new { orientation = 1, landscape = false }, new { orientation = 2, landscape = false },
                new { orientation = 5, landscape = false },
            };
            Play.CaptureLog();
            foreach (var each in orientations)
            {
                Device.UseScreenOf(960, 540, each.orientation);
                int logged = Play.LoggedMessages().Length;
                Assert.AreEqual(each.landscape, probe.IsLandscape(), "orientation " + each.orientation);
                Assert.AreEqual(each.orientation == 5 ? 1 : 0, Play.LoggedMessages().Length - logged,
                                "an error only for an orientation that is neither: " + each.orientation);
            }
        }
        finally
        {
            Device.UseScreenOf(540, 960, 1);
            foreach (GameObject each in made)
                Object.DestroyImmediate(each);
        }
    }

    [PlayTest(MaxFrames = 120)]
    public IEnumerator AFadeWithNoNextSceneEndsOpaqueAndStays()
    {
        GuiScript.Add(null);
        var hidden = new GameObject("Menu");
        var button = new GameObject("Button");
        button.transform.parent = hidden.transform;
        BoxCollider collider = button.AddComponent<BoxCollider>();
        BoxCollider own = hidden.AddComponent<BoxCollider>();
        var inner = new GameObject("Inner");
        inner.transform.parent = button.transform;
        BoxCollider deeper = inner.AddComponent<BoxCollider>();
        var fader = new GameObject(ScreenFader.ObjectName).AddComponent<ScreenFader>();
        fader.hideOnFinish = hidden;
        yield return null;
        yield return null;
        Assert.IsNull(fader.overlay, "nothing before the fade");
        Assert.AreEqual(0f, fader.alpha, "no fading before the fade");
        Assert.IsFalse(fader.finished);
        fader.StartFade();
        Assert.IsFalse(collider.enabled, "taps cannot reach the scene while it fades");
        Assert.IsFalse(deeper.enabled, "however deep");
        Assert.IsTrue(own.enabled, "the hidden object's own collider is left");
        int frames = 0;
        while (!fader.finished)
        {
            ++frames;
            yield return null;
        }
        Assert.AreEqual(1f, fader.alpha);
        // A step on each of the GUI's two passes a frame: the fade of half a second takes a quarter second's frames.
        Assert.AreEqual(0.5f / (2 * VeltoEngine.Testing.Play.frameSeconds), frames, 1.5f, "frames to opaque");
        yield return null;
        Assert.IsFalse(hidden.activeSelf);
        Assert.IsTrue(fader != null, "still in the scene");
        Object.Destroy(fader.gameObject);
        Object.Destroy(hidden);
    }

    // Once opaque, the fader asks for its next scene, which replaces this one (the test's host is kept); the play's
    // result, as the play controller leaves it, comes along.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator AFadeLoadsItsNextSceneOnceOpaque()
    {
        Object.DontDestroyOnLoad(((Component)Object.FindObjectOfType(typeof(TestHost))).gameObject);
        GuiScript.Add(null);
        var result = new GameObject(PlayResult.ObjectName).AddComponent<PlayResult>();
        result.score = 123456;
        var fader = new GameObject(ScreenFader.ObjectName).AddComponent<ScreenFader>();
        fader.nextScene = "LoosePanel";
        yield return null;
        string before = Application.loadedLevelName;
        Assert.AreNotEqual("LoosePanel", before);
        fader.StartFade();
        while (fader != null && !fader.finished)
        {
            Assert.AreEqual(before, Application.loadedLevelName, "no load before the fade is opaque");
            yield return null;
        }
        for (int frame = 0; frame < 100 && Application.loadedLevelName != "LoosePanel"; ++frame)
            yield return null;
        Assert.AreEqual("LoosePanel", Application.loadedLevelName);
        Assert.IsTrue(fader == null, "the fader went with its scene");
        Assert.IsTrue(result != null, "the play's result survives the load");
        Assert.AreEqual(123456, result.score);
        Object.DestroyImmediate(result.gameObject);
    }

    [PlayTest(MaxFrames = 120)]
    public IEnumerator TheSceneStartsCoveredAndTheCoverFadesAway()
    {
        GuiScript.Add(null);
        var cover = new GameObject("Cover").AddComponent<FadeInOverlay>();
        var held = new GameObject("Held").AddComponent<FadeInOverlay>();
        held.fading = false;
        yield return null;
        Assert.IsTrue(cover.visible);
        int frames = 1;
        while (!cover.finished)
        {
            ++frames;
            yield return null;
        }
        Assert.AreEqual(0f, cover.alpha);
        // Counted from the frame it was made in: the fading frames, that first one and the one that finds it clear.
        Assert.AreEqual(0.5f / (2 * VeltoEngine.Testing.Play.frameSeconds) + 2, frames, 1f, "frames to clear");
        // One that does not fade stays fully covering until told to.
        held.alpha = 0.3f;
        yield return null;
        Assert.AreEqual(1f, held.alpha);
        Assert.IsTrue(held.visible);
        Assert.IsFalse(held.finished);
        held.BeginFade();
        for (int frame = 0; frame < frames + 2 && !held.finished; ++frame)
            yield return null;
        Assert.IsTrue(held.finished, "fades once begun");
        Object.Destroy(held.gameObject);
        yield return null;
        Assert.IsFalse(cover.visible);
        Assert.IsNull(cover.overlay);
        Object.Destroy(cover.gameObject);
    }

    static Color32 Centre()
    {
        return OffscreenDevice.ReadPixel(null, 270, 480);
    }

    static void AssertColour(Color expected, Color32 actual, string what)
    {
        Color32 wanted = expected;
        Assert.AreEqual(wanted.r, actual.r, 3, what + ": red");
        Assert.AreEqual(wanted.g, actual.g, 3, what + ": green");
        Assert.AreEqual(wanted.b, actual.b, 3, what + ": blue");
    }

    // The fades draw their colour at their opacity over the whole screen, above other GUI drawn at a lower depth:
    // here a white sheet over a black ground.
    [PlayTest(MaxFrames = 120)]
    public IEnumerator TheFadesCoverTheScreenInTheirColourAboveTheOtherGui()
    {
        OffscreenDevice.Open(540, 960);
        GuiScript ground = GuiScript.AddBlackGround();
        var white = new Texture2D(1, 1);
        white.SetPixel(0, 0, Color.white);
        white.Apply();
        GuiScript above = GuiScript.Add(() =>
        {
            GUI.depth = -500;
            GUI.color = Color.white;
            GUI.DrawTexture(new Rect(0, 0, 540, 960), white);
        });
        ScreenFader fader = null;
        FadeInOverlay cover = null;
        try
        {
            fader = new GameObject(ScreenFader.ObjectName).AddComponent<ScreenFader>();
            yield return null;
            yield return null;
            AssertColour(Color.white, Centre(), "nothing before the fade");
            fader.StartFade();
            yield return null;
            float alpha = fader.alpha;
            Assert.Greater(alpha, 0f);
            Assert.Less(alpha, 1f);
            Color32 partWay = Centre();
            Assert.Less(partWay.r, 245, "part way: some of the fade's colour");
            Assert.Greater(partWay.r, 10, "part way: some of what lies under it");
            while (!fader.finished)
                yield return null;
            yield return null;
            AssertColour(Color.black, Centre(), "opaque, black unless told");
            Object.DestroyImmediate(fader.gameObject);

            // The one-pixel texture is of the colour, and so is the GUI's tint: the screen shows the colour squared.
            fader = new GameObject(ScreenFader.ObjectName).AddComponent<ScreenFader>();
            fader.color = new Color(0.5f, 1f, 1f, 1f);
            yield return null;
            fader.StartFade();
            while (!fader.finished)
                yield return null;
            yield return null;
            AssertColour(new Color(0.25f, 1f, 1f, 1f), Centre(), "opaque in its colour");
            Object.DestroyImmediate(fader.gameObject);

            cover = new GameObject("Cover").AddComponent<FadeInOverlay>();
            cover.fading = false;
            yield return null;
            yield return null;
            AssertColour(Color.black, Centre(), "the scene starts covered, in black unless told");
            Object.DestroyImmediate(cover.gameObject);

            var orange = new Color(1f, 0.5f, 0f, 1f);
            cover = new GameObject("Cover").AddComponent<FadeInOverlay>();
            cover.color = orange;
            cover.fading = false;
            yield return null;
            yield return null;
            AssertColour(new Color(1f, 0.25f, 0f, 1f), Centre(), "the scene starts covered");
        }
        finally
        {
            if (fader != null)
                Object.DestroyImmediate(fader.gameObject);
            if (cover != null)
                Object.DestroyImmediate(cover.gameObject);
            Play.DestroyGameObject(above);
            Play.DestroyGameObject(ground);
            Object.Destroy(white);
            OffscreenDevice.Close();
        }
    }

    static AudioSource Playing(float sample)
    {
        var samples = new float[44100];
        for (int i = 0; i < samples.Length; ++i)
            samples[i] = sample;
        AudioClip clip = AudioClip.Create("Level", samples.Length, 1, 44100, false, false);
        clip.SetData(samples, 0);
        var source = new GameObject("Source").AddComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.Play();
        return source;
    }

    // The bars show twice the magnitude of the newest samples, averaged over three frames, and change only on every
    // third frame while the source plays; stopped, they stay as they were.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator TheWaveformBarsShowTwiceTheSamplesOnEveryThirdFrame()
    {
        AudioSource source = Playing(-0.2f);
        var meter = new GameObject("Meter").AddComponent<WaveformMeter>();
        for (int i = 0; i < 2; ++i)
        {
            meter.bars.Add(new GameObject("Bar" + i).AddComponent<UISpriteWidget>());
            meter.bars[i].amount = 0.7f;
        }
        meter.source = source;
        try
        {
            yield return null;
            Assert.AreEqual(new[] { 0f, 0f }, meter.bars.ConvertAll(bar => bar.amount).ToArray(), "emptied at start");
            for (int frame = 0; frame < 4; ++frame)
                yield return null;
            meter.enabled = false;
            meter.frame = 0;
            foreach (UISpriteWidget bar in meter.bars)
                bar.amount = 0f;
            var seen = new float[6];
            for (int step = 0; step < seen.Length; ++step)
            {
                meter.Step();
                seen[step] = meter.bars[1].amount;
            }
            CollectionAssert.AreEqual(new[] { 0f, 0f, 0.4f, 0.4f, 0.4f, 0.4f }, seen, "twice |-0.2|, set on the third step");
            Assert.AreEqual(0.4f, meter.bars[0].amount, 1e-5f);
            // Each step averages with the one before: a level that was 0 two steps back pulls the bar down.
            meter.frame = 0;
            meter.Step();
            meter.smoothed[1] = 0f;
            meter.Step();
            meter.Step();
            Assert.AreEqual(0.3f, meter.bars[1].amount, 1e-5f, "(((0 + 0.4) / 2) + 0.4) / 2");
            meter.enabled = true;
            source.Stop();
            foreach (UISpriteWidget bar in meter.bars)
                bar.amount = 0.9f;
            for (int frame = 0; frame < 4; ++frame)
                yield return null;
            Assert.AreEqual(0.9f, meter.bars[0].amount, "a stopped source leaves the bars");
        }
        finally
        {
            foreach (UISpriteWidget bar in meter.bars)
                Object.Destroy(bar.gameObject);
            Object.Destroy(meter.gameObject);
            Object.Destroy(source.gameObject);
        }
    }

    // A band's bar fills in steps of a fifth from ten times its bin of the spectrum, on every third step; the scale
    // is half the output rate, and switching the meter off empties the bars.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator TheSpectrumBarsFillInStepsAndEmptyWhenSwitchedOff()
    {
        AudioSource source = Playing(0.12f);
        var meter = new GameObject("Meter").AddComponent<SpectrumMeter>();
        var band = new SpectrumBand();
        band.bar = new GameObject("Bar").AddComponent<UISpriteWidget>();
        band.frequency = 0;
        meter.bands = new[] { band };
        meter.source = source;
        meter.active = false;
        try
        {
            for (int frame = 0; frame < 5; ++frame)
                yield return null;
            Assert.AreEqual((float)(AudioSettings.outputSampleRate / 2), meter.nyquist);
            meter.frame = 0;
            meter.Step();
            meter.Step();
            Assert.AreEqual(0f, band.bar.amount, "not before the third step");
            meter.Step();
            float level = meter.spectrum[0] * 10f;
            Assert.Greater(level, 0.1f, "the steady level lies in the first bin");
            Assert.Less(level, 0.9f, "below a full bar");
            Assert.AreEqual(Mathf.Round(level / 0.2f) * 0.2f, band.bar.amount, 1e-5f);
            // Each step averages with the one before: a slot set two steps back to s gives s / 4 + 3 / 4 of the level,
            // here chosen to fill a bar well away from the level's own.
            float target = level < 0.5f ? 0.85f : 0.15f;
            meter.frame = 0;
            meter.Step();
            meter.smoothed[0] = 4f * (target - 0.75f * level);
            meter.Step();
            meter.Step();
            Assert.AreEqual(target < 0.5f ? 0.2f : 0.8f, band.bar.amount, 1e-4f, "averaged over the three steps");
            meter.SetActive(false);
            Assert.AreEqual(0f, band.bar.amount, "off empties the bars");
        }
        finally
        {
            Object.Destroy(band.bar.gameObject);
            Object.Destroy(meter.gameObject);
            Object.Destroy(source.gameObject);
        }
    }

    [Test]
    public void BandsReadTheBinOfTheirFrequency()
    {
        var meter = new GameObject("Meter").AddComponent<SpectrumMeter>();
        meter.nyquist = 22050f;
        Assert.AreEqual(6, meter.FrequencyToBin(1000));
        Assert.AreEqual(0, meter.FrequencyToBin(0));
        Assert.AreEqual(127, meter.FrequencyToBin(30000), "limited to the last bin");
        Object.DestroyImmediate(meter.gameObject);
    }
}
}
