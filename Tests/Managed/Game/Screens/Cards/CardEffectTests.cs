using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Screens
{
// The card reveal's pages and the enhancement result's level gauge.
public class CardEffectTests : ScreenTest
{
    readonly List<Object> made = new List<Object>();

    [TearDown]
    public void TearDown()
    {
        foreach (Object each in made)
        {
            if (each != null)
                Object.DestroyImmediate(each);
        }
        made.Clear();
    }

    GameObject Make(string name)
    {
        var made_ = new GameObject(name);
        made.Add(made_);
        return made_;
    }

    CardPageViewer MakeViewer(int pictureCount, int markCount, out GameObject next, out GameObject end)
    {
        GameObject root = Make("Reveal");
        var viewer = root.AddComponent<CardPageViewer>();
        GameObject quad = GameObject.CreatePrimitive(PrimitiveType.Quad);
        made.Add(quad);
        viewer.pictureRenderer = quad.renderer;
        viewer.pictureRenderer.material = new Material(Shader.Find("Widgets/Unlit Colored"));
        made.Add(viewer.pictureRenderer.material);
        viewer.pictures = new Texture2D[pictureCount];
        for (int i = 0; i < pictureCount; ++i)
        {
            viewer.pictures[i] = new Texture2D(2, 2);
            made.Add(viewer.pictures[i]);
        }
        viewer.pageMarks = new Component[markCount];
        for (int i = 0; i < markCount; ++i)
            viewer.pageMarks[i] = Make("Mark" + i).transform;
        next = Make("Next");
        end = Make("End");
        viewer.nextObjects = new[] { next };
        viewer.endObjects = new[] { end };
        return viewer;
    }

    static string Marks(CardPageViewer viewer)
    {
        string shown = "";
        foreach (Component mark in viewer.pageMarks)
            shown += mark.gameObject.activeSelf ? "o" : "-";
        return shown;
    }

    [PlayTest(MaxFrames = 20)]
    public IEnumerator OnePictureShowsNoNextControlAndEndsAfterItsPage()
    {
        GameObject next;
        GameObject end;
        CardPageViewer viewer = MakeViewer(1, 4, out next, out end);
        yield return null;
        Assert.IsFalse(next.activeSelf);
        Assert.IsFalse(end.activeSelf);
        viewer.NextPage();
        Assert.AreSame(viewer.pictures[0], viewer.pictureRenderer.material.mainTexture);
        viewer.OnPageShown();
        Assert.IsTrue(end.activeSelf);
        Assert.IsFalse(next.activeSelf);
    }

    // Pages of rarity 2, then 3, then one without an entry (mark 0), then one whose index is past the marks.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator EachPageShowsItsPictureAndRarityMark()
    {
        GameObject next;
        GameObject end;
        CardPageViewer viewer = MakeViewer(4, 4, out next, out end);
        var reveal = viewer.gameObject.AddComponent<CardRevealEffect>();
        reveal.viewer = viewer;
        GameObject screen = Make("Screen");
        reveal.closeButton = Make("Close").AddComponent<UIMessageTrigger>();
        Texture2D[] cards = viewer.pictures;
        viewer.pictures = null;
        reveal.Setup(screen, cards, new[] { 2, 3 });
        Assert.AreSame(screen, reveal.closeButton.messageTarget);
        yield return null;
        Assert.IsTrue(next.activeSelf, "several pictures: the next control");

        viewer.NextPage();
        Assert.AreEqual("--o-", Marks(viewer));
        Assert.IsFalse(next.activeSelf);
        viewer.OnPageShown();
        Assert.IsTrue(next.activeSelf);
        viewer.NextPage();
        Assert.AreEqual("---o", Marks(viewer));
        viewer.NextPage();
        Assert.AreEqual("o---", Marks(viewer), "no entry for the page: mark 0");
        Assert.AreSame(viewer.pictures[2], viewer.pictureRenderer.material.mainTexture);
        viewer.pageMarkIndex = new[] { 0, 0, 0, 9 };
        viewer.pictures[3] = null;
        viewer.NextPage();
        Assert.AreEqual("o---", Marks(viewer), "an index past the marks changes nothing");
        Assert.AreSame(viewer.pictures[2], viewer.pictureRenderer.material.mainTexture, "no picture: the last stays");
        Assert.IsTrue(viewer.IsLastPage());
        viewer.autoAdvance = true;
        viewer.OnPageShown();
        Assert.IsTrue(end.activeSelf);
    }

    // An animation event whose value is the trigger moves each seek animation's own clip to the seek time, one
    // animation a frame, and leaves its other clips; any other value moves nothing.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator TheSeekTriggerMovesEachAnimationsClipToTheSeekTimeAFrameApart()
    {
        GameObject next;
        GameObject end;
        CardPageViewer viewer = MakeViewer(1, 0, out next, out end);
        viewer.seekTrigger = 2;
        viewer.seekTime = 0.4f;
        viewer.seekAnimations = new Animation[2];
        for (int i = 0; i < viewer.seekAnimations.Length; ++i)
        {
            var animation = (Animation)Make("Seek" + i).AddComponent(typeof(Animation));
            foreach (string name in new[] { "other", "own" })
            {
                var clip = new AnimationClip();
                made.Add(clip);
                clip.name = name;
                clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 1f, 1f));
                animation.AddClip(clip, name);
                animation.clip = clip;
            }
            viewer.seekAnimations[i] = animation;
        }
        System.Func<string> times = () => {
            string shown = "";
            foreach (Animation each in viewer.seekAnimations)
                shown += each["own"].time.ToString("0.0") + "/" + each["other"].time.ToString("0.0") + " ";
            return shown;
        };
        yield return null;
        viewer.SeekOnTrigger(1);
        yield return null;
        yield return null;
        Assert.AreEqual("0.0/0.0 0.0/0.0 ", times(), "another value moves nothing");
        viewer.SeekOnTrigger(2);
        Assert.AreEqual("0.4/0.0 0.0/0.0 ", times(), "the first at once");
        for (int frame = 0; frame < 5 && viewer.seekAnimations[1]["own"].time == 0f; ++frame)
            yield return null;
        Assert.AreEqual("0.4/0.0 0.4/0.0 ", times(), "the second a frame later");
    }

    // At start the end controls are hidden, and the next control shows only for two pages or more turned by hand.
    [TestCase(1, false, false)]
    [TestCase(2, false, true)]
    [TestCase(3, true, false)]
    public void AtStartTheNextControlShowsOnlyForSeveralPagesTurnedByHand(int pictureCount, bool autoAdvance,
                                                                          bool nextShown)
    {
        GameObject next;
        GameObject end;
        CardPageViewer viewer = MakeViewer(pictureCount, 0, out next, out end);
        viewer.autoAdvance = autoAdvance;
        next.SetActive(!nextShown);
        viewer.SendMessage("Start", null);
        Assert.AreEqual(nextShown, next.activeSelf);
        Assert.IsFalse(end.activeSelf);
    }

    // A page's mark index outside the marks, on either side, leaves every mark as it was.
    [TestCase(-1)]
    [TestCase(4)]
    [TestCase(9)]
    public void AMarkIndexOutsideTheMarksLeavesThem(int markIndex)
    {
        GameObject next;
        GameObject end;
        CardPageViewer viewer = MakeViewer(1, 4, out next, out end);
        viewer.pageMarks[1].gameObject.SetActive(false);
        viewer.pageMarkIndex = new[] { markIndex };
        viewer.NextPage();
        Assert.AreEqual("o-oo", Marks(viewer));
    }

    // What each step of a page leaves of the controls, whatever the last page or the prefab left shown: a new page
    // hides both; a page shown offers the next one or, the last, the end controls alone.
    [TestCase("NextPage", 0, true, true, false, false)]
    [TestCase("OnPageShown", 0, false, false, true, false)]
    [TestCase("OnPageShown", 1, true, false, false, true)]
    [TestCase("ContinueOrFinish", 1, false, false, false, true)]
    public void EachPageStepLeavesTheControlsItSays(string step, int page, bool nextBefore, bool endBefore, bool nextAfter,
                                                     bool endAfter)
    {
        GameObject next;
        GameObject end;
        CardPageViewer viewer = MakeViewer(2, 0, out next, out end);
        viewer.pageIndex = page;
        next.SetActive(nextBefore);
        end.SetActive(endBefore);
        viewer.SendMessage(step, null);
        Assert.AreEqual(nextAfter, next.activeSelf, "next");
        Assert.AreEqual(endAfter, end.activeSelf, "end");
    }

    // The effect's animation events act on the viewer's own animation: a clip played by name, that clip or every clip
    // rewound, the animation stopped; the next control rewinds and replays the page animations; the page sound
    // starts again from its beginning.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator TheEventsPlayRewindAndStopTheAnimationsAndRestartTheSound()
    {
        GameObject page = Make("Page");
        Animation own = AddAnimation(page, "turn", "spin");
        var viewer = page.AddComponent<CardPageViewer>();
        System.Func<string> times = () => own["turn"].time.ToString("0.0") + "/" + own["spin"].time.ToString("0.0");
        viewer.PlayClip("turn");
        Assert.IsTrue(own.IsPlaying("turn"));
        Assert.IsFalse(own.IsPlaying("spin"), "the clip named, not the default");
        own["turn"].time = 0.5f;
        own["spin"].time = 0.5f;
        viewer.RewindClip("turn");
        Assert.AreEqual("0.0/0.5", times(), "that clip only");
        viewer.RewindAnimation();
        Assert.AreEqual("0.0/0.0", times(), "every clip");
        viewer.StopAnimation();
        Assert.IsFalse(own.isPlaying);

        Animation replayed = AddAnimation(Make("Replayed"), "page");
        viewer.replayAnimations = new[] { replayed };
        viewer.pictures = new Texture2D[2];
        viewer.pageIndex = 0;
        replayed["page"].time = 1.5f;
        viewer.ContinueOrFinish();
        Assert.IsTrue(replayed.IsPlaying("page"), "replayed for the next page");
        Assert.AreEqual(0f, replayed["page"].time, 1e-4f, "from its start");

        var sound = page.AddComponent<AudioSource>();
        sound.clip = AudioClip.Create("Page", 44100 * 20, 1, 44100, false, false);
        made.Add(sound.clip);
        viewer.sound = sound;
        viewer.PlaySound();
        Assert.IsTrue(sound.isPlaying);
        for (int frame = 0; frame < 50 && sound.timeSamples < 441; ++frame)
            yield return null;
        int heard = sound.timeSamples;
        Assert.GreaterOrEqual(heard, 441);
        viewer.PlaySound();
        Assert.IsTrue(sound.isPlaying);
        Assert.Less(sound.timeSamples, heard, "again from its start");
    }

    Animation AddAnimation(GameObject where, params string[] clipNames)
    {
        var animation = (Animation)where.AddComponent(typeof(Animation));
        foreach (string name in clipNames)
        {
            var clip = new AnimationClip();
            made.Add(clip);
            clip.name = name;
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, 2f, 1f));
            animation.AddClip(clip, name);
            animation.clip = clip;
        }
        return animation;
    }

    EnhanceResultEffect MakeResult(out GameObject newLevel)
    {
        GameObject root = Make("Result");
        var result = root.AddComponent<EnhanceResultEffect>();
        result.effectRoot = root;
        root.AddComponent<CardPageViewer>();
        result.closeButton = Make("Close").AddComponent<UIMessageTrigger>();
        newLevel = Make("NewLevel");
        result.newLevelLabel = new GameObject("Label").AddComponent<UITextWidget>();
        result.newLevelLabel.transform.parent = newLevel.transform;
        result.levelLabel = Make("Level").AddComponent<UITextWidget>();
        result.levelBeforeLabel = Make("Before").AddComponent<UITextWidget>();
        result.percentLabel = Make("Percent").AddComponent<UITextWidget>();
        result.bonusLabel = Make("Bonus").AddComponent<UITextWidget>();
        result.progressSlider = Make("Progress").AddComponent<UIValueSlider>();
        result.materialSlots = new[] { Make("M0").AddComponent<UITextureWidget>(), Make("M1").AddComponent<UITextureWidget>() };
        result.groupLabel = Make("Group").AddComponent<UITextWidget>();
        result.revealObject = Make("Reveal").transform;
        GameObject face = GameObject.CreatePrimitive(PrimitiveType.Quad);
        made.Add(face);
        result.baseRenderer = face.renderer;
        result.baseRenderer.material = new Material(Shader.Find("Widgets/Unlit Colored"));
        made.Add(result.baseRenderer.material);
        return result;
    }

    // From level 3 at 80 % to level 5 at 30 %: the gauge wraps twice, a tenth each step, then stops at the target.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheGaugeCountsUpThroughTheLevelsGained()
    {
        GameObject newLevel;
        EnhanceResultEffect result = MakeResult(out newLevel);
        var material = new Texture2D(2, 2);
        made.Add(material);
        var baseCard = new Texture2D(2, 2);
        made.Add(baseCard);
        GameObject screen = Make("Screen");
        result.Setup(screen, baseCard, new[] { material }, "wave", 3, 5, 12, 0.3f, 0.8f);
        Assert.AreSame(screen, result.closeButton.messageTarget);
        Assert.AreSame(baseCard, result.baseRenderer.material.mainTexture);
        Assert.AreEqual(1, result.effectRoot.GetComponent<CardPageViewer>().seekTrigger);
        Assert.AreSame(material, result.materialSlots[0].texture);
        Assert.IsFalse(result.materialSlots[1].gameObject.activeSelf, "no second material");
        Assert.IsFalse(newLevel.activeSelf);
        Assert.IsFalse(result.bonusLabel.gameObject.activeSelf);
        Assert.IsFalse(result.revealObject.gameObject.activeSelf);
        Assert.IsFalse(result.closeButton.gameObject.activeSelf);
        Assert.AreEqual("3", result.levelLabel.text);
        Assert.AreEqual("3", result.levelBeforeLabel.text);
        Assert.AreEqual("wave", result.groupLabel.text);
        Assert.AreEqual("80", result.percentLabel.text);
        Assert.AreEqual("5", result.newLevelLabel.text);
        Assert.AreEqual("12", result.bonusLabel.text);

        // The chime: once as the gauge starts and once a level gained, each play from its start.
        var chime = result.gameObject.AddComponent<AudioSource>();
        chime.clip = AudioClip.Create("Chime", 44100 * 20, 1, 44100, false, false);
        int chimes = 0;
        bool chiming = false;
        int heard = 0;
        var levels = new List<string>();
        int levelUps = 0;
        string percent = result.percentLabel.text;
        for (int frame = 0; frame < 300 && !result.finished; ++frame)
        {
            yield return null;
            if (chime.isPlaying && (!chiming || chime.timeSamples < heard))
                ++chimes;
            chiming = chime.isPlaying;
            heard = chime.timeSamples;
            if (levels.Count == 0 || levels[levels.Count - 1] != result.levelLabel.text)
                levels.Add(result.levelLabel.text);
            if (result.percentLabel.text != percent && result.percentLabel.text == LanguageTable.Localize(CardTexts.LevelUpKey))
                ++levelUps;
            percent = result.percentLabel.text;
        }
        Assert.IsTrue(result.finished);
        CollectionAssert.AreEqual(new[] { "3", "4", "5" }, levels);
        Assert.AreEqual(2, levelUps, "one level-up text a wrap");
        Assert.AreEqual(3, chimes, "at the start and at each level gained");
        Assert.AreEqual("30", result.percentLabel.text);
        Assert.AreEqual(0.3f, result.progressSlider.value, 1e-4f);
        Assert.IsTrue(newLevel.activeSelf);
        Assert.IsTrue(result.closeButton.gameObject.activeSelf);
        Assert.IsTrue(result.bonusLabel.gameObject.activeSelf);
        Assert.IsTrue(result.revealObject.gameObject.activeSelf);
    }

    // No level gained and no progress beyond the start: the first step shows the start and already finishes. A full
    // bar before and a full bar after both count as empty.
    [TestCase(2, 2, 0.5f, 0.5f, 0.5f)]
    [TestCase(2, 2, 0.7f, 0.4f, 0.7f)]
    [TestCase(2, 2, 1.0f, 0.0f, 0.0f)]
    [TestCase(2, 2, 0.0f, 1.0f, 0.0f)]
    public void TheFirstStepFinishesWhenThereIsNothingToGain(int before, int after, float progressBefore,
                                                            float newProgress, float shown)
    {
        GameObject newLevel;
        EnhanceResultEffect result = MakeResult(out newLevel);
        result.Setup(Make("Screen"), null, null, "leaf", before, after, 0, newProgress, progressBefore);
        Assert.AreEqual(shown, result.progressSlider.value, 1e-4f, "the bar starts here");
        result.elapsed = 1f;
        result.SendMessage("Update", null);
        Assert.IsTrue(result.finished);
        Assert.AreEqual(shown, result.progressSlider.value, 1e-4f);
        Assert.IsTrue(newLevel.activeSelf);
    }

    // The gauge step by step, each step forced by its interval: the level and the percent after Setup, then after
    // each step, "!" where it finishes. A level gained past the target stops at the target level and progress.
    [TestCase(3, 3, 0.9f, 0.95f, "3:90 3:90 3:95!")]
    [TestCase(3, 4, 0.8f, 0.1f, "3:80 3:80 3:90 4:+ 4:10!")]
    [TestCase(1, 1, 0.25f, 0.4f, "1:25 1:25 1:35 1:40!")]
    public void TheGaugeStepsATenthAtATimeAndStopsAtTheTarget(int before, int after, float progressBefore,
                                                              float newProgress, string steps)
    {
        GameObject newLevel;
        EnhanceResultEffect result = MakeResult(out newLevel);
        System.Func<string> shown = () => result.levelLabel.text + ":" +
                                          (result.percentLabel.text == LanguageTable.Localize(CardTexts.LevelUpKey)
                                               ? "+"
                                               : result.percentLabel.text) +
                                          (result.finished ? "!" : "");
        result.Setup(Make("Screen"), null, null, "leaf", before, after, 0, newProgress, progressBefore);
        var seen = new List<string> { shown() };
        for (int step = 0; step < 30 && !result.finished; ++step)
        {
            result.elapsed = result.stepInterval;
            result.SendMessage("Update", null);
            seen.Add(shown());
        }
        Assert.AreEqual(steps, string.Join(" ", seen.ToArray()));
    }

    // The gauge waits while the effect's own animation plays, and starts once it has stopped.
    [Test]
    public void TheGaugeWaitsForTheEffectsAnimation()
    {
        GameObject newLevel;
        EnhanceResultEffect result = MakeResult(out newLevel);
        Animation show = AddAnimation(result.effectRoot, "show");
        result.Setup(Make("Screen"), null, null, "leaf", 2, 2, 0, 0.5f, 0.5f);
        show.Play("show");
        result.elapsed = 1f;
        result.SendMessage("Update", null);
        Assert.IsFalse(result.finished, "waits while it plays");
        show.Stop();
        result.SendMessage("Update", null);
        Assert.IsTrue(result.finished);
    }

    // A step comes once 0.05 s have passed since the last one, and the wait starts again from it.
    [Test]
    public void AStepComesATwentiethOfASecondAfterTheLast()
    {
        GameObject newLevel;
        EnhanceResultEffect result = MakeResult(out newLevel);
        result.Setup(Make("Screen"), null, null, "leaf", 1, 1, 0, 0.4f, 0.25f);
        for (int step = 0; step < 2; ++step)
        {
            result.elapsed = 0.06f;
            result.SendMessage("Update", null);
            Assert.AreEqual(0f, result.elapsed, "the wait starts again");
        }
        Assert.AreEqual("35", result.percentLabel.text);
    }
}
}
