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

    // Each demo's caption is drawn in the top rows from its own left edge: read back from the screen, y from the top,
    // the text starts just right of that edge and stays within the caption's 25 rows, over a black ground.
    [PlayTest(MaxFrames = 12)]
    public IEnumerator EachDemoDrawsItsCaptionAtItsPlace()
    {
        OffscreenDevice.Open(540, 960);
        GuiScript gui = GuiScript.AddBlackGround();
        GameObject demo = null;
        var cases = new object[][] {
            new object[] { typeof(CollisionDemo), 200 },
            new object[] { typeof(StretchToTargetDemo), 150 },
            new object[] { typeof(ClickSpawnDemo), 150 },
        };
        try
        {
            foreach (object[] c in cases)
            {
                demo = new GameObject("Demo", (System.Type)c[0]);
                int left = (int)c[1];
                yield return null;
                yield return null;
                int lit = 0, minX = 540, minY = 60, maxY = -1;
                for (int y = 0; y < 60; ++y)
                {
                    for (int x = 0; x < 540; ++x)
                    {
                        Color32 p = OffscreenDevice.ReadPixel(null, x, 960 - 1 - y);
                        if (p.r + p.g + p.b < 120)
                            continue;
                        ++lit;
                        minX = Mathf.Min(minX, x);
                        minY = Mathf.Min(minY, y);
                        maxY = Mathf.Max(maxY, y);
                    }
                }
                string what = ((System.Type)c[0]).Name + ": " + lit + " lit from (" + minX + ", " + minY + ") to row " +
                              maxY;
                Assert.Greater(lit, 20, what);
                Assert.IsTrue(minX >= left && minX < left + 8, what);
                Assert.IsTrue(minY < 8 && maxY < 25, what);
                Object.Destroy(demo);
                demo = null;
            }
        }
        finally
        {
            if (demo != null)
                Object.Destroy(demo);
            Play.DestroyGameObject(gui);
            OffscreenDevice.Close();
        }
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
