using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Unloading keeps what managed code can still reach, however it reaches it, and frees the rest. The asset is a
// resource that nothing in the level refers to; the tests hold on to its instance ID only, which keeps nothing.
public class UnloadUnusedAssetsTests
{
    const string AssetPath = "Menu/Frame";

    struct Slot
    {
        public int weight;
        public Object asset;
    }

    static Object s_Kept;
    static GameObject s_Prefab;
    static List<Object> s_Crowd;
    static List<Slot> s_Slots;
    static Slot s_StaticSlot;

    // One class of statics for each type argument, which the runtime makes only when a script first uses it.
    static class Shelf<T>
    {
        public static Object kept;
        public static T typed;
    }

    [TearDown]
    public void LetGo()
    {
        Shelf<Slot>.kept = null;
        Shelf<Object>.typed = null;
        s_Kept = null;
        if (s_Prefab != null)
            ((AnimatedFields)s_Prefab.GetComponent(typeof(AnimatedFields))).held = null;
        s_Prefab = null;
        if (s_Crowd != null)
        {
            foreach (Object member in s_Crowd)
            {
                if (member is GameObject)
                    Object.DestroyImmediate(member);
            }
        }
        s_Crowd = null;
        s_Slots = null;
        s_StaticSlot = new Slot();
    }

    // Made in a method of its own, so that no local of the test refers to the asset.
    static int LoadAndForget()
    {
        return Resources.Load(AssetPath).GetInstanceID();
    }

    [Test]
    public void AnAssetThatNothingReachesIsFreed()
    {
        int asset = LoadAndForget();
        Assert.IsTrue(Play.IsLoaded(asset));

        Play.UnloadUnusedAssets();

        Assert.IsFalse(Play.IsLoaded(asset));
    }

    [Test]
    public void AStaticFieldKeepsAnAssetAndWhatItRefersTo()
    {
        s_Kept = Resources.Load(AssetPath);
        int next = NextSwatchOf(s_Kept);

        Play.UnloadUnusedAssets();

        Assert.IsTrue(s_Kept);
        Assert.IsTrue(Play.IsLoaded(next));
    }

    [Test]
    public void AStructInsideAListKeepsAnAsset()
    {
        s_Slots = new List<Slot> {new Slot {weight = 1}, new Slot {weight = 2, asset = Resources.Load(AssetPath)}};
        int asset = s_Slots[1].asset.GetInstanceID();

        Play.UnloadUnusedAssets();

        Assert.IsTrue(Play.IsLoaded(asset));
    }

    [Test]
    public void AStaticStructKeepsAnAsset()
    {
        s_StaticSlot = new Slot {asset = Resources.Load(AssetPath)};
        int asset = s_StaticSlot.asset.GetInstanceID();

        Play.UnloadUnusedAssets();

        Assert.IsTrue(Play.IsLoaded(asset));
    }

    [Test]
    public void StaticFieldsOfAGenericClassKeepAnAsset()
    {
        Shelf<Slot>.kept = Resources.Load(AssetPath);
        Shelf<Object>.typed = Shelf<Slot>.kept;
        int asset = Shelf<Slot>.kept.GetInstanceID();
        Play.UnloadUnusedAssets();
        Shelf<Slot>.kept = null;

        Play.UnloadUnusedAssets();

        Assert.IsTrue(Play.IsLoaded(asset));
    }

    [Test]
    public void AnAssetIsFreedOnceItsStaticFieldLetsGo()
    {
        s_Kept = Resources.Load(AssetPath);
        int asset = s_Kept.GetInstanceID();
        Play.UnloadUnusedAssets();
        s_Kept = null;

        Play.UnloadUnusedAssets();

        Assert.IsFalse(Play.IsLoaded(asset));
    }

    // Also a field that a script inherits from its base class.
    [TestCase(typeof(AssetKeeper))]
    [TestCase(typeof(InheritingKeeper))]
    public void AScriptsFieldKeepsAnAsset(System.Type script)
    {
        var keeper = (AssetKeeper)Play.AddScript("Keeper", script);
        keeper.Hold(Resources.Load(AssetPath));
        int asset = keeper.HeldID();

        Play.UnloadUnusedAssets();

        Assert.IsTrue(Play.IsLoaded(asset));
    }

    // A static holds a prefab, whose script holds the asset in a field that is not stored: the walk from the statics
    // reaches the prefab, the engine's own references lead from it to its script, and a walk from the script's instance
    // reaches the asset.
    [Test]
    public void AnAssetHeldOnlyByTheScriptOfAPrefabThatAStaticHoldsIsKept()
    {
        s_Prefab = (GameObject)Resources.Load("Scripted/Lamp");
        int asset = HoldInPrefabScript(s_Prefab);

        Play.UnloadUnusedAssets();

        Assert.IsTrue(Play.IsLoaded(asset));
    }

    static int HoldInPrefabScript(GameObject prefab)
    {
        var fields = (AnimatedFields)prefab.GetComponent(typeof(AnimatedFields));
        fields.held = Resources.Load(AssetPath);
        return fields.held.GetInstanceID();
    }

    // More engine objects reached than the walk first has room for: it is made again with more, and the asset reached
    // after all of them is kept.
    [Test]
    public void AnAssetReachedAfterMoreObjectsThanTheWalkFirstHasRoomForIsKept()
    {
        s_Crowd = new List<Object>();
        for (int i = 0; i < 5000; ++i)
            s_Crowd.Add(new GameObject("Crowd"));
        s_Crowd.Add(Resources.Load(AssetPath));
        int asset = s_Crowd[s_Crowd.Count - 1].GetInstanceID();

        Play.UnloadUnusedAssets();

        Assert.IsTrue(Play.IsLoaded(asset));
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator ARunningCoroutineKeepsAnAsset()
    {
        var keeper = (AssetKeeper)Play.AddScript("Keeper", typeof(AssetKeeper));
        keeper.StartCoroutine("KeepWhileWaiting", AssetPath);
        int asset = keeper.waitingFor;
        yield return null;

        Play.UnloadUnusedAssets();

        Assert.IsTrue(Play.IsLoaded(asset));
        keeper.StopCoroutine("KeepWhileWaiting");
        yield return null;
        Play.UnloadUnusedAssets();
        Assert.IsFalse(Play.IsLoaded(asset));
    }

    // The instance ID of the swatch that this one's m_Next names, found among all loaded objects.
    static int NextSwatchOf(Object swatch)
    {
        foreach (Object loaded in Resources.FindObjectsOfTypeAll(typeof(Object)))
        {
            if (loaded.name == "Blue")
                return loaded.GetInstanceID();
        }
        Assert.Fail("The frame's next swatch is not loaded");
        return 0;
    }
}

// Holds an asset in a field that is not stored, or in a coroutine's local.
public class AssetKeeper : MonoBehaviour
{
    Object held;
    public int waitingFor;

    public void Hold(Object asset)
    {
        held = asset;
    }

    public int HeldID()
    {
        return held.GetInstanceID();
    }

    public IEnumerator KeepWhileWaiting(string path)
    {
        Object asset = Resources.Load(path);
        waitingFor = asset.GetInstanceID();
        yield return new WaitForSeconds(1000f);
        Debug.Log(asset.name);
    }
}

public class InheritingKeeper : AssetKeeper
{
}
}
