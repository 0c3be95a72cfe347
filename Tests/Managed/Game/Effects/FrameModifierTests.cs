using System.Collections.Generic;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Effects
{
// Sprite-sheet frames set up by the layer and stepped by the frame-sheet modifier.
public class FrameModifierTests
{
    static FrameSheet Sheet(int frames)
    {
        var sheet = new FrameSheet();
        sheet.BuildGrid(0f, 0f, 1f / frames, 1f, frames, 1, frames);
        return sheet;
    }

    // The frame index at each update of `ticks` ticks of `dt` seconds.
    static List<int> Indices(FrameSheetModifier modifier, int ticks, float dt)
    {
        var indices = new List<int>();
        for (int i = 0; i < ticks; ++i)
        {
            modifier.Update(dt);
            indices.Add(modifier.frames.index);
        }
        return indices;
    }

    [Test]
    public void AGridLayerGivesEachNodeASheetAndStartsItOnTheFirstCell()
    {
        ParticleLayer layer = TestLayers.Build(2, l => {
            l.framesEnabled = true;
            l.framesSource = ParticleLayer.kGridFrames;
            l.gridColumns = 4;
            l.gridRows = 2;
            l.uvOrigin = new Vector2(0f, 0f);
            l.uvSize = new Vector2(1f, 1f);
            l.frameLoops = 2;
        });
        Assert.AreEqual(new Vector2(0.25f, 0.5f), layer.nodeUvSize);
        Assert.AreEqual(new Vector2(0f, 0f), layer.nodeUvOrigin);
        var first = (FrameSheetModifier)TestLayers.Node(layer, 0).Modifiers[0];
        var second = (FrameSheetModifier)TestLayers.Node(layer, 1).Modifiers[0];
        Assert.AreEqual(8, first.frames.uvs.Length);
        Assert.AreEqual(new Vector2(0.25f, 0.5f), first.frames.uvs[5]);
        Assert.AreNotSame(first.frames, second.frames, "a sheet of its own");
        Assert.AreEqual(2, second.frames.maxLoops, "passes over the sheet as the layer says");
        Assert.AreEqual(new object[] { 1f, false }, new object[] { first.cycleTime, first.randomStart });

        // A sheet read upwards: its cells keep a positive height, and the grid starts at the layer's origin.
        ParticleLayer shifted = TestLayers.Build(1, l => {
            l.framesEnabled = true;
            l.framesSource = ParticleLayer.kGridFrames;
            l.gridColumns = 2;
            l.gridRows = 2;
            l.uvOrigin = new Vector2(0.5f, 0.25f);
            l.uvSize = new Vector2(0.5f, -0.5f);
            l.frameCycleTime = 3f;
            l.randomUvStart = true;
        });
        Assert.AreEqual(new Vector2(0.25f, 0.25f), shifted.nodeUvSize);
        Assert.AreEqual(new Vector2(0.5f, 0.25f), shifted.nodeUvOrigin);
        var started = (FrameSheetModifier)TestLayers.Node(shifted, 0).Modifiers[0];
        Assert.AreEqual(new Vector2(0.75f, 0.5f), started.frames.uvs[3]);
        Assert.AreEqual(new object[] { 3f, true }, new object[] { started.cycleTime, started.randomStart });

        ParticleLayer single = TestLayers.Build(1, l => {
            l.framesEnabled = true;
            l.framesSource = ParticleLayer.kGridFrames;
        });
        Assert.AreEqual(0, TestLayers.Node(single, 0).Modifiers.Count, "one frame needs no stepping");

        VeltoEngine.Testing.Play.CaptureLog();
        foreach (int source in new[] { 0, 2 })
        {
            ParticleLayer other = TestLayers.Build(3, l => {
                l.framesEnabled = true;
                l.framesSource = source;
                l.uvOrigin = new Vector2(0.5f, 0.5f);
                l.uvSize = new Vector2(0.5f, 0.5f);
            });
            Assert.AreEqual(0, TestLayers.Node(other, 2).Modifiers.Count);
            Assert.AreEqual(new Vector2(0.5f, 0.5f), other.nodeUvSize, "the plain rectangle");
        }
        ParticleLayer empty = TestLayers.Build(3, l => {
            l.framesEnabled = true;
            l.framesSource = ParticleLayer.kGridFrames;
            l.gridColumns = 0;
        });
        Assert.AreEqual(0, TestLayers.Node(empty, 0).Modifiers.Count);
        Assert.AreEqual(3, TestLayers.Complaints().Length, "once a layer");
    }

    [Test]
    public void TheFirstUpdateTakesAFrameAtOnceAndStillCountsAFullStep()
    {
        ParticleNode node = TestLayers.Node(TestLayers.Build(1, null), 0);
        var modifier = new FrameSheetModifier(Sheet(4), 1f, node, false);
        List<int> indices = Indices(modifier, 20, 0.05f);
        // Frame 1 at once, then the timer climbs from -0.2: frame 2 ten ticks later, then one every five.
        Assert.AreEqual(1, indices[0]);
        Assert.AreEqual(1, indices[9]);
        Assert.AreEqual(2, indices[10]);
        Assert.AreEqual(2, indices[14]);
        Assert.AreEqual(3, indices[15]);
        Assert.AreEqual(new Vector2(0.75f, 0f), node.uvOrigin);
        Assert.AreEqual(new Vector2(0.25f, 1f), node.uvSize);
        modifier.Reset();
        CollectionAssert.AreEqual(indices, Indices(modifier, 20, 0.05f), "a reset starts the clock again");
    }

    [Test]
    public void WithoutACycleTimeTheNodesLifePacesTheFrames()
    {
        ParticleNode node = TestLayers.Node(TestLayers.Build(1, null), 0);
        node.lifetime = 2f;
        var paced = new FrameSheetModifier(Sheet(8), 0f, node, false);
        List<int> indices = Indices(paced, 9, 0.125f);
        CollectionAssert.AreEqual(new[] { 1, 1, 1, 2, 2, 3, 3, 4, 4 }, indices, "every 0.25 s after the first");

        node.lifetime = 0f;
        var endless = new FrameSheetModifier(Sheet(8), 0f, node, false);
        CollectionAssert.AreEqual(new[] { 1, 2, 3, 4 }, Indices(endless, 4, 0.01f), "a frame every update");
    }

    [Test]
    public void AFinishedSheetCollapsesTheRectangleAndAResetStartsItAgain()
    {
        ParticleNode node = TestLayers.Node(TestLayers.Build(1, null), 0);
        FrameSheet sheet = Sheet(2);
        sheet.maxLoops = 1;
        var modifier = new FrameSheetModifier(sheet, 0.2f, node, false);
        Indices(modifier, 10, 0.1f);
        Assert.AreEqual(Vector2.zero, node.uvOrigin);
        Assert.AreEqual(Vector2.zero, node.uvSize);
        modifier.Reset();
        Assert.AreEqual(0, sheet.index);
        Assert.AreEqual(0, sheet.loopsDone);
        modifier.Update(0.01f);
        Assert.AreEqual(new Vector2(0.5f, 0f), node.uvOrigin, "frame 1 again");

        // A random start is drawn when the modifier is made and again at each reset.
        var made = new HashSet<int>();
        var reset = new HashSet<int>();
        for (int i = 0; i < 200; ++i)
        {
            var random = new FrameSheetModifier(Sheet(5), 1f, node, true);
            made.Add(random.frames.index);
            random.Reset();
            reset.Add(random.frames.index);
        }
        CollectionAssert.AreEquivalent(new[] { 0, 1, 2, 3 }, made, "never the last frame");
        CollectionAssert.AreEquivalent(new[] { 0, 1, 2, 3 }, reset, "never the last frame after a reset");
    }
}
}
