using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Glimmer;

namespace Game.Tests.Effects
{
// The stretch demo and the sound action, which need an effect and a listener but no mouse.
public class DemoBehaviourTests
{
    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheStretchDemoScalesItsLayerToTheTargetAndTurnsTheEffectToIt()
    {
        EffectComponent effect;
        ParticleLayer layer = EffectStage.NewLayer("Stretched", EffectStage.NewMaterial("Stretched"), out effect);
        layer.gameObject.name = StretchToTargetDemo.kStretchedLayer;
        layer.maxNodes = 2;
        effect.Initialize();
        var target = new GameObject("Target");
        target.transform.position = new Vector3(3f, 0f, 4f);
        StretchToTargetDemo demo = new GameObject("Demo").AddComponent<StretchToTargetDemo>();
        demo.effect = effect;
        demo.target = target.transform;
        yield return null;
        Assert.AreEqual(new Vector2(1f, 5f), layer.idleNodes[0].scale, "as long as the distance");
        Vector3 forward = effect.transform.forward;
        Assert.Less((forward - new Vector3(0.6f, 0f, 0.8f)).magnitude, 1e-4f, forward.ToString());
    }

    // The first sound gives the main camera a listener and an audio source, which later sounds share.
    [Test]
    public void ASoundPlaysOnceAPlayFromTheListenersSource()
    {
        var eye = new GameObject("Eye", typeof(Camera));
        eye.tag = "MainCamera";
        TimedActionComponent sound = new GameObject("Sound").AddComponent<TimedActionComponent>();
        sound.kind = TimedActionKind.Sound;
        sound.soundClip = AudioClip.Create("Beep", 441, 1, 44100, false, false);
        sound.soundPitch = 1.5f;
        sound.CreateAction();
        sound.UpdateAction(0.1f);
        Assert.IsNotNull(eye.GetComponent<AudioListener>());
        AudioSource source = eye.GetComponent<AudioSource>();
        Assert.IsNotNull(source);
        Assert.IsTrue(((PlaySoundAction)sound.action).fired);
        sound.UpdateAction(0.1f);
        Assert.AreEqual(1, eye.GetComponents<AudioSource>().Length);
        sound.ResetAction();
        Assert.IsFalse(((PlaySoundAction)sound.action).fired, "a new play sounds again");
    }
}
}
