using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// An interface written as content: the game's scripts named in a prefab, filled by the builder, cloned and drawn.
public class PrefabTests
{
    WidgetStage stage;

    [SetUp]
    public void OpenStage()
    {
        stage = WidgetStage.Open();
    }

    [TearDown]
    public void CloseStage()
    {
        stage.Close();
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator AClonedBoardDrawsItsWidgetsClipped()
    {
        var board = (GameObject)Object.Instantiate(Resources.Load("Widgets/Board"));
        var panel = board.GetComponent<UIPanelClip>();
        Assert.AreEqual(UIDrawBatch.ClipMode.ClipSharp, panel.clipMode);
        Assert.AreEqual(64, board.GetComponent<UIScreenRoot>().fixedHeight);
        TestQuad[] quads = board.GetComponentsInChildren<TestQuad>();
        Assert.AreEqual(3, quads.Length);
        Assert.AreEqual("Plain", quads[0].material.name);
        yield return new WaitForEndOfFrame();

        stage.Save("board");
        Assert.AreEqual(1, panel.drawBatches.count, "one material, one batch");
        Assert.AreEqual(8, panel.drawBatches[0].GetComponent<MeshFilter>().sharedMesh.vertexCount, "the blue one culled");
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, 0), "the middle");
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(17, 0), "the inner half across the edge");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(22, 0), "its outer half");
        WidgetStage.AssertColor(WidgetStage.kBackground, stage.At(0, 26), "the culled one");
    }
}
}
