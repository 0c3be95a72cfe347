using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Glimmer;

namespace Game.Tests.Effects
{
// Groups of effects, the depth-sphere driver and the demo behaviours that need no mouse.
public class KitTests
{
    static EffectComponent Member(Transform group, string name)
    {
        EffectComponent effect;
        ParticleLayer layer = EffectStage.NewLayer(name, EffectStage.NewMaterial(name), out effect);
        layer.maxNodes = 1;
        effect.transform.parent = group;
        return effect;
    }

    [PlayTest(MaxFrames = 10)]
    public IEnumerator AGroupFindsItsMembersOnceAndSwitchesOffAfterTheLast()
    {
        var holder = new GameObject("Group");
        EffectComponent first = Member(holder.transform, "First");
        EffectComponent second = Member(holder.transform, "Second");
        new GameObject("Plain").transform.parent = holder.transform;
        EffectGroup group = holder.AddComponent<EffectGroup>();
        group.Initialize();
        CollectionAssert.AreEqual(new[] { first, second }, group.effects);
        Member(holder.transform, "Late");
        group.Initialize();
        Assert.AreEqual(2, group.effects.Count, "the first list is kept");

        first.gameObject.SetActive(false);
        yield return null;
        Assert.IsTrue(holder.activeSelf, "one member still runs");
        second.gameObject.SetActive(false);
        yield return null;
        Assert.IsFalse(holder.activeSelf, "off in the frame after the last member finished");

        group.ActivateAll();
        Assert.IsTrue(holder.activeSelf);
        Assert.IsTrue(first.gameObject.activeSelf && second.gameObject.activeSelf);
        group.DeactivateAll();
        Assert.IsFalse(first.gameObject.activeSelf || second.gameObject.activeSelf);
        Assert.IsTrue(holder.activeSelf, "deactivating leaves the group's own object alone");

        var started = new GameObject("Started");
        EffectComponent member = Member(started.transform, "Member");
        EffectGroup own = started.AddComponent<EffectGroup>();
        yield return null;
        CollectionAssert.AreEqual(new[] { member }, own.effects, "a group finds its members when it starts");
        Assert.IsTrue(member.initialized);
    }

    [PlayTest(MaxFrames = 6)]
    public IEnumerator TheDepthSphereTellsItsMaterialItsSphereAndAsksForDepth()
    {
        var eye = new GameObject("Eye", typeof(Camera));
        eye.tag = "MainCamera";
        var sphere = new GameObject("Sphere", typeof(MeshFilter), typeof(MeshRenderer));
        sphere.transform.position = new Vector3(1f, 2f, 3f);
        sphere.transform.localScale = new Vector3(1f, 2f, 3f);
        DepthSphereDriver driver = sphere.AddComponent<DepthSphereDriver>();
        driver.material = new Material(Shader.Find("Effects/Depth Sphere"));
        driver.color = new Color(0f, 0.5f, 1f, 1f);
        yield return null;
        yield return null;
        Assert.AreEqual(DepthTextureMode.Depth, eye.camera.depthTextureMode);
        Assert.AreEqual(1f, driver.radius);
        Material drawn = sphere.renderer.material;
        Assert.AreEqual(new Color(0f, 0.5f, 1f, 1f), drawn.GetColor(DepthSphereDriver.kColorProperty));
        Assert.AreSame(drawn, sphere.renderer.material, "handed over once, not copied every frame");
        Assert.AreEqual(1f, DepthSphereDriver.RadiusOf(new Vector3(2f, 2f, 2f)));
        Assert.AreEqual(new Color(1f, 2f, 3f, 1f), drawn.GetColor(DepthSphereDriver.kSphereProperty), "centre, radius");

        eye.camera.depthTextureMode = DepthTextureMode.DepthNormals;
        var other = new GameObject("Other sphere", typeof(MeshFilter), typeof(MeshRenderer));
        other.AddComponent<DepthSphereDriver>().material = driver.material;
        yield return null;
        Assert.AreEqual(DepthTextureMode.DepthNormals, eye.camera.depthTextureMode, "depth already: left alone");

        VeltoEngine.Testing.Play.CaptureLog();
        new GameObject("Bare").AddComponent<DepthSphereDriver>();
        yield return null;
        yield return null;
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length, "a driver without a renderer says so once");
    }

