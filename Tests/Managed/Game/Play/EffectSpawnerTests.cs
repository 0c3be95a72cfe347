using System.Collections;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// The effect pools: one object per effect that plays at once, reused once finished, mirrored on every spawn that asks
// and scaled only when made.
public class EffectSpawnerTests
{
    EffectSpawner spawner;
    GameObject prefab;

    [SetUp]
    public void SetUp()
    {
        prefab = (GameObject)Resources.Load("Effects/Burst");
        var cameraObject = new GameObject("EffectCamera");
        Camera camera = cameraObject.AddComponent<Camera>();
        camera.orthographic = true;
        spawner = cameraObject.AddComponent<EffectSpawner>();
        spawner.effectCamera = camera;
    }

    [TearDown]
    public void TearDown()
    {
        Object.DestroyImmediate(spawner.gameObject);
    }

    static ParticleLayer Ring(EffectComponent effect)
    {
        return effect.transform.Find("Ring").GetComponent<ParticleLayer>();
    }

    [Test]
    public void AnEffectIsMadeOnlyWhileEveryCopyPlays()
    {
        Assert.AreSame(spawner, EffectSpawner.Instance);
        EffectComponent first = spawner.Spawn(prefab, new Vector3(10f, 20f, 0f), false, 1f);
        Assert.IsTrue(first.gameObject.activeSelf);
        Assert.AreSame(spawner.transform, first.transform.parent, "under the effect camera");
        EffectComponent second = spawner.Spawn(prefab, Vector3.zero, false, 1f);
        Assert.AreNotSame(first, second);
        Assert.AreEqual(2, spawner.pools["Burst"].Count);

        first.Deactivate();
        Assert.IsFalse(first.gameObject.activeSelf);
        Assert.AreSame(first, spawner.Spawn(prefab, Vector3.zero, false, 1f), "finished, so reused");
        Assert.IsTrue(first.gameObject.activeSelf);
        Assert.AreEqual(2, spawner.pools["Burst"].Count);
        Assert.IsNull(spawner.Spawn(null, Vector3.zero, false, 1f));
    }

    [Test]
    public void MirrorStaysAndScaleIsGivenOnlyWhenMade()
    {
        EffectComponent effect = spawner.Spawn(prefab, Vector3.zero, false, 2f);
        Assert.AreEqual(new[] { 2f, 2f, 2f, 2f }, new[] { Ring(effect).scaleXLow, Ring(effect).scaleXHigh,
                                                          Ring(effect).scaleYLow, Ring(effect).scaleYHigh });
        effect.Deactivate();
        Assert.AreSame(effect, spawner.Spawn(prefab, Vector3.zero, true, 3f));
        Assert.AreEqual(-2f, Ring(effect).scaleXLow, "mirrored; the reused copy keeps its scale");
        Assert.AreEqual(-2f, Ring(effect).scaleXHigh);
        Assert.AreEqual(2f, Ring(effect).scaleYHigh);
        effect.Deactivate();
        spawner.Spawn(prefab, Vector3.zero, false, 1f);
        Assert.AreEqual(-2f, Ring(effect).scaleXLow, "a later plain spawn leaves the mirror");

        EffectComponent plain = spawner.Spawn(prefab, Vector3.zero, false, 1f);
        Assert.AreEqual(1f, Ring(plain).scaleXLow, "scale 1 leaves the ranges");
    }

