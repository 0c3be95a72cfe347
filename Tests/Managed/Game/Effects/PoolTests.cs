using System.Collections;
using System.Collections.Generic;
using Glimmer;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Effects
{
// The effect pool: copies by name, handed out while off and cloned when all are busy.
public class PoolTests
{
    // A pool holding an inactive template "Spark" (one point layer of one endless node) and a child "Plain" with no
    // effect.
    static EffectPool NewPool(Vector3 position)
    {
        var poolObject = new GameObject("Pool");
        poolObject.transform.position = position;
        AddSpark(poolObject.transform);
        new GameObject("Plain").transform.parent = poolObject.transform;
        return poolObject.AddComponent<EffectPool>();
    }

    static GameObject AddSpark(Transform pool)
    {
        var template = new GameObject("Spark");
        template.transform.parent = pool;
        template.AddComponent<EffectComponent>();
        var child = new GameObject("Spark Layer");
        child.transform.parent = template.transform;
        ParticleLayer layer = child.AddComponent<ParticleLayer>();
        layer.material = TestLayers.PlainMaterial("Plain");
        layer.renderKind = ParticleLayer.kMeshCopy;
        layer.copyMesh = EffectStage.FlatSquare(0.5f);
        layer.nodesPerSecond = 1000f;
        template.SetActive(false);
        return template;
    }

    // Two children of one name are two copies of one effect, in child order: a request takes the first that is off,
    // and the calls on the first copy take the first and say that there are more.
    [Test]
    public void ChildrenOfOneNameAreCopiesOfOneEffect()
    {
        var poolObject = new GameObject("Pool");
        GameObject first = AddSpark(poolObject.transform);
        GameObject second = AddSpark(poolObject.transform);
        EffectPool pool = poolObject.AddComponent<EffectPool>();
        List<EffectComponent> copies = pool.effects["Spark"];
        Assert.AreEqual(2, copies.Count);
        Assert.AreSame(first, copies[0].gameObject);
        Assert.AreSame(second, copies[1].gameObject);
        Assert.IsTrue(copies[1].initialized);
        Assert.AreEqual(2, pool.CountIdle("Spark"));
        Assert.AreSame(copies[0], pool.Spawn("Spark"));
        Assert.AreSame(copies[1], pool.GetIdleEffect("Spark"));

        VeltoEngine.Testing.Play.CaptureLog();
        pool.Spawn("Spark");
        pool.DeactivateFirst("Spark");
        Assert.IsFalse(first.activeSelf, "the first copy is switched off");
        Assert.IsTrue(second.activeSelf, "the second is left alone");
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length, "several copies: the first is used");
    }

    // A copy is made off, under the pool, at the world origin with no turn, however its template stands and whether
    // or not it plays.
    [Test]
    public void ACopyIsMadeOffAtTheOriginUnturned()
    {
        EffectPool pool = NewPool(new Vector3(10f, 0f, 0f));
        Transform template = pool.transform.Find("Spark");
        template.rotation = Quaternion.AngleAxis(90f, Vector3.forward);
        template.position = new Vector3(3f, 4f, 5f);
        template.gameObject.SetActive(true);
        EffectComponent copy = pool.AddCopy("Spark");
        Assert.IsFalse(EffectComponent.IsObjectActive(copy.gameObject));
        Assert.AreSame(pool.transform, copy.transform.parent);
        Assert.AreEqual(Vector3.zero, copy.transform.position);
        Assert.Less((copy.transform.rotation * Vector3.right - Vector3.right).magnitude, 1e-5f, "unturned");
        Assert.AreEqual(1, pool.CountIdle("Spark"), "the copy, not its template");
        Assert.AreSame(copy, pool.effects["Spark"][1]);
        Assert.IsTrue(copy.initialized, "initialised once made");
    }

    [Test]
    public void SpawningABusyNameClonesItsTemplateUnderTheSameName()
    {
        EffectPool pool = NewPool(new Vector3(10f, 0f, 0f));
        pool.transform.Find("Spark").localPosition = Vector3.zero;
        Assert.AreSame(pool, EffectPool.GetInstance());
        Assert.AreEqual(1, pool.CountIdle("Spark"));
        EffectComponent first = pool.Spawn("Spark");
        EffectComponent second = pool.Spawn("Spark");
        Assert.AreEqual("Spark", first.name);
        Assert.AreNotSame(first, second);
        Assert.AreEqual("Spark", second.name);
        Assert.AreSame(pool.transform, second.transform.parent);
        Assert.AreEqual(Vector3.zero, second.transform.position, "a clone is made at the world origin");
        Assert.IsTrue(second.initialized);
        Assert.AreEqual(2, pool.effects["Spark"].Count);
        Assert.AreEqual(0, pool.CountIdle("Spark"));
        Assert.IsTrue(pool.IsFirstActive("Spark"));

        pool.DeactivateFirst("Spark");
        Assert.IsFalse(pool.IsFirstActive("Spark"));
        Assert.AreEqual(1, pool.CountIdle("Spark"));
        Assert.AreSame(first, pool.GetIdleEffect("Spark"), "the earliest free copy");
    }

    [Test]
    public void NamesThePoolDoesNotHoldAreAnsweredWithNothing()
    {
        EffectPool pool = NewPool(Vector3.zero);
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.AreEqual(0, pool.CountIdle("Nothing"));
        Assert.AreEqual(0, VeltoEngine.Testing.Play.LoggedMessages().Length, "counting logs nothing");
        Assert.IsNull(pool.GetIdleEffect("Nothing"));
        Assert.IsNull(pool.Spawn("Nothing"));
        Assert.IsNull(pool.SpawnAt("Nothing", Vector3.zero));
        Assert.IsTrue(pool.IsFirstActive("Nothing"));
        Assert.IsNull(pool.EmitFrom("Nothing", Vector3.zero));
        Assert.IsNull(pool.AddCopy("Plain"), "a child without an effect is no template");
        Assert.IsFalse(pool.effects.ContainsKey("Plain"));
        Assert.IsNull(pool.AddCopy("Missing"));
        Assert.AreEqual(8, VeltoEngine.Testing.Play.LoggedMessages().Length, string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()));
        EffectPool.Instance = null;
        Assert.IsNull(EffectPool.GetInstance());
        Assert.AreEqual(9, VeltoEngine.Testing.Play.LoggedMessages().Length, "no pool in the scene");
    }

    // Two copies of a group "Burst", off, each with one member effect, beside the pool's effect.
    static GameObject AddGroup(Transform pool, string name)
    {
        var holder = new GameObject(name);
        holder.transform.parent = pool;
        var member = new GameObject("Ring");
        member.transform.parent = holder.transform;
        member.AddComponent<EffectComponent>();
        holder.AddComponent<EffectGroup>();
        holder.SetActive(false);
        return holder;
    }

    [Test]
    public void GroupsAreHandedOutByNameWhileTheirObjectIsOff()
    {
        var poolObject = new GameObject("Pool");
        GameObject first = AddGroup(poolObject.transform, "Burst");
        GameObject second = AddGroup(poolObject.transform, "Burst");
        new GameObject("Spark").AddComponent<EffectComponent>().transform.parent = poolObject.transform;
        EffectPool pool = poolObject.AddComponent<EffectPool>();
        Assert.AreEqual(2, pool.groups["Burst"].Count);
        EffectGroup firstGroup = first.GetComponent<EffectGroup>();
        Assert.AreEqual(1, firstGroup.effects.Count, "initialised: its member is found");
        Assert.IsTrue(firstGroup.effects[0].initialized);

        Assert.AreSame(firstGroup, pool.GetIdleGroup("Burst"));
        first.SetActive(true);
        Assert.AreSame(second.GetComponent<EffectGroup>(), pool.GetIdleGroup("Burst"), "the first is busy");
        second.SetActive(true);
        Assert.IsNull(pool.GetIdleGroup("Burst"), "all busy: no clone for groups");
        first.SetActive(false);
        Assert.AreSame(firstGroup, pool.GetIdleGroup("Burst"), "free again");
        Assert.IsNull(pool.GetIdleGroup("Spark"), "an effect is no group");
        Assert.IsNull(pool.GetIdleGroup("Missing"));
    }

    // What the calls on the first copy do to it, and what they say.
    [Test]
    public void EmitFromWakesTheFirstCopyAndDeactivateFirstTakesItsNodesBack()
    {
        EffectPool pool = NewPool(Vector3.zero);
        EffectComponent first = pool.effects["Spark"][0];
        first.effectTime = 1f;
        pool.DeactivateFirst("Spark");
        Assert.AreEqual(1f, first.effectTime, "a copy that is off is left alone");
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.IsNotNull(pool.EmitFrom("Spark", new Vector3(1f, 1f, 1f)));
        Assert.IsTrue(EffectComponent.IsObjectActive(first.gameObject), "an effect that is off is switched on");
        Assert.AreEqual(0, TestLayers.Complaints().Length);
        Assert.IsNull(pool.EmitFrom("Spark", Vector3.zero));
        Assert.AreEqual(1, TestLayers.Complaints().Length, "no node to emit");

        pool.DeactivateFirst("Spark");
        Assert.IsFalse(EffectComponent.IsObjectActive(first.gameObject));
        Assert.IsFalse(first.layers[0].gameObject.activeSelf, "its layers are switched off with it");
        Assert.AreEqual(1, first.layers[0].idleCount, "its node is back");

        pool.Spawn("Spark");
        pool.Spawn("Spark");
        pool.StopFirst("Spark");
        Assert.AreEqual(2, TestLayers.Complaints().Length, "two copies: the first is used");
    }

    [PlayTest(MaxFrames = 4)]
    public IEnumerator SpawnAtEmitsAtTheOffsetFromThePool()
    {
        EffectPool pool = NewPool(new Vector3(10f, 0f, 0f));
        EffectComponent effect = pool.SpawnAt("Spark", new Vector3(0f, 2f, 0f));
        yield return null;
        yield return null;
        ParticleNode node = effect.layers[0].activeNodes[0];
        Assert.IsNotNull(node);
        Assert.AreEqual(new Vector3(10f, 2f, 0f), node.WorldPosition);

        ParticleNode emitted = pool.EmitFrom("Spark", new Vector3(1f, 1f, 1f));
        Assert.IsNull(emitted, "its one node is out");
        pool.StopFirst("Spark");
        Assert.AreEqual(1, effect.layers[0].idleCount, "stopping retires an endless node");
        emitted = pool.EmitFrom("Spark", new Vector3(1f, 1f, 1f));
        Assert.AreEqual(new Vector3(1f, 1f, 1f), emitted.localPosition);
    }

    [PlayTest(MaxFrames = 20)]
    public IEnumerator AnEffectThatFinishesIsFreeAgainAndPlaysOnTheNextSpawn()
    {
        EffectPool pool = NewPool(Vector3.zero);
        EffectComponent template = pool.effects["Spark"][0];
        template.effectDuration = 2.5f * VeltoEngine.Testing.Play.frameSeconds;
        EffectComponent first = pool.Spawn("Spark");
        Assert.AreSame(template, first);
        int frames = 0;
        while (EffectComponent.IsObjectActive(first.gameObject) && frames < 10)
        {
            yield return new WaitForEndOfFrame();
            ++frames;
        }
        Assert.Less(frames, 10, "it finished by itself");
        Assert.AreEqual(1, pool.CountIdle("Spark"));
        Assert.AreEqual(1, first.layers[0].idleCount, "its node went back");
        EffectComponent again = pool.Spawn("Spark");
        Assert.AreSame(first, again, "the same copy, no clone");
        Assert.AreEqual(1, pool.effects["Spark"].Count);
        yield return null;
        yield return null;
        Assert.IsNotNull(again.layers[0].activeNodes[0], "playing again");
    }
}
}
