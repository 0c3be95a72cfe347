using System.Collections;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// Effects on their own clock over frames: set-up, finishing, activation and the mesh objects.
public class EffectTests
{
    [TearDown]
    public void RestoreTime()
    {
        Time.timeScale = 1f;
    }

    static ParticleLayer Layer(EffectComponent effect, string name, Material material)
    {
        var child = new GameObject(name);
        child.transform.parent = effect.transform;
        ParticleLayer layer = child.AddComponent<ParticleLayer>();
        layer.material = material;
        layer.renderKind = ParticleLayer.kMeshCopy;
        layer.copyMesh = EffectStage.FlatSquare(0.5f);
        layer.anchor = child.transform;
        return layer;
    }

    static EffectComponent Effect(string name)
    {
        return new GameObject(name).AddComponent<EffectComponent>();
    }


    [PlayTest(MaxFrames = 80)]
    public IEnumerator AnEffectsDurationRunsOnScaledTimeUnlessToldOtherwise()
    {
        float f = VeltoEngine.Testing.Play.frameSeconds;
        EffectComponent scaled = Effect("Scaled");
        EffectComponent unscaled = Effect("Unscaled");
        EffectComponent instant = Effect("Instant");
        scaled.effectDuration = 9.25f * f;
        unscaled.effectDuration = 9.25f * f;
        unscaled.useUnscaledTime = true;
        instant.effectDuration = 0f;
        Time.timeScale = 0.5f;
        foreach (EffectComponent effect in new[] { scaled, unscaled, instant })
        {
            Layer(effect, "Layer", TestLayers.PlainMaterial("Plain"));
            effect.Initialize();
        }
        yield return null;
        foreach (EffectComponent effect in new[] { scaled, unscaled, instant })
            effect.ResetEffect();
        // The rest of this frame passes no time; count the frames whose update comes after the reset.
        yield return new WaitForEndOfFrame();
        int frame = 0;
        int scaledEnd = -1;
        int unscaledEnd = -1;
        int instantEnd = -1;
        while (frame < 40 && scaledEnd < 0)
        {
            yield return new WaitForEndOfFrame();
            ++frame;
            if (instantEnd < 0 && !EffectComponent.IsObjectActive(instant.gameObject))
                instantEnd = frame;
            if (unscaledEnd < 0 && !EffectComponent.IsObjectActive(unscaled.gameObject))
                unscaledEnd = frame;
            if (scaledEnd < 0 && !EffectComponent.IsObjectActive(scaled.gameObject))
                scaledEnd = frame;
        }
        Assert.AreEqual(1, instantEnd, "the first frame with any time");
        Assert.AreEqual(10, unscaledEnd);
        Assert.AreEqual(19, scaledEnd, "about twice as long at half speed");
        Assert.AreEqual(0f, scaled.effectTime, "finishing rewinds the clock");
        Assert.IsFalse(EffectComponent.IsObjectActive(scaled.transform.GetChild(0).gameObject), "children off too");
    }

    [Test]
    public void LayersOfOneMaterialShareOneMeshObjectAndTheLastOffsetSetsTheQueue()
    {
        Material shared = TestLayers.PlainMaterial("Shared");
        EffectComponent effect = Effect("Two");
        Layer(effect, "First", shared).renderQueueOffset = 5;
        Layer(effect, "Second", shared).renderQueueOffset = 2;
        Layer(effect, "Other", TestLayers.PlainMaterial("Other"));
        var bare = new GameObject("Bare");
        bare.transform.parent = effect.transform;
        bare.AddComponent<ParticleLayer>();
        VeltoEngine.Testing.Play.CaptureLog();
        effect.Initialize();
        Assert.AreEqual(3, effect.layers.Count, "the layer without a material is left out");
        Assert.AreEqual(1, System.Array.FindAll(VeltoEngine.Testing.Play.LoggedMessages(), m => m.Contains("no material")).Length);
        Assert.AreEqual(2, effect.meshObjects.Count);
        Assert.AreEqual(2, effect.meshBuffers.Count);
        Assert.AreSame(effect.layers[0].meshBuffer, effect.layers[1].meshBuffer);
        Assert.AreEqual(shared.shader.renderQueue + 2, shared.renderQueue);
        GameObject meshObject = effect.meshObjects[0];
        Assert.AreSame(effect.transform, meshObject.transform.parent);
        Assert.AreSame(shared, meshObject.GetComponent<MeshRenderer>().sharedMaterial);
        Assert.IsTrue(effect.initialized);

        effect.Initialize();
        Assert.AreEqual(3, effect.layers.Count, "a second call builds nothing");
        Assert.AreEqual(2, effect.meshObjects.Count);
        Assert.AreEqual(6, effect.transform.childCount, "four layer objects and two mesh objects");
    }

