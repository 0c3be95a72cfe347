using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The game's examples level (Content/Examples), as the player loads it: its own camera and event camera, drawn here
// into a texture 320 pixels wide (160 layout units, two pixels a unit), and its inventory worked by taps.
public class ExamplesLevelTests
{
    const int kSide = 320;
    static readonly Color32 kAmber = new Color32(224, 160, 48, 255);

    RenderTexture target;
    TestPreferences preferences;

    [SetUp]
    public void Open()
    {
        preferences = TestPreferences.Open();
        OffscreenDevice.Open(kSide, kSide);
        target = RenderTexture.GetTemporary(kSide, kSide, 16);
        UIInvSlot.carriedItem = null;
        Application.LoadLevelAdditive("Examples");
    }

    [TearDown]
    public void Close()
    {
        foreach (string name in new[] { "Eye", "Catalog", "Outfit", "Examples" })
        {
            GameObject found = GameObject.Find(name);
            if (found != null)
                Object.DestroyImmediate(found);
        }
        UIInvSlot.carriedItem = null;
        UICamera.selectedObject = null;
        UICamera.touchPointers.Clear();
        UICamera.hoverHolds.Clear();
        UICamera.hoverTarget = null;
        VeltoEngine.Testing.Play.UnloadUnusedAssets();
        RenderTexture.ReleaseTemporary(target);
        OffscreenDevice.Close();
        preferences.Close();
    }

    int CountAmber(float x0, float y0, float x1, float y1)
    {
        int count = 0;
        for (int y = (int)(160 + 2 * y0); y < (int)(160 + 2 * y1); ++y)
        {
            for (int x = (int)(160 + 2 * x0); x < (int)(160 + 2 * x1); ++x)
            {
                if (ShowcaseStage.IsNear(kAmber, OffscreenDevice.ReadPixel(target, x, y), 8))
                    ++count;
            }
        }
        return count;
    }

    // The starting gear puts the sword on the outfit's weapon slot; a tap picks it up, a tap on the bag's first cell
    // (a clone of the cell prefab) puts it there, and the icon moves with it.
    [PlayTest(MaxFrames = 20)]
    public IEnumerator TapsCarryTheSwordFromTheOutfitIntoTheBag()
    {
        yield return null;
        var eye = GameObject.Find("Eye");
        Assert.IsNotNull(eye, "the level's camera");
        Assert.IsNotNull(eye.GetComponent<UICamera>(), "with its event camera");
        OffscreenDevice.SetTargetTexture(eye.camera, target);
        InvOutfit outfit = GameObject.Find("Outfit").GetComponent<InvOutfit>();
        UIInvBag bag = GameObject.Find("Examples").transform.Find("Bag").GetComponent<UIInvBag>();
        yield return null;
        yield return new WaitForEndOfFrame();
        OffscreenDevice.SavePng(target, "/tmp/widgets-examples-start.png");
        Assert.IsNotNull(outfit.GetItem(InvSlotKind.Weapon), "the starting gear");
        Assert.AreEqual(4, bag.transform.childCount, "four cells cloned");
        Assert.Greater(CountAmber(-66f, 34f, -54f, 46f), 30, "the sword's icon on the weapon slot");
        Assert.AreEqual(0, CountAmber(-64f, -3f, -50f, 9f), "the first cell empty");

        foreach (object frame in ShowcaseStage.Tap(-60f, 40f))
            yield return frame;
        Assert.IsNotNull(UIInvSlot.carriedItem, "picked up");
        Assert.IsNull(outfit.GetItem(InvSlotKind.Weapon));
        foreach (object frame in ShowcaseStage.Tap(-57f, 3f))
            yield return frame;
        Assert.IsNull(UIInvSlot.carriedItem, "put down");
        Assert.IsNotNull(bag.GetItem(0));
        Assert.AreEqual("Sword", bag.GetItem(0).template.itemName);
        yield return new WaitForEndOfFrame();
        OffscreenDevice.SavePng(target, "/tmp/widgets-examples-moved.png");
        Assert.AreEqual(0, CountAmber(-66f, 34f, -54f, 46f), "the weapon slot empty");
        Assert.Greater(CountAmber(-64f, -3f, -50f, 9f), 30, "the sword's icon in the first cell");
    }
}
}
