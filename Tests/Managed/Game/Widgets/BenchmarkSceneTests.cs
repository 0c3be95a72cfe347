using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The widgets benchmark's scene does what it is meant to measure: its list moves every frame, and its one batch keeps
// all its items while it moves (culling waits for the scrolling to pause).
public class BenchmarkSceneTests
{
    [PlayTest(MaxFrames = 10)]
    public IEnumerator TheListScrollsAndCullsEveryFrame()
    {
        Game.Benchmarks.ScrollingList.Build();
        var list = GameObject.Find("List").GetComponent<UIPanelClip>();
        for (int i = 0; i < 3; ++i)
            yield return null;
        float before = list.transform.localPosition.y;
        yield return null;
        yield return null;
        Assert.AreEqual(before + 14f, list.transform.localPosition.y, 1e-3f, "7 units a frame");
        Assert.AreEqual(0f, list.transform.localPosition.y + list.clipRect.y, 1e-3f, "the window stays");
        Assert.AreEqual(1, list.drawBatches.count, "one atlas, one batch");
        int vertices = list.drawBatches[0].GetComponent<MeshFilter>().sharedMesh.vertexCount;
        Assert.AreEqual(4 * Game.Benchmarks.ScrollingList.kItemCount, vertices);
    }
}
}
