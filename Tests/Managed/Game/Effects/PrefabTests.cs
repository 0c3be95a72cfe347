using System.Collections;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// Effects stored as prefabs by the builder, loaded, copied and drawn.
public class PrefabTests
{
    static readonly Color32 kRed = new Color32(255, 0, 0, 255);
    static readonly Color32 kGreen = new Color32(0, 255, 0, 255);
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

    [PlayTest(MaxFrames = 6)]
    public IEnumerator ALoadedEffectAndACloneOfItDrawTheirLayersWhereTheyStand()
    {
        var prefab = (GameObject)Resources.Load("Effects/Burst");
        Assert.IsNotNull(prefab);
        var first = (GameObject)Object.Instantiate(prefab, new Vector3(-15f, 0f, 0f), Quaternion.identity);
        EffectComponent left = first.GetComponent<EffectComponent>();
        Assert.AreEqual(2, first.transform.childCount);
        left.Initialize();
        Assert.AreEqual(2, left.layers.Count);
        Assert.AreEqual(1, left.meshObjects.Count, "one material, one mesh");
        Assert.AreEqual(16, left.layers[0].coneSides, "settings come from the file");
        var second = (GameObject)Object.Instantiate(first, new Vector3(15f, 0f, 0f), Quaternion.identity);
        EffectComponent right = second.GetComponent<EffectComponent>();
        right.Initialize();
        Assert.AreEqual(1, right.meshObjects.Count, "the copied mesh object is taken over");
        left.ResetEffect();
        right.ResetEffect();
        yield return null;
        yield return null;
        yield return new WaitForEndOfFrame();

        stage.Save("prefab-burst");
        foreach (float x in new[] { -15f, 15f })
        {
            string which = x < 0f ? "the loaded copy" : "its clone";
            EffectStage.AssertColor(kGreen, stage.At(x, 5f), which + ": the tile");
            EffectStage.AssertColor(kRed, stage.At(x + 8f, -1f), which + ": the ring's right");
            EffectStage.AssertColor(kRed, stage.At(x, -8f), which + ": the ring's foot");
            EffectStage.AssertColor(kBlack, stage.At(x, -2f), which + ": inside the ring");
            EffectStage.AssertColor(kBlack, stage.At(x, -12f), which + ": outside it");
        }
    }
}
}
