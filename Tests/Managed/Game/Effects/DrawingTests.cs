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
        layer.lifeLow = layer.lifeHigh = 0.5f * Play.frameSeconds;
        layer.loopCount = 1;
        layer.loopSeconds = 0.5f * Play.frameSeconds;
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

    // An effect at `centre` whose `count` nodes are tiles of one pixel, placed by `shape`.
    static ParticleLayer Dots(string name, Vector3 centre, int count, Color color, System.Action<ParticleLayer> shape)
    {
        EffectComponent effect;
        ParticleLayer layer = EffectStage.NewLayer(name, EffectStage.NewMaterial(name), out effect);
        effect.transform.position = centre;
        layer.renderKind = ParticleLayer.kMeshCopy;
        layer.copyMesh = EffectStage.FlatSquare(0.5f);
        layer.direction = new Vector3(0f, 0f, -1f);
        layer.anchor = layer.transform;
        layer.maxNodes = count;
        layer.nodesPerSecond = 100000f;
        layer.startColor = color;
        shape(layer);
        effect.Initialize();
        effect.ResetEffect();
        return layer;
    }

    static int LitPixels(EffectStage stage, Color32 color, int x0, int y0, int x1, int y1)
    {
        int lit = 0;
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                if (stage.At(x, y).Equals(color))
                    ++lit;
            }
        }
        return lit;
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator EachEmitterShapePutsItsNodesWhereItSays()
    {
        var red = new Color32(255, 0, 0, 255);
        var green = new Color32(0, 255, 0, 255);
        var blue = new Color32(0, 0, 255, 255);
        var white = new Color32(255, 255, 255, 255);
        Dots("Circle", new Vector3(-16f, 16f, 0f), 8, Color.red, l => {
            l.emitterShape = NodeEmitter.kCircle;
            l.orderedPlacement = true;
            l.shapeRadius = 8f;
            l.circleAxis = new Vector3(0f, 0f, 1f);
        });
        Dots("Line", new Vector3(8f, 16f, 0f), 4, Color.green, l => {
            l.emitterShape = NodeEmitter.kLine;
            l.orderedPlacement = true;
            l.lineFrom = 0f;
            l.lineTo = 16f;
            // The line runs along its anchor's forward axis: turned to +x here.
            var anchor = new GameObject("Line anchor").transform;
            anchor.position = l.transform.position;
            anchor.rotation = Quaternion.Euler(0f, 90f, 0f);
            l.anchor = anchor;
        });
        Dots("Box", new Vector3(-16f, -16f, 0f), 40, Color.blue, l => {
            l.emitterShape = NodeEmitter.kBox;
            l.boxExtent = new Vector3(8f, 8f, 0f);
        });
        Dots("Sphere", new Vector3(16f, -16f, 0f), 60, Color.white, l => {
            l.emitterShape = NodeEmitter.kSphere;
            l.shapeRadius = 8f;
        });
        yield return null;
        yield return null;
        yield return new WaitForEndOfFrame();

        stage.Save("shapes");
        for (int i = 0; i < 8; ++i)
        {
            float angle = (float)System.Math.PI / 4f * (i + 1);
            Vector2 at = new Vector2(-16f + 8f * Mathf.Cos(angle), 16f + 8f * Mathf.Sin(angle));
            int x = Mathf.RoundToInt(at.x);
            int y = Mathf.RoundToInt(at.y);
            Assert.Greater(LitPixels(stage, red, x - 1, y - 1, x + 1, y + 1), 0, "circle node " + i + " near " + at);
        }
        Assert.AreEqual(0, LitPixels(stage, red, -18, 14, -14, 18), "nothing at the circle's centre");
        for (int i = 1; i <= 4; ++i)
            Assert.Greater(LitPixels(stage, green, 8 + 4 * i - 1, 15, 8 + 4 * i, 16), 0, "line node " + i);
        Assert.AreEqual(0, LitPixels(stage, green, 7, 14, 9, 18), "never the line's start");
        Assert.Greater(LitPixels(stage, blue, -21, -21, -11, -11), 10, "the box's nodes");
        Assert.AreEqual(0, LitPixels(stage, blue, -32, -32, -22, 0) + LitPixels(stage, blue, -10, -32, 0, 0),
                        "none outside the box");
        Assert.Greater(LitPixels(stage, white, 7, -25, 25, -7), 10, "the sphere's nodes");
        Assert.AreEqual(0, LitPixels(stage, white, 0, -32, 6, 0) + LitPixels(stage, white, 26, -32, 32, 0),
                        "none off the sphere");
    }
}
}
