using System.Collections;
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
}
}
