using System.Collections;
using System.Collections.Generic;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// What hits set off through the real spawner and sound player: the hit effect kept on its note, the grade-0 flash,
// the lane touch, the hit sound, the fade of a hold's sound at its end, and the bonus mode's ready effects.
public class HitTests
{
    PlayStage stage;
    EffectSpawner spawner;

    [SetUp]
    public void SetUp()
    {
        stage = PlayStage.Open();
        spawner = stage.cameraObject.AddComponent<EffectSpawner>();
        spawner.effectCamera = stage.camera;
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(spawner);
        stage.Close();
    }

    static AudioClip Click(string name, int length)
    {
        var samples = new float[length];
        for (int i = 0; i < samples.Length; i++)
            samples[i] = 0.25f;
        AudioClip clip = AudioClip.Create(name, samples.Length, 1, 44100, false, false);
        clip.SetData(samples, 0);
        return clip;
    }

    [PlayTest(MaxFrames = 700)]
    public IEnumerator HitsShowTheirEffectsAndPlayTheirSounds()
    {
        var burst = (GameObject)Resources.Load("Effects/Burst");
        SimpleMainUpdate controller = stage.controller;
        controller.tapEffects = new[] { burst, burst };
        controller.holdStartEffects = new[] { burst, burst };
        controller.perfectFlashEffect = burst;
        controller.laneTouchEffect = burst;
        controller.modeReadyEffects = new[] { burst };
        controller.modeActiveEffects = new[] { burst };
        controller.effectAnchorA = new GameObject("AnchorA");
        controller.effectAnchorB = new GameObject("AnchorB");
        stage.made.Add(controller.effectAnchorA);
        stage.made.Add(controller.effectAnchorB);
        AudioClip tap = Click("Tap", 2205);
        AudioClip hold = Click("Hold", 44100);
        controller.tapSoundsG0 = new[] { tap };
        controller.holdStartSoundsG0 = new[] { hold };

        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        Assert.IsNull(controller.modeEffectA, "no ready effects before the gauge is full");

        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), 0, 1, 0);
        script.Down(PlayStage.Due(6), 0, 5, PlayStage.LaneX(1));
        script.Up(PlayStage.Due(6), 20, 5, PlayStage.LaneX(1));
        for (int i = 0; i < 200 && controller.grade0Count == 0; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(controller, 1)))
                yield return frame;
        }
        EffectComponent hit = controller.notes[0].effect;
        Assert.IsNotNull(hit, "the tap's effect is kept on its note");
        Assert.IsTrue(hit.gameObject.activeSelf);
        Assert.AreSame(stage.cameraObject.transform, hit.transform.parent, "placed under the effect camera");
        Assert.AreEqual(3, spawner.pools["Burst"].Count, "the lane touch, the flash and the hit");
        Assert.IsNull(controller.notes[0].sound, "a done note's parts and sound are let go at once");
        AudioSource tapSound = SoundEffectPlayer.Instance.pools[tap][0];
        Assert.AreSame(tap, tapSound.clip);
        Assert.IsTrue(tapSound.isPlaying, "the hit sound plays");

        for (int i = 0; i < 300 && !controller.notes[4].done; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(controller, 1)))
                yield return frame;
        }
        Assert.IsTrue(controller.notes[4].done, "the hold ended well");
        AudioSource holdSound = SoundEffectPlayer.Instance.pools[hold][0];
        Assert.Contains(holdSound, SoundEffectPlayer.Instance.fadingSources, "its sound fades at the end");
        for (int i = 0; i < 12; i++)
            yield return null;
        Assert.IsFalse(holdSound.isPlaying, "and stops after the fade");

        // A full gauge shows the ready and active effects at both anchors; the mode's end stops the active pair.
        controller.modeDuration = 0.1f;
        controller.charge = 10.0f;
        yield return null;
        Assert.IsNotNull(controller.modeEffectA);
        Assert.IsNotNull(controller.modeEffectB);
        Assert.IsTrue(controller.modeReadyShown && controller.modeActiveShown);
        controller.ActivateMode(null);
        for (int i = 0; i < 10 && controller.modeActive; i++)
            yield return null;
        Assert.IsFalse(controller.modeActive);
        Assert.IsNull(controller.modeEffectA, "stopped and let go");
        Assert.IsNull(controller.modeEffectB);
        Assert.IsFalse(controller.modeActiveShown);
    }

    // A full gauge shows its ready pair at both anchors, the second mirrored. The mode's start effect plays at the
    // other side's anchor, mirrored, when gauge A's button asked for it, and at anchor A otherwise; the gauge shows
    // the mode's time; both widget groups take the mode's colours, and their normal ones when it ends.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator TheModeStartsItsEffectByItsGaugeAndRecoloursBothWidgetGroups()
    {
        var burst = (GameObject)Resources.Load("Effects/Burst");
        SimpleMainUpdate controller = stage.controller;
        controller.modeStartEffects = new[] { burst };
        controller.effectAnchorA = new GameObject("AnchorA");
        controller.effectAnchorB = new GameObject("AnchorB");
        controller.effectAnchorA.transform.position = new Vector3(-1.0f, 2.0f, 0.0f);
        controller.effectAnchorB.transform.position = new Vector3(1.0f, 2.0f, 0.0f);
        controller.chargeGaugeA = new GameObject("GaugeA").AddComponent<SegmentGauge>();
        controller.chargeGaugeA.segments = new Component[0];
        var button = new GameObject("Button");
        button.transform.parent = controller.chargeGaugeA.transform;
        UIWidget groupA = new GameObject("GroupA").AddComponent<UISpriteWidget>();
        UIWidget groupB = new GameObject("GroupB").AddComponent<UISpriteWidget>();
        controller.colorWidgetsA = new[] { groupA };
        controller.colorWidgetsB = new[] { groupB };
        stage.made.AddRange(new[] { controller.effectAnchorA, controller.effectAnchorB,
                                    controller.chargeGaugeA.gameObject, groupA.gameObject, groupB.gameObject });
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        controller.palette.Theme(true)[ColorPalette.WidgetGroupBKey] = new Color32(0, 0, 255, 255);
        Color32 normalA, normalB, modeA, modeB;
        controller.palette.TryGet(false, ColorPalette.WidgetGroupAKey, out normalA);
        controller.palette.TryGet(false, ColorPalette.WidgetGroupBKey, out normalB);
        controller.palette.TryGet(true, ColorPalette.WidgetGroupAKey, out modeA);
        controller.palette.TryGet(true, ColorPalette.WidgetGroupBKey, out modeB);

        // A full gauge first: the ready pair, plain at A and mirrored at B.
        controller.modeReadyEffects = new[] { burst };
        controller.charge = 10.0f;
        yield return null;
        List<GameObject> pool = spawner.pools["Burst"];
        Assert.AreEqual(2, pool.Count, "the ready pair");
        ParticleLayer readyA = pool[0].transform.Find("Ring").GetComponent<ParticleLayer>();
        ParticleLayer readyB = pool[1].transform.Find("Ring").GetComponent<ParticleLayer>();
        Assert.AreEqual(controller.effectAnchorA.transform.position, readyA.emitterOffset);
        Assert.Greater(readyA.scaleXLow, 0.0f);
        Assert.AreEqual(controller.effectAnchorB.transform.position, readyB.emitterOffset);
        Assert.Less(readyB.scaleXLow, 0.0f, "mirrored at B");
        pool[0].GetComponent<EffectComponent>().Deactivate();
        pool[1].GetComponent<EffectComponent>().Deactivate();

        controller.modeDuration = 0.1f;
        controller.ActivateMode(button);
        Assert.IsTrue(controller.modeActive);
        Assert.AreEqual(1.0f, controller.GetChargeRatio(), "the gauge shows the mode's time, all of it left");
        EffectComponent started = spawner.pools["Burst"][0].GetComponent<EffectComponent>();
        ParticleLayer ring = started.transform.Find("Ring").GetComponent<ParticleLayer>();
        Assert.AreEqual(controller.effectAnchorB.transform.position, ring.emitterOffset, "gauge A starts it at B");
        Assert.Less(ring.scaleXLow, 0.0f, "mirrored");
        Assert.AreEqual((Color)modeA, groupA.color);
        Assert.AreEqual((Color)modeB, groupB.color);
        yield return null;
        Assert.Less(controller.GetChargeRatio(), 1.0f, "and runs down with it");
        Assert.Greater(controller.GetChargeRatio(), 0.0f);
        for (int i = 0; i < 20 && controller.modeActive; i++)
            yield return null;
        Assert.IsFalse(controller.modeActive);
        Assert.AreEqual((Color)normalA, groupA.color);
        Assert.AreEqual((Color)normalB, groupB.color);

        started.Deactivate();
        controller.charge = 10.0f;
        controller.ActivateMode(null);
        Assert.AreEqual(controller.effectAnchorA.transform.position, ring.emitterOffset, "any other sender: at A");
    }

    // Every note of the test song hit on time (grade 0) or six frames late (grade 1): each list of hit sounds and hit
    // effects of that grade is named after itself, and each note keeps the effect of its last judgement. The sounds
    // outlast the song, so that each play takes a source of its own and is still playing at the end.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator HitsOnTimePickTheirKindsSoundsAndEffects()
    {
        foreach (object frame in PlayPicks(0))
            yield return frame;
    }

    [PlayTest(MaxFrames = 1000)]
    public IEnumerator LateHitsPickTheirKindsSoundsAndEffects()
    {
        foreach (object frame in PlayPicks(6))
            yield return frame;
    }

    IEnumerable PlayPicks(int late)
    {
        int g = late == 0 ? 0 : 1;
        SimpleMainUpdate play = stage.controller;
        var burst = (GameObject)Resources.Load("Effects/Burst");
        System.Func<string, GameObject[]> effects = name =>
            new[] { Effect(burst, name + "0"), Effect(burst, name + "1") };
        play.tapEffects = effects("tap");
        play.holdStartEffects = effects("holdStart");
        play.rubStartEffects = effects("rubStart");
        play.holdEndEffects = effects("holdEnd");
        play.rubEndEffects = effects("rubEnd");
        play.chainEffects = effects("chain");
        play.rubChainEffects = effects("rubChain");
        play.flickRightEffects = effects("flickRight");
        play.flickLeftEffects = effects("flickLeft");
        play.perfectFlashEffect = Effect(burst, "flash");
        var sounds = new[] { "tap", "holdStart", "rubStart", "holdEnd", "flickRight", "flickLeft" };
        var clips = new AudioClip[sounds.Length, 2];
        for (int i = 0; i < sounds.Length; i++)
        {
            for (int grade = 0; grade < 2; grade++)
                clips[i, grade] = AudioClip.Create(sounds[i] + grade, 44100 * 12, 1, 44100, false, false);
        }
        play.tapSoundsG0 = new[] { clips[0, 0] };
        play.tapSoundsG1 = new[] { clips[0, 1] };
        play.holdStartSoundsG0 = new[] { clips[1, 0] };
        play.holdStartSoundsG1 = new[] { clips[1, 1] };
        play.rubStartSoundsG0 = new[] { clips[2, 0] };
        play.rubStartSoundsG1 = new[] { clips[2, 1] };
        play.holdEndSoundsG0 = new[] { clips[3, 0] };
        play.holdEndSoundsG1 = new[] { clips[3, 1] };
        play.flickRightSoundsG0 = new[] { clips[4, 0] };
        play.flickRightSoundsG1 = new[] { clips[4, 1] };
        play.flickLeftSoundsG0 = new[] { clips[5, 0] };
        play.flickLeftSoundsG1 = new[] { clips[5, 1] };

        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(PlayRunTests.EveryNoteKind(late).Run(play, 640)))
            yield return frame;
        Assert.AreEqual(g == 0 ? 19 : 0, play.grade0Count);
        Assert.AreEqual(g == 0 ? 0 : 19, play.grade1Count);

        // Taps 1, 2 and the chain's last tap 12; flicks 3, 6 and 9 left, 4, 7 and 10 right (a flick tap, then the
        // flick ends of a hold and a rub); the ends of hold 5, rub 8 and chain head 11. The starts of the holds and
        // rubs played too, and were faded out at their ends, so the end of the song let their sources go.
        int[] left = { 3, 0, 0, 3, 3, 3 };
        for (int i = 0; i < sounds.Length; i++)
        {
            List<AudioSource> sources;
            Assert.IsTrue(SoundEffectPlayer.Instance.pools.TryGetValue(clips[i, g], out sources), sounds[i] + g);
            Assert.AreEqual(left[i], sources.Count, sounds[i] + g + " still playing");
            Assert.IsFalse(SoundEffectPlayer.Instance.pools.ContainsKey(clips[i, 1 - g]), sounds[i] + (1 - g));
        }
        string[] last = { "tap", "tap", "flickLeft", "flickRight", "holdEnd", "flickLeft", "flickRight", "rubEnd",
                          "flickLeft", "flickRight", "chain", "holdEnd" };
        for (int i = 0; i < last.Length; i++)
        {
            Assert.IsNotNull(play.notes[i].effect, "note " + (i + 1));
            Assert.IsTrue(spawner.pools.ContainsKey(last[i] + g), last[i] + g);
            Assert.Contains(play.notes[i].effect.gameObject, spawner.pools[last[i] + g], "note " + (i + 1));
        }
        // Hits of grade 0 also flash, unmirrored, on the judging line of their lane.
        Assert.AreEqual(g == 0, spawner.pools.ContainsKey("flash"), "a flash for grade 0 alone");
        if (g == 0)
        {
            foreach (GameObject flash in spawner.pools["flash"])
            {
                foreach (ParticleLayer layer in flash.GetComponent<EffectComponent>().layers)
                {
                    Assert.AreEqual(play.judgeLineY, layer.emitterOffset.y, 1e-5f, "on the judging line");
                    Assert.GreaterOrEqual(layer.scaleXHigh, 0.0f, "not mirrored");
                }
            }
        }
    }

    // A rub chained to a tap ends as its finger reaches the tap's lane, before its window of strokes runs out: the
    // rub's end sets off the rub chain effect, not the rub end's, and the tap that ends the chain a hold end's.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator ARubChainedToATapEndsWithTheRubChainEffect()
    {
        SimpleMainUpdate play = stage.controller;
        var burst = (GameObject)Resources.Load("Effects/Burst");
        play.rubStartEffects = new[] { Effect(burst, "rubStart0") };
        play.rubEndEffects = new[] { Effect(burst, "rubEnd0") };
        play.rubChainEffects = new[] { Effect(burst, "rubChain0") };
        play.chainEffects = new[] { Effect(burst, "chain0") };
        play.holdEndEffects = new[] { Effect(burst, "holdEnd0") };
        play.tapEffects = new[] { Effect(burst, "tap0") };
        float due = PlayStage.Due(2);
        string chart = PlayRunTests.Chart(new object[] { "Rub", 0, due, 0.25f, 2 },
                                          new object[] { "Tap", 1, due + 0.25f });
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(chart));
        var script = new TouchScript();
        script.Down(due, 0, 1, PlayStage.LaneX(0));
        script.Move(due, 10, 1, PlayStage.LaneX(0), PlayStage.LaneX(1));
        script.Up(due, 12, 1, PlayStage.LaneX(1));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(script.Run(play, 640)))
            yield return frame;

        Assert.IsTrue(play.notes[0].done && play.notes[1].done, "both notes hit");
        string[] last = { "rubChain0", "holdEnd0" };
        for (int i = 0; i < last.Length; i++)
        {
            Assert.IsTrue(spawner.pools.ContainsKey(last[i]), last[i]);
            Assert.Contains(play.notes[i].effect.gameObject, spawner.pools[last[i]], "note " + (i + 1));
        }
        Assert.IsFalse(spawner.pools.ContainsKey("rubEnd0"));
    }

    // A hold held on past its end's window misses there, and its sound fades out as at a hold's end.
    [PlayTest(MaxFrames = 1000)]
    public IEnumerator AnOverrunHoldFadesItsSound()
    {
        SimpleMainUpdate play = stage.controller;
        AudioClip hold = Click("Hold", 44100 * 4);
        play.holdStartSoundsG0 = new[] { hold };
        float due = PlayStage.Due(2);
        string chart = PlayRunTests.Chart(new object[] { "Hold", 0, due, 0.5f });
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(chart));
        var script = new TouchScript();
        script.Down(due, 0, 1, PlayStage.LaneX(0));
        script.Up(due, 60, 1, PlayStage.LaneX(0));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        for (int i = 0; i < 300 && !play.notes[0].chainDone; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(play, 1)))
                yield return frame;
        }
        Assert.IsTrue(play.notes[0].chainDone, "missed by holding too long");
        AudioSource sound = SoundEffectPlayer.Instance.pools[hold][0];
        Assert.Contains(sound, SoundEffectPlayer.Instance.fadingSources, "its sound fades");
        // Over the hold's fade of 0.2 s, in the fade's steps of 0.02 s a frame: ten frames.
        for (int i = 0; i < 7; i++)
            yield return null;
        Assert.IsTrue(sound.isPlaying, "still fading");
        for (int i = 0; i < 5; i++)
            yield return null;
        Assert.IsFalse(sound.isPlaying, "faded out");
    }

    // An inactive copy of an effect under a name of its own, to spawn copies of.
    GameObject Effect(GameObject effect, string name)
    {
        var made = (GameObject)Object.Instantiate(effect);
        made.name = name;
        made.SetActive(false);
        stage.made.Add(made);
        return made;
    }
}
}