    [Test]
    public void TheOrbitCamerasAnglesWrapOnceAndStayInTheirLimits()
    {
        Assert.AreEqual(-10f, DemoOrbitCamera.ClampAngle(-370f, -80f, 80f));
        Assert.AreEqual(80f, DemoOrbitCamera.ClampAngle(95f, -80f, 80f));
        Assert.AreEqual(-80f, DemoOrbitCamera.ClampAngle(-300f, -80f, 80f));
        Assert.AreEqual(10f, DemoOrbitCamera.ClampAngle(370f, -80f, 80f));
    }

    // The camera answers the mouse from the panel's edge column on: held at x = 120 it eases towards a new distance,
    // at x = 119, over the panel, it stays where it is.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator TheOrbitCameraZoomsFromThePanelsEdgeOn()
    {
        Device.UseScreen();
        var eye = new GameObject("Orbit");
        try
        {
            eye.transform.position = new Vector3(0f, 0f, -5f);
            DemoOrbitCamera camera = eye.AddComponent<DemoOrbitCamera>();
            yield return null;
            foreach (float x in new[] { 120f, 119f })
            {
                Device.Touch(0, TouchPhase.Began, x, 480f);
                yield return null;
                Device.Touch(0, TouchPhase.Stationary, x, 480f);
                yield return null;
                float before = camera.currentDistance;
                camera.desiredDistance = before + 2f;
                for (int frame = 0; frame < 3; ++frame)
                {
                    Device.Touch(0, TouchPhase.Stationary, x, 480f);
                    yield return null;
                }
                Assert.AreEqual(x, Input.mousePosition.x, "the mouse at " + x);
                if (x >= DemoOrbitCamera.kPanelEdge)
                    Assert.Greater(camera.currentDistance, before + 0.1f, "zooms at " + x);
                else
                    Assert.AreEqual(before, camera.currentDistance, "still over the panel at " + x);
                Device.Touch(0, TouchPhase.Ended, x, 480f);
                yield return null;
                camera.desiredDistance = camera.currentDistance;
            }
        }
        finally
        {
            Object.DestroyImmediate(eye);
            GameObject centre = GameObject.Find(DemoOrbitCamera.kTargetName);
            if (centre != null)
                Object.DestroyImmediate(centre);
        }
    }

    // A second of frames turns a spinner with both switches on by +20 degrees about x and -20 about y.
    [PlayTest(MaxFrames = 200)]
    public IEnumerator ASpinnerTurnsAtItsSpeed()
    {
        DemoSpinner spinner = new GameObject("Spinner").AddComponent<DemoSpinner>();
        spinner.spinY = true;
        yield return null;
        float start = VeltoEngine.Testing.Play.time;
        float x = spinner.angleX;
        float y = spinner.angleY;
        while (VeltoEngine.Testing.Play.time - start < 1f - 1e-4f)
            yield return null;
        Assert.AreEqual(x + 20f * (VeltoEngine.Testing.Play.time - start), spinner.angleX, 1e-3f);
        Assert.AreEqual(y - 20f * (VeltoEngine.Testing.Play.time - start), spinner.angleY, 1e-3f);
    }

    // After its interval the launcher ends its effect (and itself) and asks the pool for its event effect once.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator ALauncherFliesBackwardsAndEndsAfterItsInterval()
    {
        var poolObject = new GameObject("Pool");
        EffectComponent burst = Member(poolObject.transform, "Burst");
        burst.gameObject.SetActive(false);
        EffectPool pool = poolObject.AddComponent<EffectPool>();

        EffectComponent flying;
        ParticleLayer layer = EffectStage.NewLayer("Flying", EffectStage.NewMaterial("Flying"), out flying);
        layer.maxNodes = 1;
        DemoLauncher launcher = flying.gameObject.AddComponent<DemoLauncher>();
        launcher.pool = pool;
        launcher.eventName = "Burst";
        yield return null;
        Assert.AreSame(flying, launcher.effect);
        Assert.Less(flying.transform.position.z, 0f, "backwards along its forward axis");
        while (flying.gameObject.activeSelf)
            yield return null;
        Assert.AreEqual(0f, launcher.timer);
        Assert.IsTrue(burst.gameObject.activeSelf, "the event effect started");
        Assert.AreEqual(1, pool.effects["Burst"].Count, "once");
    }
}
}
