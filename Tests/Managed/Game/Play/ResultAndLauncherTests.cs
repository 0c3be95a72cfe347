using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// The simple result screen's counts and rank, the launcher's choices and its own timing default, the sprite-sheet
// animator's cells and the rectangle mapper.
public class ResultAndLauncherTests
{
    [TearDown]
    public void TearDown()
    {
        GameObject carrier = GameObject.Find(PlaySettings.ObjectName);
        if (carrier != null)
            Object.DestroyImmediate(carrier);
    }

    static UITextWidget Label(string name)
    {
        return new GameObject(name).AddComponent<UITextWidget>();
    }

    [Test]
    public void TheRankFollowsTheShareOfBestJudgementsAndAFailIsTheLastLetter()
    {
        var view = new GameObject("Result").AddComponent<PlayResultView>();
        view.countLabels = new[] { Label("Score"), Label("Best"), Label("Good"), Label("Miss") };
        view.rankLabel = Label("Rank");
        var result = new GameObject(PlayResult.ObjectName).AddComponent<PlayResult>();
        result.score = 123456;
        result.grade0Count = 90;
        result.grade1Count = 8;
        result.grade2Count = 2;
        result.comboUnits = 100;
        view.Show(result);
        Assert.AreEqual(new[] { "123456", "90", "8", "2" }, System.Array.ConvertAll(view.countLabels, l => l.text));
        Assert.AreEqual("A", view.rankLabel.text, "0.9 lies in the second band");

        // A share on the bound of two bands belongs to the better one.
        var cases = new[] { new { best = 100, units = 100, failed = false, rank = "S" },
                            new { best = 95, units = 100, failed = false, rank = "S" },
                            new { best = 85, units = 100, failed = false, rank = "A" },
                            new { best = 70, units = 100, failed = false, rank = "B" },
                            new { best = 69, units = 100, failed = false, rank = "C" },
                            new { best = 50, units = 100, failed = false, rank = "C" },
                            new { best = 30, units = 100, failed = false, rank = "D" },
                            new { best = 29, units = 100, failed = false, rank = "E" },
                            new { best = 40, units = 100, failed = false, rank = "D" },
                            new { best = 10, units = 100, failed = false, rank = "E" },
                            new { best = 0, units = 0, failed = false, rank = "E" },
                            new { best = 7, units = 5, failed = false, rank = "E" },
                            new { best = 100, units = 100, failed = true, rank = "F" } };
        foreach (var each in cases)
        {
            result.grade0Count = each.best;
            result.comboUnits = each.units;
            result.failed = each.failed;
            view.Show(result);
            string play = each.best + "/" + each.units + (each.failed ? " failed" : "");
            Assert.AreEqual(each.rank, view.rankLabel.text, play);
        }
        foreach (Component each in new Component[] { view, result, view.rankLabel })
            Object.DestroyImmediate(each.gameObject);
        foreach (UITextWidget each in view.countLabels)
            Object.DestroyImmediate(each.gameObject);
    }

    // At its start the view finds the carrier the play left under its name and shows it.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheViewShowsTheCarrierItFindsByName()
    {
        var result = new GameObject(PlayResult.ObjectName).AddComponent<PlayResult>();
        var view = new GameObject("Result").AddComponent<PlayResultView>();
        try
        {
            result.score = 5000;
            result.grade0Count = 3;
            result.comboUnits = 4;
            view.countLabels = new[] { Label("Score"), Label("Best"), Label("Good"), Label("Miss") };
            view.rankLabel = Label("Rank");
            yield return null;
            Assert.AreSame(result, view.playResult);
            Assert.AreEqual("5000", view.countLabels[0].text);
            Assert.AreEqual("B", view.rankLabel.text, "3 of 4 lies in the third band");
        }
        finally
        {
            foreach (UITextWidget each in view.countLabels)
            {
                if (each != null)
                    Object.DestroyImmediate(each.gameObject);
            }
            if (view.rankLabel != null)
                Object.DestroyImmediate(view.rankLabel.gameObject);
            Object.DestroyImmediate(view.gameObject);
            Object.DestroyImmediate(result.gameObject);
        }
    }