    [Test]
    public void ACloneOfAnInitialisedEffectTakesOverItsMeshObjectWithAMeshOfItsOwn()
    {
        Material shared = TestLayers.PlainMaterial("Shared");
        EffectComponent effect = Effect("Original");
        Layer(effect, "First", shared);
        Layer(effect, "Second", shared);
        effect.Initialize();
        var copy = (GameObject)Object.Instantiate(effect.gameObject, Vector3.zero, Quaternion.identity);
        EffectComponent clone = copy.GetComponent<EffectComponent>();
        Assert.IsFalse(clone.initialized, "run-time state is not copied");
        Assert.AreEqual(0, clone.layers.Count);
        clone.Initialize();
        Assert.AreEqual(2, clone.layers.Count);
        Assert.AreEqual(1, clone.meshObjects.Count);
        Assert.AreEqual(3, copy.transform.childCount, "no second mesh object");
        Assert.AreSame(clone.layers[0].meshBuffer, clone.layers[1].meshBuffer);
        Mesh cloneMesh = clone.meshObjects[0].GetComponent<MeshFilter>().sharedMesh;
        Assert.AreNotSame(effect.meshObjects[0].GetComponent<MeshFilter>().sharedMesh, cloneMesh);
        Assert.AreSame(cloneMesh, clone.layers[0].meshBuffer.mesh);
        Assert.AreNotSame(effect.layers[0].idleNodes[0], clone.layers[0].idleNodes[0], "nodes of its own");
    }