    // Each way of spawning puts the effect where it was asked: at a world point of the effect camera, at a screen
    // point, or at another camera's point seen on the same spot of the screen; by name, from the effects folder.
    [Test]
    public void EachSpawnEmitsWhereItWasAsked()
    {
        Camera camera = spawner.effectCamera;
        camera.orthographicSize = 5.0f;
        var otherObject = new GameObject("NoteCamera");
        try
        {
            Camera other = otherObject.AddComponent<Camera>();
            other.orthographic = true;
            other.orthographicSize = 10.0f;
            otherObject.transform.position = new Vector3(3.0f, 0.0f, 0.0f);
            Vector3 screenPoint = new Vector3(100.0f, 200.0f, 10.0f);
            Vector3 seen = camera.ScreenToWorldPoint(other.WorldToScreenPoint(new Vector3(4.0f, 1.0f, 10.0f)));
            var cases = new[] {
                new { how = "world", effect = spawner.Spawn(prefab, new Vector3(1.0f, 2.0f, 3.0f), false, 1.0f),
                      at = new Vector3(1.0f, 2.0f, 3.0f) },
                new { how = "screen", effect = spawner.SpawnAtScreenPoint(prefab, screenPoint),
                      at = camera.ScreenToWorldPoint(screenPoint) },
                new { how = "other camera",
                      effect = spawner.SpawnFromCamera(prefab, new Vector3(4.0f, 1.0f, 10.0f), other), at = seen },
            };
            foreach (var each in cases)
            {
                Assert.IsTrue(each.effect.gameObject.activeSelf, each.how);
                Assert.AreEqual(each.at, Ring(each.effect).emitterOffset, each.how);
            }

            spawner.SpawnByName("Burst", new Vector3(5.0f, 6.0f, 7.0f));
            spawner.SpawnByNameAtScreenPoint("Burst", screenPoint);
            Assert.AreEqual(5, spawner.pools["Burst"].Count, "all play at once");
            EffectComponent byName = spawner.pools["Burst"][3].GetComponent<EffectComponent>();
            Assert.IsTrue(byName.gameObject.activeSelf);
            Assert.AreSame(camera.transform, byName.transform.parent);
            Assert.AreEqual(new Vector3(5.0f, 6.0f, 7.0f), Ring(byName).emitterOffset);
            Assert.AreEqual(camera.ScreenToWorldPoint(screenPoint),
                            Ring(spawner.pools["Burst"][4].GetComponent<EffectComponent>()).emitterOffset);
            byName.Deactivate();
            spawner.SpawnByNameFromCamera("Burst", new Vector3(4.0f, 1.0f, 10.0f), other);
            Assert.AreEqual(5, spawner.pools["Burst"].Count, "a finished copy is used again");
            Assert.IsTrue(byName.gameObject.activeSelf);
            Assert.AreEqual(seen, Ring(byName).emitterOffset);
            Assert.AreEqual(1500, new GameObject("Fresh").AddComponent<EffectSpawner>().cleanupInterval,
                            "a clean-up every 1500 frames");
        }
        finally
        {
            Object.DestroyImmediate(otherObject);
            foreach (EffectSpawner extra in Object.FindObjectsOfType(typeof(EffectSpawner)))
                if (extra != spawner)
                    Object.DestroyImmediate(extra.gameObject);
        }
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator CleanUpRemovesTheFinishedCopiesEvery1500FramesFromTheLastReset()
    {
        EffectComponent playing = spawner.Spawn(prefab, Vector3.zero, false, 1f);
        EffectComponent finished = spawner.Spawn(prefab, Vector3.zero, false, 1f);
        finished.Deactivate();
        spawner.tickCount = spawner.cleanupInterval - 1;
        spawner.ResetTickCount();
        yield return null;
        Assert.AreEqual(2, spawner.pools["Burst"].Count, "a reset puts the clean-up a whole interval off");
        spawner.tickCount = spawner.cleanupInterval - 2;
        yield return null;
        Assert.AreEqual(2, spawner.pools["Burst"].Count, "not yet");
        yield return null;
        Assert.AreEqual(1, spawner.pools["Burst"].Count);
        Assert.AreSame(playing.gameObject, spawner.pools["Burst"][0]);
        yield return null;
        Assert.IsFalse(finished != null, "destroyed");
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator ASecondSpawnerRemovesItself()
    {
        var other = new GameObject("LaterSpawner");
        other.AddComponent<EffectSpawner>();
        yield return null;
        Assert.IsFalse(other != null, "the later one is gone");
        Assert.AreSame(spawner, EffectSpawner.Instance);
    }
}
}