    // Each exit fades to its own scene and discards the result; only the entry exit discards the play settings too.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator EachExitFadesToItsSceneAndDiscardsTheResultAndTheEntryExitTheSettings()
    {
        // The title exit meets the full result screen's; the entry exit is where a returning player starts.
        var cases = new[] { new { entry = false, scene = ResultScreen.TitleSceneName, settingsKept = true },
                            new { entry = true, scene = ServerConfig.MainSceneName, settingsKept = false } };
        foreach (var each in cases)
        {
            var view = new GameObject("Result").AddComponent<PlayResultView>();
            ScreenFader fader = view.gameObject.AddComponent<ScreenFader>();
            var result = new GameObject(PlayResult.ObjectName).AddComponent<PlayResult>();
            var settings = new GameObject(PlaySettings.ObjectName).AddComponent<PlaySettings>();
            view.playResult = result;
            if (each.entry)
                view.LeaveToEntry();
            else
                view.LeaveToTitle();
            Assert.AreEqual(each.scene, fader.nextScene);
            Assert.IsTrue(fader.fading);
            Assert.IsNull(view.playResult);
            // Gone before its fade could load the scene.
            Object.DestroyImmediate(view.gameObject);
            yield return null;
            Assert.IsTrue(result == null, "the result is discarded");
            Assert.AreEqual(each.settingsKept, settings != null, "the play settings are kept: " + !each.entry);
            if (settings != null)
                Object.DestroyImmediate(settings.gameObject);
        }
    }

    [Test]
    public void TheLauncherFillsACarrierWithItsChoices()
    {
        var launcher = new GameObject("Launcher").AddComponent<PlayLauncher>();
        launcher.speedLabel = Label("Speed");
        foreach (var each in new[] { new { value = 0f, speed = 8f }, new { value = 1f, speed = 64f },
                                     new { value = 0.3f, speed = 25f }, new { value = 0.5f, speed = 36f } })
        {
            launcher.SetSpeed(each.value);
            Assert.AreEqual(each.speed, launcher.speed);
        }
        Assert.AreEqual("36", launcher.speedLabel.text);
        launcher.SelectSong(new GameObject("1"));
        launcher.SelectDifficulty(new GameObject("0"));
        Assert.IsFalse(PlayerPrefs.HasKey(PlaySettings.OffsetKey), "no saved offset here");
        launcher.Launch();

        GameObject carrier = GameObject.Find(PlaySettings.ObjectName);
        Assert.IsNotNull(carrier);
        PlaySettings settings = carrier.GetComponent<PlaySettings>();
        Assert.AreEqual(launcher.songIds[1], settings.songId);
        Assert.AreEqual(0, settings.difficulty, "neither the launcher's default nor the carrier's");
        Assert.AreEqual(36f, settings.speed);
        Assert.AreEqual(0.2f, settings.timingOffset, "the launcher's own default");
        Assert.AreEqual(PlayLauncher.ResultSceneName, settings.resultSceneName, "its own result scene");
        Assert.AreEqual(PlayLauncher.LauncherSceneName, settings.exitSceneName, "and back to it from play");
        Object.DestroyImmediate(carrier);

        // A timing offset the player saved wins over the default, even one of 0.
        Widgets.TestPreferences preferences = Widgets.TestPreferences.Open();
        try
        {
            foreach (float saved in new[] { -0.05f, 0f })
            {
                PlayerPrefs.SetFloat(PlaySettings.OffsetKey, saved);
                launcher.Launch();
                Assert.AreEqual(saved, PlaySettings.Find().timingOffset, "the saved offset");
                Object.DestroyImmediate(PlaySettings.Find().gameObject);
            }
        }
        finally
        {
            preferences.Close();
        }
        // Its two songs are shipped ones, each with its charts.
        foreach (string song in launcher.songIds)
        {
            for (int difficulty = 0; difficulty < 3; ++difficulty)
                Assert.IsNotEmpty(ShippedChartTests.Notes(song, difficulty), song + " " + difficulty);
        }
        Object.DestroyImmediate(launcher.speedLabel.gameObject);
        Object.DestroyImmediate(launcher.gameObject);
    }

