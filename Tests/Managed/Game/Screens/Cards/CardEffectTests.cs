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
        reveal.Setup(screen, viewer.pictures, new[] { 2, 3 });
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
        viewer.NextPage();
        Assert.AreEqual("o---", Marks(viewer), "an index past the marks changes nothing");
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
        result.Setup(Make("Screen"), null, new[] { material }, "wave", 3, 5, 12, 0.3f, 0.8f);
        Assert.AreEqual(1, result.effectRoot.GetComponent<CardPageViewer>().seekTrigger);
        Assert.AreSame(material, result.materialSlots[0].texture);
        Assert.IsFalse(result.materialSlots[1].gameObject.activeSelf, "no second material");
        Assert.IsFalse(newLevel.activeSelf);
        Assert.IsFalse(result.bonusLabel.gameObject.activeSelf);
        Assert.AreEqual("3", result.levelLabel.text);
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
}
}
