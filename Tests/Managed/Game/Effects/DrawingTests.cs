using System.Collections;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// Effects whose nodes draw through the shared mesh of their material, read back as pixels.
public class DrawingTests
{
    static readonly Color32 kBlack = new Color32(0, 0, 0, 255);

    EffectStage stage;

    [SetUp]
    public void OpenStage()
    {
        stage = EffectStage.Open();
    }

    [TearDown]
    public void CloseStage()
    {
        stage.Close();
    }

    static ParticleLayer OneNodeLayer(string name, Material material, out EffectComponent effect)
    {
        ParticleLayer layer = EffectStage.NewLayer(name, material, out effect);
        layer.nodesPerSecond = 1000f;
        layer.maxNodes = 1;
        return layer;
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator AMeshNodeDrawsItsCopyAtTheEmitterWithItsColour()
    {
        EffectComponent effect;
        ParticleLayer layer = OneNodeLayer("Tile", EffectStage.NewMaterial("Tile"), out effect);
        layer.renderKind = ParticleLayer.kMeshCopy;
        layer.copyMesh = EffectStage.FlatSquare(5f);
        layer.direction = new Vector3(0f, 0f, -1f);
        layer.emitterOffset = new Vector3(10f, -8f, 0f);
        layer.startColor = new Color(0f, 1f, 0f, 1f);
        effect.Initialize();
        effect.ResetEffect();
        yield return null;
        yield return null;
        yield return new WaitForEndOfFrame();

        stage.Save("mesh-node");
        Assert.AreEqual(1, effect.meshObjects.Count);
        Assert.AreEqual(0, layer.idleCount, "the one node is out");
        EffectStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(10, -8), "the tile's centre");
        EffectStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(14, -4), "inside its corner");
        EffectStage.AssertColor(kBlack, stage.At(16, -8), "beside it");
        EffectStage.AssertColor(kBlack, stage.At(0, 0), "the origin, where a resting node would sit");
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator AConeNodeDrawsAnOpenTubeAlongItsAxis()
    {
        EffectComponent effect;
        ParticleLayer layer = OneNodeLayer("Tube", EffectStage.NewMaterial("Tube"), out effect);
        layer.renderKind = ParticleLayer.kConeFan;
        layer.coneExtent = new Vector2(6f, 12f);
        layer.coneSides = 16;
        layer.direction = new Vector3(0f, 1f, 0f);
        layer.startColor = new Color(1f, 0f, 0f, 1f);
        effect.Initialize();
        effect.ResetEffect();
        yield return null;
        yield return null;
        yield return new WaitForEndOfFrame();

        stage.Save("cone-node");
        EffectStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, 6), "the middle of the tube");
        EffectStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(-5, 1), "near its lower left");
        EffectStage.AssertColor(kBlack, stage.At(0, -2), "below its lower ring");
        EffectStage.AssertColor(kBlack, stage.At(0, 14), "above its upper ring");
        EffectStage.AssertColor(kBlack, stage.At(8, 6), "beside it");
    }

    [PlayTest(MaxFrames = 8)]
    public IEnumerator AFinishedNodeLeavesNothingOnScreen()
    {
        EffectComponent effect;
        ParticleLayer layer = OneNodeLayer("Blink", EffectStage.NewMaterial("Blink"), out effect);
        layer.renderKind = ParticleLayer.kMeshCopy;
        layer.copyMesh = EffectStage.FlatSquare(5f);
        layer.direction = new Vector3(0f, 0f, -1f);
        layer.endlessLife = false;
        layer.lifeLow = layer.lifeHigh = 0.5f * VeltoEngine.Testing.Play.frameSeconds;
        layer.loopCount = 1;
        layer.loopSeconds = 0.5f * VeltoEngine.Testing.Play.frameSeconds;
        effect.effectDuration = 100f;
        effect.Initialize();
        effect.ResetEffect();
        yield return null;
        yield return null;
        yield return null;
        yield return new WaitForEndOfFrame();

        stage.Save("finished-node");
        Assert.AreEqual(1, layer.idleCount, "the node is back");
        EffectStage.AssertColor(kBlack, stage.At(0, 0), "where it was");
    }
}
}