    // Untouched choices launch the hardest chart at speed 0, each note part from its own resource, behind the fade;
    // Back fades to the title.
    [Test]
    public void ALaunchWithNoChoicesFadesToPlayWithTheNoteParts()
    {
        var launcher = new GameObject("Launcher").AddComponent<PlayLauncher>();
        launcher.fader = new GameObject(ScreenFader.ObjectName).AddComponent<ScreenFader>();
        try
        {
            launcher.Launch();
            Assert.IsTrue(launcher.fader.fading, "the launch fades");
            PlaySettings s = PlaySettings.Find();
            Assert.AreEqual(2, s.difficulty);
            Assert.AreEqual(0f, s.speed);
            var parts = new[] { new { part = s.tapHeadPrefab, name = "TapHead" },
                                new { part = s.chainHeadPrefab, name = "ChainHead" },
                                new { part = s.holdBodyPrefab, name = "HoldBody" },
                                new { part = s.missedHoldBodyPrefab, name = "HoldBody" },
                                new { part = s.chainNodePrefab, name = "ChainNode" },
                                new { part = s.missedNodePrefab, name = "ChainNode" },
                                new { part = s.tapTailPrefab, name = "TapTail" },
                                new { part = s.missedHoldTailPrefab, name = "TapTail" },
                                new { part = s.rubHeadPrefab, name = "RubHead" },
                                new { part = s.rubBodyPrefab, name = "RubBody" },
                                new { part = s.missedRubBodyPrefab, name = "RubBody" },
                                new { part = s.rubTailPrefab, name = "RubTail" },
                                new { part = s.missedRubTailPrefab, name = "RubTail" },
                                new { part = s.flickHeadPrefab, name = "FlickHead" },
                                new { part = s.arrowPrefab, name = "Arrow" },
                                new { part = s.laneDividerPrefab, name = "LaneDivider" } };
            foreach (var each in parts)
            {
                Assert.IsNotNull(each.part, each.name);
                Assert.AreEqual(each.name, each.part.name);
            }
            Object.DestroyImmediate(s.gameObject);

            launcher.fader.fading = false;
            launcher.Back();
            Assert.AreEqual("Title", launcher.fader.nextScene);
            Assert.IsTrue(launcher.fader.fading, "back fades too");
        }
        finally
        {
            Object.DestroyImmediate(launcher.fader.gameObject);
            Object.DestroyImmediate(launcher.gameObject);
        }
    }

    // A carrier left behind by a play that went back through the error dialog does not stand in for the new one.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator ALaunchReplacesALeftoverCarrier()
    {
        var old = new GameObject(PlaySettings.ObjectName).AddComponent<PlaySettings>();
        old.songId = "left over";
        var launcher = new GameObject("Launcher").AddComponent<PlayLauncher>();
        launcher.SelectSong(new GameObject("0"));
        launcher.Launch();
        Assert.AreEqual(launcher.songIds[0], PlaySettings.Find().songId, "found at once");
        yield return null;
        Assert.IsTrue(old == null, "the old carrier is gone");
        Assert.AreEqual(launcher.songIds[0], PlaySettings.Find().songId);
        Object.Destroy(PlaySettings.Find().gameObject);
        Object.Destroy(launcher.gameObject);
    }