    // The root's world scale counts, its holder's included, and is taken before the root's own scale is reset.
    [TestCase(1f, 2f, 1.5f)]
    [TestCase(2f, 1f, 3f)]
    [TestCase(2f, 2f, 1.5f)]
    public void TheMeshObjectsTakeTheEffectScaleBeforeTheRootIsReset(float holderScale, float rootScale,
                                                                   float meshWorldScale)
    {
        var holder = new GameObject("Holder");
        try
        {
            holder.transform.localScale = new Vector3(holderScale, holderScale, holderScale);
            EffectComponent effect = Effect("Big");
            effect.transform.parent = holder.transform;
            effect.transform.localScale = new Vector3(rootScale, rootScale, rootScale);
            effect.meshScale = 3f;
            Layer(effect, "Layer", TestLayers.PlainMaterial("Plain"));
            effect.Initialize();
            Assert.AreEqual(new Vector3(1f, 1f, 1f), effect.transform.localScale);
            Assert.AreEqual(new Vector3(meshWorldScale, meshWorldScale, meshWorldScale),
                            effect.meshObjects[0].transform.lossyScale);
        }
        finally
        {
            Object.DestroyImmediate(holder);
        }
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator TheMeshObjectsStayInTheWorldOnTheRootsLayerAndOnlyLayersThatAreOnRun()
    {
        EffectComponent effect = Effect("Moving");
        effect.gameObject.layer = 9;
        ParticleLayer on = Layer(effect, "On", TestLayers.PlainMaterial("Plain"));
        ParticleLayer off = Layer(effect, "Off", TestLayers.PlainMaterial("Other"));
        on.nodesPerSecond = 1000f;
        off.nodesPerSecond = 1000f;
        off.gameObject.SetActive(false);
        effect.Initialize();
        Assert.IsTrue(off.gameObject.activeSelf, "a layer is switched on when its effect finds it");
        Assert.AreEqual(2, effect.meshObjects.Count);
        foreach (GameObject meshObject in effect.meshObjects)
        {
            Assert.AreEqual(9, meshObject.layer, meshObject.name + ": the root's object layer");
        }
        yield return null;
        effect.ResetEffect();
        off.gameObject.SetActive(false);
        effect.transform.position = new Vector3(5f, 1f, 0f);
        effect.transform.rotation = Quaternion.Euler(0f, 0f, 30f);
        yield return null;
        yield return null;
        Assert.AreEqual(1, TestLayers.ActiveCount(on));
        Assert.AreEqual(0, TestLayers.ActiveCount(off), "a layer whose object is off does not run");
        foreach (GameObject meshObject in effect.meshObjects)
        {
            Assert.AreEqual(Vector3.zero, meshObject.transform.position, meshObject.name + " after the root moved");
            Assert.Less((meshObject.transform.rotation * Vector3.right - Vector3.right).magnitude, 1e-4f, "and turned");
        }
    }

    // Two light actions whose lamps shine for as long as the effect plays.
    [PlayTest(MaxFrames = 8)]
    public IEnumerator TheActionsRunOnTheEffectsClockWhileOnAndAreResetWithIt()
    {
        EffectComponent effect = Effect("Lit");
        var lamps = new Light[2];
        var actions = new TimedActionComponent[2];
        for (int i = 0; i < 2; ++i)
        {
            lamps[i] = new GameObject("Lamp " + i, typeof(Light)).GetComponent<Light>();
            var child = new GameObject("Action " + i);
            child.transform.parent = effect.transform;
            actions[i] = child.AddComponent<TimedActionComponent>();
            actions[i].kind = TimedActionKind.Light;
            actions[i].actionLight = lamps[i];
            actions[i].endTime = 1000f;
        }
        lamps[0].gameObject.SetActive(true);
        effect.Initialize();
        CollectionAssert.AreEqual(actions, effect.actions, "in child order");
        Assert.IsFalse(lamps[0].gameObject.activeSelf, "made when found");
        yield return null;
        effect.ResetEffect();
        actions[1].gameObject.SetActive(false);
        yield return null;
        Assert.IsTrue(lamps[0].gameObject.activeSelf, "inside its window");
        Assert.IsFalse(lamps[1].gameObject.activeSelf, "an action whose object is off does not run");
        effect.ResetEffect();
        Assert.IsFalse(lamps[0].gameObject.activeSelf, "a reset rewinds it");
        yield return null;
        Assert.IsTrue(lamps[0].gameObject.activeSelf);
        effect.Deactivate();
        Assert.IsFalse(lamps[0].gameObject.activeSelf, "switching the effect off resets it");
    }

    [PlayTest(MaxFrames = 16)]
    public IEnumerator ALayerWaitsForItsStartDelayAfterEveryReset()
    {
        float f = VeltoEngine.Testing.Play.frameSeconds;
        EffectComponent effect = Effect("Delayed");
        ParticleLayer layer = Layer(effect, "Layer", TestLayers.PlainMaterial("Plain"));
        layer.startDelay = 2.5f * f;
        layer.nodesPerSecond = 1000f;
        effect.Initialize();
        yield return null;
        effect.ResetEffect();
        var counts = new int[5];
        for (int i = 0; i < 5; ++i)
        {
            yield return null;
            counts[i] = TestLayers.ActiveCount(layer);
        }
        CollectionAssert.AreEqual(new[] { 0, 0, 1, 1, 1 }, counts, "first run once the time exceeds the delay");
        effect.ResetEffect();
        Assert.AreEqual(0, TestLayers.ActiveCount(layer));
        yield return null;
        Assert.AreEqual(0, TestLayers.ActiveCount(layer), "waiting again");

        float before = effect.effectTime;
        effect.Activate();
        Assert.AreEqual(before, effect.effectTime, "activating an active effect changes nothing");
        yield return null;
        yield return null;
        Assert.AreEqual(1, TestLayers.ActiveCount(layer));
        effect.Deactivate();
        yield return null;
        effect.Activate();
        Assert.AreEqual(0f, effect.effectTime, "activating an effect that is off restarts it");
        Assert.AreEqual(0, TestLayers.ActiveCount(layer), "with its nodes back");
        yield return null;
        Assert.AreEqual(0, TestLayers.ActiveCount(layer), "and its delay ahead");
    }

    [PlayTest(MaxFrames = 40)]
    public IEnumerator AnEffectOfLimitedLoopsSwitchesOffAfterItsLastNodeAndPlaysAgain()
    {
        float f = VeltoEngine.Testing.Play.frameSeconds;
        EffectComponent effect = Effect("Loops");
        ParticleLayer layer = Layer(effect, "Layer", TestLayers.PlainMaterial("Plain"));
        layer.maxNodes = 3;
        layer.loopCount = 1;
        layer.loopSeconds = 3.5f * f;
        layer.nodesPerSecond = 1f / f;
        layer.endlessLife = false;
        layer.lifeLow = layer.lifeHigh = 4.5f * f;
        EffectComponent empty = Effect("Empty");
        var bare = new GameObject("Bare");
        bare.transform.parent = empty.transform;
        bare.AddComponent<ParticleLayer>();
        effect.Initialize();
        empty.Initialize();
        yield return null;
        effect.ResetEffect();
        int frames = 0;
        while (EffectComponent.IsObjectActive(effect.gameObject) && frames < 30)
        {
            yield return new WaitForEndOfFrame();
            ++frames;
        }
        Assert.AreEqual(3, layer.idleCount);
        Assert.Less(frames, 12, "three nodes of 4.5 frames in a loop of 3.5");
        Assert.Greater(frames, 5);
        Assert.IsTrue(EffectComponent.IsObjectActive(empty.gameObject), "no usable layer never finishes");

        effect.Activate();
        Assert.IsTrue(EffectComponent.IsObjectActive(layer.gameObject));
        yield return null;
        yield return null;
        Assert.Greater(TestLayers.ActiveCount(layer), 0, "playing again");
    }

    [PlayTest(MaxFrames = 40)]
    public IEnumerator StopEmissionLetsAnEffectRunOutAndDeactivateHidesItAtOnce()
    {
        float f = VeltoEngine.Testing.Play.frameSeconds;
        EffectComponent effect = Effect("Stream");
        ParticleLayer layer = Layer(effect, "Layer", TestLayers.PlainMaterial("Plain"));
        layer.maxNodes = 8;
        layer.nodesPerSecond = 1f / f;
        layer.endlessLife = false;
        layer.lifeLow = layer.lifeHigh = 3.5f * f;
        effect.Initialize();
        yield return null;
        effect.ResetEffect();
        for (int i = 0; i < 6; ++i)
            yield return null;
        Assert.IsTrue(EffectComponent.IsObjectActive(effect.gameObject), "a stream never ends by itself");
        effect.StopEmission();
        int frames = 0;
        while (EffectComponent.IsObjectActive(effect.gameObject) && frames < 30)
        {
            yield return new WaitForEndOfFrame();
            ++frames;
        }
        Assert.LessOrEqual(frames, 5, "the last nodes run out");
        Assert.AreEqual(8, layer.idleCount);

        effect.Activate();
        yield return null;
        effect.Deactivate();
        Assert.IsFalse(EffectComponent.IsObjectActive(effect.gameObject));
        Assert.IsFalse(EffectComponent.IsObjectActive(effect.meshObjects[0]), "its mesh is hidden with it");
        effect.Deactivate();
        Assert.IsFalse(EffectComponent.IsObjectActive(effect.gameObject), "again: nothing happens");
        effect.StopEmission();
        Assert.AreEqual(-1f, layer.emitter.loopsLeft, "an effect that is off is not stopped");
    }
}
}
