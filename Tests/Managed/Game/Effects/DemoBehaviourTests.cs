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
        // Both ends away from the origin and the target under a moved parent: the distance is of world positions.
        effect.transform.position = new Vector3(1f, 0f, 0f);
        var holder = new GameObject("Holder");
        holder.transform.position = new Vector3(1f, 0f, 0f);
        var target = new GameObject("Target");
        target.transform.parent = holder.transform;
        target.transform.localPosition = new Vector3(3f, 0f, 4f);
        StretchToTargetDemo demo = new GameObject("Demo").AddComponent<StretchToTargetDemo>();
        demo.effect = effect;
        demo.target = target.transform;
        yield return null;
        Assert.AreEqual(new Vector2(1f, 5f), layer.idleNodes[0].scale, "as long as the distance");
        Vector3 forward = effect.transform.forward;
        Assert.Less((forward - new Vector3(0.6f, 0f, 0.8f)).magnitude, 1e-4f, forward.ToString());
        Vector3 up = effect.transform.up;
        Assert.Less((up - Vector3.up).magnitude, 1e-4f, "upright: " + up);
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator TheCollisionDemoAimsItsEffectAtTheTargetAndLogsEachHit()
    {
        EffectComponent effect;
        ParticleLayer layer = EffectStage.NewLayer("Homing", EffectStage.NewMaterial("Homing"), out effect);
        layer.collisionEnabled = true;
        layer.pullEnabled = true;
        layer.pullMode = (int)PullMode.TowardTarget;
        layer.pullTarget = layer.transform;
        effect.Initialize();
        var target = new GameObject("Target");
        CollisionDemo demo = new GameObject("Demo").AddComponent<CollisionDemo>();
        demo.effect = effect;
        demo.target = target.transform;
        yield return null;
        Assert.AreSame(target.transform, layer.collisionTarget, "the collision target");
        Assert.AreSame(target.transform, ((PullModifier)layer.idleNodes[0].Modifiers[0]).target, "the pull target");

        Play.CaptureLog();
        demo.SendMessage(CollisionDemo.kHitMessage, new CollisionHit(target, new Vector3(1f, 2f, 3f)));
        string[] logged = Play.LoggedMessages();
        Assert.AreEqual(1, logged.Length);
        StringAssert.Contains("Target", logged[0], "the object hit");
        StringAssert.Contains(new Vector3(1f, 2f, 3f).ToString(), logged[0], "and where");
    }

    // A press of the left button starts one copy of the template at the origin, unturned and switched on, however long
    // the button is held.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator AClickStartsACopyOfTheTemplateAtTheOrigin()
    {
        Device.UseScreen();
        EffectComponent template;
        EffectStage.NewLayer("Template", EffectStage.NewMaterial("Template"), out template);
        template.transform.position = new Vector3(5f, 0f, 0f);
        template.transform.rotation = Quaternion.Euler(0f, 90f, 0f);
        template.gameObject.SetActive(false);
        new GameObject("Spawner").AddComponent<ClickSpawnDemo>().effectTemplate = template;
        yield return null;
        Device.Touch(0, TouchPhase.Began, 300f, 480f);
        yield return null;
        Device.Touch(0, TouchPhase.Stationary, 300f, 480f);
        yield return null;
        Device.Touch(0, TouchPhase.Stationary, 300f, 480f);
        yield return null;
        Device.Touch(0, TouchPhase.Ended, 300f, 480f);
        yield return null;
        Object[] playing = Object.FindObjectsOfType(typeof(EffectComponent));
        Assert.AreEqual(1, playing.Length, "one copy playing");
        var copy = (EffectComponent)playing[0];
        Assert.AreNotSame(template, copy);
        Assert.AreEqual(Vector3.zero, copy.transform.position);
        Assert.AreEqual(Quaternion.identity, copy.transform.rotation);
        Assert.IsTrue(copy.initialized);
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