    [PlayTest(MaxFrames = 40)]
    public IEnumerator TheAnimatorShowsItsRunOfCells()
    {
        var quad = new GameObject("Sheet");
        var mesh = new Mesh();
        mesh.vertices = new[] { Vector3.zero, Vector3.up, Vector3.right, Vector3.one };
        quad.AddComponent<MeshFilter>().mesh = mesh;
        var material = new Material(Shader.Find("Widgets/Unlit Colored"));
        material.mainTexture = new Texture2D(512, 512);
        quad.AddComponent<MeshRenderer>().sharedMaterial = material;
        quad.SetActive(false);
        var sheet = quad.AddComponent<SpriteSheetAnimator>();
        sheet.rows = 4;
        sheet.columns = 4;
        sheet.startFrame = 5;
        sheet.frameCount = 3;
        sheet.framesPerRow = 4;
        sheet.frameTime = 0f;
        quad.SetActive(true);
        Assert.AreEqual(new Vector2(128f, 128f), sheet.cellSize);
        Assert.AreEqual(new Vector2(128f, 128f), sheet.startOffset);
        Vector2[] uv = quad.GetComponent<MeshFilter>().mesh.uv;
        Assert.AreEqual(new Vector2(0.25f, -0.5f), uv[0]);
        Assert.AreEqual(new Vector2(0.5f, -0.25f), uv[3]);
        var firsts = new System.Collections.Generic.List<float>();
        for (int i = 0; i < 4; ++i)
        {
            yield return null;
            firsts.Add(quad.GetComponent<MeshFilter>().mesh.uv[0].x);
        }
        Assert.AreEqual(new[] { 0.5f, 0.75f, 0.25f, 0.5f }, firsts.ToArray(), "one cell a frame, looping after three");

        // What a long engine frame leaves over is caught up a cell a frame, however short the frames after it are.
        sheet.frameTime = 0.1f;
        sheet.timer = 0.35f;
        firsts.Clear();
        for (int i = 0; i < 3; ++i)
        {
            yield return null;
            firsts.Add(quad.GetComponent<MeshFilter>().mesh.uv[0].x);
        }
        Assert.AreEqual(new[] { 0.75f, 0.25f, 0.5f }, firsts.ToArray(), "0.35 s is three cells of 0.1 s");

        // Enabled again, it starts its run anew from the renderer's material as it is now, and shows the first cell a
        // frame time longer: 0.2 s.
        var larger = new Material(Shader.Find("Widgets/Unlit Colored"));
        larger.mainTexture = new Texture2D(1024, 1024);
        quad.GetComponent<MeshRenderer>().sharedMaterial = larger;
        sheet.timer = 0.35f;
        quad.SetActive(false);
        quad.SetActive(true);
        Assert.AreSame(larger, sheet.material);
        Assert.AreEqual(new Vector2(256f, 256f), sheet.cellSize);
        Assert.AreEqual(0.25f, quad.GetComponent<MeshFilter>().mesh.uv[0].x, "the first cell again");
        int shownFor = 0;
        while (shownFor < 20 && quad.GetComponent<MeshFilter>().mesh.uv[0].x == 0.25f)
        {
            yield return null;
            ++shownFor;
        }
        // The clock's frames of 0.025 s add up to 0.2 s at the eighth frame, or just short of it.
        Assert.That(shownFor, Is.InRange(8, 9));
        Assert.AreEqual(0.5f, quad.GetComponent<MeshFilter>().mesh.uv[0].x);

        // With no frame time it steps on every engine frame, also a frame of no length.
        sheet.frameTime = 0f;
        Time.timeScale = 0f;
        try
        {
            yield return null;
            Assert.AreEqual(0.75f, quad.GetComponent<MeshFilter>().mesh.uv[0].x);
        }
        finally
        {
            Time.timeScale = 1f;
        }
        Object.Destroy(quad);
    }

    // The animator writes to the mesh its object has at its first frame; cells are whole pixels, and u and v are
    // fractions of the texture's width and height.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheAnimatorMapsWholePixelCellsOfANarrowSheet()
    {
        var quad = new GameObject("Sheet");
        try
        {
            var first = new Mesh();
            first.vertices = new[] { Vector3.zero, Vector3.up, Vector3.right, Vector3.one };
            MeshFilter filter = quad.AddComponent<MeshFilter>();
            filter.mesh = first;
            var material = new Material(Shader.Find("Widgets/Unlit Colored"));
            material.mainTexture = new Texture2D(100, 50);
            quad.AddComponent<MeshRenderer>().sharedMaterial = material;
            quad.SetActive(false);
            var sheet = quad.AddComponent<SpriteSheetAnimator>();
            sheet.rows = 3;
            sheet.columns = 3;
            sheet.startFrame = 4;
            sheet.frameTime = 0f;
            quad.SetActive(true);
            Assert.AreEqual(new Vector2(33f, 16f), sheet.cellSize);
            var second = new Mesh();
            second.vertices = first.vertices;
            filter.mesh = second;
            yield return null;
            Assert.AreEqual(new[] { new Vector2(0.33f, -0.64f), new Vector2(0.33f, -0.32f), new Vector2(0.66f, -0.64f),
                                    new Vector2(0.66f, -0.32f) },
                            filter.mesh.uv);
        }
        finally
        {
            Object.DestroyImmediate(quad);
        }
    }

