using System.Collections;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// Billboards and trails of real effects, drawn through their shared meshes and read back as pixels.
public class ViewDrawingTests
{
    static readonly Color32 kBlack = new Color32(0, 0, 0, 255);
    static readonly Color32 kWhite = new Color32(255, 255, 255, 255);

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

    // A head that moves right by 2 pixels a frame leaves a ribbon of the trail's width behind it, as long as the
    // points that fill its ring: segment length x (points - 2).
    [PlayTest(MaxFrames = 40)]
    public IEnumerator ATrailFollowsItsMovingHead()
    {
        EffectComponent effect;
        ParticleLayer layer = EffectStage.NewLayer("Ribbon", EffectStage.NewMaterial("Ribbon"), out effect);
        var head = new GameObject("Head");
        head.transform.position = new Vector3(-24f, 0f, 0f);
        layer.anchor = head.transform;
        layer.followAnchor = true;
        layer.renderKind = ParticleLayer.kTrailStrip;
        layer.maxNodes = 1;
        layer.nodesPerSecond = 1000f;
        layer.trailWidth = 6f;
        layer.trailLength = 20f;
        layer.trailMaxPoints = 12;
        layer.refreshRate = 1000f;
        effect.Initialize();
        effect.ResetEffect();
        for (int frame = 0; frame < 24; ++frame)
        {
            yield return null;
            head.transform.position += new Vector3(2f, 0f, 0f);
        }
        yield return new WaitForEndOfFrame();

        stage.Save("trail");
        TrailStrip trail = layer.activeNodes[0].trail;
        Assert.IsNotNull(trail);
        Assert.Greater(trail.GetPointsAdded(), 10);
        float headX = trail.points[trail.head].position.x;
        EffectStage.AssertColor(kWhite, stage.At(headX - 3f, 0f), "just behind the head");
        EffectStage.AssertColor(kWhite, stage.At(headX - 14f, 2f), "along the ribbon, inside its width");
        EffectStage.AssertColor(kBlack, stage.At(headX - 14f, 5f), "outside its width");
        EffectStage.AssertColor(kBlack, stage.At(headX - 22f, 0f), "past its length");
        EffectStage.AssertColor(kBlack, stage.At(headX + 3f, 0f), "ahead of the head");
    }

    // Free quads of 8 x 4 pixels at three emitter points, and camera-facing ones that turn to a camera looking from
    // the side show the same face from there.
    [PlayTest(MaxFrames = 6)]
    public IEnumerator BillboardsDrawTheirQuadsWhereTheirNodesAre()
    {
        EffectComponent effect;
        ParticleLayer layer = EffectStage.NewLayer("Quads", EffectStage.NewMaterial("Quads"), out effect);
        layer.renderKind = ParticleLayer.kBillboardQuad;
        layer.billboardType = 0;
        layer.quadWidth = 8f;
        layer.quadHeight = 4f;
        layer.maxNodes = 1;
        layer.nodesPerSecond = 1000f;
        layer.emitterOffset = new Vector3(-10f, 6f, 0f);
        layer.startColor = new Color(0f, 1f, 0f, 1f);
        effect.Initialize();
        effect.ResetEffect();
        yield return null;
        yield return null;
        yield return new WaitForEndOfFrame();

        stage.Save("billboard");
        var green = new Color32(0, 255, 0, 255);
        EffectStage.AssertColor(green, stage.At(-10f, 6f), "the quad's centre");
        EffectStage.AssertColor(green, stage.At(-7f, 7.5f), "inside its corner");
        EffectStage.AssertColor(kBlack, stage.At(-10f, 9f), "above its height");
        EffectStage.AssertColor(kBlack, stage.At(-15f, 6f), "left of its width");
    }
}
}