    // A run that goes over two rows of its cells from a start on the sheet's second row, each frame's four corners;
    // and settings below their least (no rows or columns, a negative start or frame time) taken as their least.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator TheAnimatorWalksItsRunRowByRowAndClampsItsSettings()
    {
        var cases = new[] {
            new { rows = 2, columns = 4, start = 6, count = 3, perRow = 2, frames = new[] {
                new[] { new Vector2(0.5f, -1f), new Vector2(0.5f, -0.5f), new Vector2(0.75f, -1f), new Vector2(0.75f, -0.5f) },
                new[] { new Vector2(0.75f, -1f), new Vector2(0.75f, -0.5f), new Vector2(1f, -1f), new Vector2(1f, -0.5f) },
                new[] { new Vector2(0.5f, -1.5f), new Vector2(0.5f, -1f), new Vector2(0.75f, -1.5f), new Vector2(0.75f, -1f) },
                new[] { new Vector2(0.5f, -1f), new Vector2(0.5f, -0.5f), new Vector2(0.75f, -1f), new Vector2(0.75f, -0.5f) } } },
            new { rows = 0, columns = -1, start = -3, count = 0, perRow = 0, frames = new[] {
                new[] { new Vector2(0f, -1f), Vector2.zero, new Vector2(1f, -1f), new Vector2(1f, 0f) },
                new[] { new Vector2(0f, -1f), Vector2.zero, new Vector2(1f, -1f), new Vector2(1f, 0f) } } },
            // No frames per row is one: each frame a row further down.
            new { rows = 2, columns = 2, start = 0, count = 2, perRow = 0, frames = new[] {
                new[] { new Vector2(0f, -0.5f), Vector2.zero, new Vector2(0.5f, -0.5f), new Vector2(0.5f, 0f) },
                new[] { new Vector2(0f, -1f), new Vector2(0f, -0.5f), new Vector2(0.5f, -1f),
                        new Vector2(0.5f, -0.5f) } } },
        };
        foreach (var each in cases)
        {
            var quad = new GameObject("Sheet");
            try
            {
                var mesh = new Mesh();
                mesh.vertices = new[] { Vector3.zero, Vector3.up, Vector3.right, Vector3.one };
                quad.AddComponent<MeshFilter>().mesh = mesh;
                var material = new Material(Shader.Find("Widgets/Unlit Colored"));
                material.mainTexture = new Texture2D(256, 256);
                quad.AddComponent<MeshRenderer>().sharedMaterial = material;
                quad.SetActive(false);
                var sheet = quad.AddComponent<SpriteSheetAnimator>();
                sheet.rows = each.rows;
                sheet.columns = each.columns;
                sheet.startFrame = each.start;
                sheet.frameCount = each.count;
                sheet.framesPerRow = each.perRow;
                sheet.frameTime = -1f;
                quad.SetActive(true);
                Assert.AreEqual(0f, sheet.frameTime);
                for (int i = 0; i < each.frames.Length; ++i)
                {
                    if (i > 0)
                        yield return null;
                    Assert.AreEqual(each.frames[i], quad.GetComponent<MeshFilter>().mesh.uv,
                                    "frame " + i + " of a run from cell " + each.start);
                }
            }
            finally
            {
                Object.DestroyImmediate(quad);
            }
        }
    }

    // The mapper puts the quad's corners on a pixel rectangle, rows from the top, hands over its material and goes;
    // beside no mesh it leaves the object as it was and stays.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheRectMapperMapsOncePassesItsMaterialAndGoes()
    {
        var material = new Material(Shader.Find("Widgets/Unlit Colored"));
        material.mainTexture = new Texture2D(256, 128);
        var quad = new GameObject("Rect");
        var mesh = new Mesh();
        mesh.vertices = new[] { Vector3.zero, Vector3.up, Vector3.right, Vector3.one };
        quad.AddComponent<MeshFilter>().mesh = mesh;
        MeshRenderer shown = quad.AddComponent<MeshRenderer>();
        var mapper = quad.AddComponent<SpriteRectMapper>();
        mapper.material = material;
        mapper.cornerA = new Vector2(32f, 16f);
        mapper.cornerB = new Vector2(96f, 80f);
        var bare = new GameObject("Bare");
        var idle = bare.AddComponent<SpriteRectMapper>();
        idle.material = material;
        try
        {
            yield return null;
            yield return null;
            Assert.AreEqual(new[] { new Vector2(0.125f, -0.125f), new Vector2(0.125f, -0.625f),
                                    new Vector2(0.375f, -0.125f), new Vector2(0.375f, -0.625f) },
                            quad.GetComponent<MeshFilter>().mesh.uv);
            Assert.AreSame(material, shown.sharedMaterial);
            Assert.IsNull(quad.GetComponent<SpriteRectMapper>(), "removed once it has mapped");
            Assert.IsNotNull(bare.GetComponent<SpriteRectMapper>(), "no mesh: it stays");
        }
        finally
        {
            Object.Destroy(quad);
            Object.Destroy(bare);
        }
    }
}
}
