using System;
using System.Collections;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class GameObjectTests
{
    [Test]
    public void ANewGameObjectHasATransformAndIsActive()
    {
        var unnamed = new GameObject();
        var lane = new GameObject("Lane", typeof(Listener), typeof(Spawner));

        Assert.AreEqual("New Game Object", unnamed.name);
        Assert.IsNotNull(unnamed.transform);
        Assert.AreSame(unnamed, unnamed.transform.gameObject);
        Assert.IsTrue(unnamed.activeSelf && unnamed.activeInHierarchy && unnamed.active);
        Assert.AreEqual("Lane", lane.name);
        Assert.AreEqual(new[] {typeof(Transform), typeof(Listener), typeof(Spawner)},
                        Array.ConvertAll(lane.GetComponents(typeof(Component)), c => c.GetType()));
    }

    [Test]
    public void FindsComponentsByTypeBaseClassInterfaceAndName()
    {
        // Names are those of the scripts the engine knows; adding by type makes a script known.
        new GameObject("Band", typeof(Listener));
        var keeper = new GameObject("Keeper", typeof(ScoreKeeper));

        Assert.IsInstanceOf<ScoreKeeper>(keeper.GetComponent<Listener>());
        Assert.IsInstanceOf<ScoreKeeper>(keeper.GetComponent(typeof(IScoreKeeper)));
        Assert.IsInstanceOf<ScoreKeeper>(keeper.GetComponent(typeof(MonoBehaviour)));
        Assert.IsInstanceOf<ScoreKeeper>(keeper.GetComponent("Listener"));
        Assert.AreSame(keeper.transform, keeper.GetComponent("Transform"));
        Assert.AreSame(keeper.transform, keeper.GetComponent<Transform>().transform);
        Assert.IsNull(keeper.GetComponent<Spawner>());
        Assert.IsNull(keeper.GetComponent("Nothing"));
        Assert.IsInstanceOf<Listener[]>(keeper.GetComponents<Listener>());
        Assert.AreEqual(1, keeper.GetComponents<Listener>().Length);
    }

    [Test]
    public void AComponentListsOnlyItsOwnGameObjectsComponentsActiveOrNot()
    {
        var band = new GameObject("Band", typeof(Listener), typeof(ScoreKeeper));
        new GameObject("Player", typeof(Listener)).transform.parent = band.transform;
        Listener first = band.GetComponent<Listener>();

        Assert.AreEqual(2, first.GetComponents<Listener>().Length);
        band.SetActive(false);
        Listener[] inactive = first.GetComponents<Listener>();
        Assert.IsInstanceOf<Listener[]>(inactive);
        Assert.AreEqual(2, inactive.Length);
    }

    [Test]
    public void AComponentSearchesItsOwnGameObjectAndThatOnesSubtree()
    {
        var stage = new GameObject("Stage", typeof(Spawner));
        var lane = new GameObject("Lane", typeof(Listener));
        lane.transform.parent = stage.transform;
        Spawner spawner = stage.GetComponent<Spawner>();

        Assert.AreSame(spawner, spawner.GetComponent(typeof(Spawner)));
        Assert.IsNull(spawner.GetComponent<Listener>());
        Assert.AreSame(lane, spawner.GetComponentInChildren(typeof(Listener)).gameObject);
        Assert.AreSame(lane, spawner.GetComponentInChildren<Listener>().gameObject);
        lane.SetActive(false);
        Assert.IsEmpty(spawner.GetComponentsInChildren<Listener>());
        Assert.AreEqual(new[] {lane},
                        Array.ConvertAll(spawner.GetComponentsInChildren<Listener>(true), c => c.gameObject));
    }

    [Test]
    public void EngineClassesWithoutAScriptTypeAreAddedAndFoundByName()
    {
        // Scripts reach them as the nearest class they have a type for.
        var sky = new GameObject("Sky");
        Component first = sky.AddComponent("Skybox");
        Component second = sky.AddComponent("Skybox");
        Component flares = sky.AddComponent("FlareLayer");
        sky.AddComponent("LensFlare");

        Assert.IsInstanceOf<Behaviour>(first);
        Assert.AreNotSame(first, second);
        Assert.AreSame(first, sky.GetComponent("Skybox"));
        Assert.AreSame(flares, sky.GetComponent("FlareLayer"));
        Assert.IsNotNull(sky.GetComponent<Camera>(), "a flare layer brings its camera");
        Assert.IsNotNull(sky.GetComponent("LensFlare"));
        Assert.AreEqual("Sky (VeltoEngine.Skybox)", first.ToString());
        Assert.AreEqual(5, sky.GetComponents<Behaviour>().Length);
        Assert.Contains(flares, Object.FindObjectsOfType(typeof(Behaviour)));
    }

    // Each layer of a camera's picture needs the camera, which is added before it.
    [TestCase("GUILayer")]
    [TestCase("FlareLayer")]
    public void ACameraLayerBringsItsCameraFirst(string layer)
    {
        var eye = new GameObject("Eye");
        try
        {
            Component added = eye.AddComponent(layer);

            Component[] components = eye.GetComponents<Component>();
            Assert.AreEqual(3, components.Length);
            Assert.IsInstanceOf<Camera>(components[1]);
            Assert.AreSame(added, components[2]);
        }
        finally
        {
            Object.DestroyImmediate(eye);
        }
    }

    [Test]
    public void InactiveGameObjectsAreSearchedOnlyWhenAskedFor()
    {
        var stage = new GameObject("Stage", typeof(Listener));
        var lane = new GameObject("Lane", typeof(Listener));
        var note = new GameObject("Note", typeof(Listener));
        lane.transform.parent = stage.transform;
        note.transform.parent = lane.transform;
        stage.SetActive(false);

        Assert.IsNotNull(stage.GetComponent<Listener>());
        Assert.AreEqual(1, stage.GetComponents<Listener>().Length);
        // The forms that take a type give an array of components, whatever the type.
        Assert.AreEqual(typeof(Component[]), stage.GetComponents(typeof(Listener)).GetType());
        Assert.AreEqual(1, stage.GetComponents(typeof(Listener)).Length);
        Assert.AreEqual(typeof(Component[]), stage.GetComponentsInChildren(typeof(Listener), true).GetType());
        Assert.AreEqual(3, stage.GetComponentsInChildren(typeof(Listener), true).Length);
        Assert.IsEmpty(stage.GetComponentsInChildren<Listener>());
        Assert.IsEmpty(stage.GetComponentsInChildren(typeof(Listener)));
        Assert.AreEqual(new[] {stage, lane, note},
                        Array.ConvertAll(stage.GetComponentsInChildren<Listener>(true), c => c.gameObject));
        Assert.IsInstanceOf<Component[]>(stage.GetComponentsInChildren(typeof(Listener), true));

        // Asked of the inactive top, the search skips its own components, and finds none below, all inactive.
        Assert.IsNull(stage.GetComponentInChildren<Listener>());
        lane.transform.parent = null;
        Assert.AreSame(lane, lane.GetComponentInChildren<Listener>().gameObject);
        lane.SetActive(false);
        Assert.IsNull(lane.GetComponentInChildren<Listener>());
        lane.SetActive(true);
        lane.transform.parent = stage.transform;
        stage.SetActive(true);
        Assert.AreSame(stage, stage.GetComponentInChildren<Listener>().gameObject);
        Assert.AreSame(stage, note.transform.root.gameObject);
    }

    [Test]
    public void ActivityFollowsTheParents()
    {
        var stage = new GameObject("Stage");
        var lane = new GameObject("Lane");
        lane.transform.parent = stage.transform;

        stage.active = false;
        Assert.IsTrue(lane.activeSelf);
        Assert.IsFalse(lane.activeInHierarchy || lane.active);

        stage.SetActiveRecursively(true);
        lane.SetActive(false);
        stage.SetActiveRecursively(false);
        stage.SetActive(true);
        Assert.IsFalse(lane.activeSelf);
        stage.SetActiveRecursively(true);
        Assert.IsTrue(lane.activeInHierarchy);
    }

    [Test]
    public void TagsAreNamedAndSearchedInActivationOrder()
    {
        var first = new GameObject("First");
        var second = new GameObject("Second");
        var hidden = new GameObject("Hidden");
        foreach (GameObject player in new[] {first, second, hidden})
            player.tag = "Player";
        hidden.SetActive(false);

        Assert.AreEqual("Untagged", new GameObject().tag);
        Assert.IsTrue(first.CompareTag("Player"));
        Assert.IsFalse(first.CompareTag("Finish"));
        Assert.IsFalse(new GameObject().CompareTag("Player"));
        Assert.AreSame(first, GameObject.FindWithTag("Player"));
        Assert.AreEqual(new[] {first, second}, GameObject.FindGameObjectsWithTag("Player"));
        Assert.IsNull(GameObject.FindGameObjectWithTag("Respawn"));
        Assert.IsEmpty(GameObject.FindGameObjectsWithTag("Respawn"));
        Exception undefined = Assert.Catch(() => first.tag = "Drummer");
        Assert.AreEqual("Tag: Drummer is not defined!", undefined.Message);
        Assert.Catch(() => first.CompareTag("Drummer"));
        Assert.AreEqual("Player", first.tag);

        InternalCallProbe.SetTagNumber(second, 20999);
        Exception unnamed = Assert.Catch(() => Assert.IsNull(second.tag));
        Assert.AreEqual("GameObject has undefined tag!", unnamed.Message);
    }

    [Test]
    public void FindsActiveGameObjectsByNameAndPath()
    {
        var stage = new GameObject("Stage");
        var lane = new GameObject("Lane");
        lane.transform.parent = stage.transform;

        Assert.AreSame(lane, GameObject.Find("Lane"));
        Assert.AreSame(lane, GameObject.Find("Stage/Lane"));
        Assert.AreSame(lane, GameObject.Find("/Stage/Lane"));
        Assert.IsNull(GameObject.Find("/Lane"));
        Assert.IsNull(GameObject.Find(""));
        Assert.AreSame(FindLogo(), GameObject.Find("Logo"));
        stage.SetActive(false);
        Assert.IsNull(GameObject.Find("Lane"));
    }

    static GameObject FindLogo()
    {
        foreach (GameObject found in Object.FindObjectsOfType(typeof(GameObject)))
        {
            if (found.name == "Logo")
                return (GameObject)found;
        }
        return null;
    }

    [Test]
    public void LayerAndTheAbsentPropertiesKeepTheirValues()
    {
        var note = new GameObject("Note", typeof(Listener), typeof(Spawner));
        Play.CaptureLog();

        note.layer = 8;
        note.layer = 32;
        note.isStatic = true;
        note.StopAnimation();
        note.PlayAnimation(new AnimationClip());

        Assert.AreEqual(8, note.layer);
        Assert.IsFalse(note.isStatic || note.isStaticBatchable);
        Assert.IsNull(note.hingeJoint ?? note.constantForce ?? note.networkView ?? note.guiTexture ??
                      note.particleEmitter);
        StringAssert.StartsWith("A game object can only be in one layer", Play.LoggedMessages()[0]);
        Assert.AreEqual("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();",
                        Play.LoggedMessages()[1]);
        Assert.AreEqual("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();",
                        Play.LoggedMessages()[2]);
    }

    [Test]
    public void TheShortcutsFindTheComponentsOfTheirClassesOnTheGameObject()
    {
        var bare = new GameObject("Bare");
        var full = new GameObject("Full", typeof(Animation), typeof(AudioSource), typeof(Rigidbody), typeof(BoxCollider),
                                  typeof(GUIText), typeof(Listener));
        Component listener = full.GetComponent<Listener>();

        Assert.AreSame(full.GetComponent<Animation>(), full.animation);
        Assert.AreSame(full.GetComponent<AudioSource>(), full.audio);
        Assert.AreSame(full.GetComponent<Rigidbody>(), full.rigidbody);
        Assert.AreSame(full.GetComponent<BoxCollider>(), full.collider, "a collider of any collider class");
        Assert.AreSame(full.GetComponent<GUIText>(), full.guiText);
        Assert.AreSame(full.guiText, full.guiElement, "a GUI element of any kind");
        Assert.AreSame(full.animation, listener.animation);
        Assert.AreSame(full.audio, listener.audio);
        Assert.AreSame(full.rigidbody, listener.rigidbody);
        Assert.AreSame(full.collider, listener.collider);
        Assert.AreSame(full.guiText, listener.guiText);
        Assert.IsNull(full.particleSystem);
        var lit = new GameObject("Lit", typeof(Camera), typeof(Light), typeof(MeshRenderer));
        Component sparks = lit.AddComponent("ParticleSystem");
        Component litListener = lit.AddComponent<Listener>();
        Assert.AreSame(lit.GetComponent<Camera>(), lit.camera);
        Assert.AreSame(lit.GetComponent<Light>(), lit.light);
        Assert.AreSame(lit.GetComponent<MeshRenderer>(), lit.renderer, "a renderer of any renderer class");
        Assert.IsNotNull(sparks);
        Assert.AreSame(sparks, lit.particleSystem);
        Assert.AreSame(lit.camera, litListener.camera);
        Assert.AreSame(lit.light, litListener.light);
        Assert.AreSame(lit.renderer, litListener.renderer);
        Assert.That(new Component[] {bare.camera, bare.light, bare.renderer, bare.particleSystem, bare.transform.camera,
                                     bare.transform.light, bare.transform.renderer},
                    Is.All.Null);
        Object.DestroyImmediate(lit);
        Assert.That(new Component[] {bare.animation, bare.audio, bare.rigidbody, bare.collider, bare.guiText,
                                     bare.guiElement, bare.transform.audio},
                    Is.All.Null);

        Object.DestroyImmediate(full);
        Assert.Throws<NullReferenceException>(() => { var dead = listener.audio; });
    }

    [Test]
    public void AddsComponentsByTypeAndByNameOrLogsWhyNot()
    {
        var note = new GameObject("Note");
        new GameObject("Band", typeof(Spawner));
        Play.CaptureLog();

        Assert.IsInstanceOf<Listener>(note.AddComponent<Listener>());
        Assert.IsInstanceOf<Spawner>(note.AddComponent("Spawner"));
        Assert.IsNull(note.AddComponent("NoSuchClass"));
        Assert.IsNull(note.AddComponent("Transform"));

        Assert.AreEqual(3, note.GetComponents<Component>().Length);
        Assert.AreEqual(2, Play.LoggedMessages().Length);
    }

    [Test]
    public void ADestroyedGameObjectRefusesEveryMember()
    {
        var note = new GameObject("Note", typeof(Listener));
        Listener listener = note.GetComponent<Listener>();
        Transform transform = note.transform;

        Object.DestroyImmediate(note);

        Assert.IsTrue(note == null && listener == null && transform == null);
        Assert.Throws<NullReferenceException>(() => Console.WriteLine(note.transform));
        Assert.Throws<NullReferenceException>(() => note.SendMessage("OnBeat"));
        Assert.Throws<NullReferenceException>(() => Console.WriteLine(listener.gameObject));
        Assert.Throws<NullReferenceException>(() => Console.WriteLine(transform.position));
        Assert.Throws<NullReferenceException>(() => transform.Translate(1, 0, 0));
    }

    [PlayTest(MaxFrames = 2)]
    public IEnumerator DestroyStopsTheBehavioursOfTheObjectAndItsChildrenAtOnce()
    {
        var stage = new GameObject("Stage", typeof(Listener));
        var lane = new GameObject("Lane", typeof(Listener));
        var note = new GameObject("Note", typeof(Listener));
        lane.transform.parent = stage.transform;
        note.transform.parent = lane.transform;

        Object.Destroy(stage);

        Assert.IsFalse(stage.GetComponent<Listener>().enabled);
        Assert.IsFalse(lane.GetComponent<Listener>().enabled);
        Assert.IsTrue(note.GetComponent<Listener>().enabled);
        Assert.IsTrue(stage && note);
        yield return null;

        Assert.IsFalse(stage || lane || note);
    }

    [Test]
    public void DestroyStopsABehaviourAtOnceButADelayedDestroyStopsNothingYet()
    {
        var drum = new GameObject("Drum", typeof(Listener), typeof(Listener));
        Listener[] listeners = drum.GetComponents<Listener>();
        var later = new GameObject("Later", typeof(Listener));
        Assert.AreSame(listeners[0], drum.GetComponent<Listener>());

        Object.Destroy(listeners[0]);
        Object.Destroy(later, 0.5f);

        Assert.IsFalse(listeners[0].enabled);
        Assert.IsTrue(listeners[1].enabled);
        Assert.IsTrue(later.GetComponent<Listener>().enabled);
    }

    [Test]
    public void InstantiatePlacesTheCloneBeforeItWakes()
    {
        var prototype = new GameObject("Note", typeof(Listener));
        prototype.transform.position = new Vector3(1, 2, 3);

        var clone = (GameObject)Object.Instantiate(prototype, new Vector3(0, 5, 0), Quaternion.Euler(0, 90, 0));

        Assert.AreEqual("Note(Clone)", clone.name);
        Assert.AreEqual(new Vector3(0, 5, 0), clone.transform.position);
        Assert.AreEqual(90, clone.transform.eulerAngles.y, 1e-3);
        Assert.AreEqual(new Vector3(1, 2, 3), prototype.transform.position);
        Assert.AreEqual("Note(Clone) (VeltoEngine.Tests.Listener)", clone.GetComponent<Listener>().ToString());
        Assert.Throws<ArgumentException>(() => Object.Instantiate(null, Vector3.zero, Quaternion.identity));
    }

    [Test]
    public void AnAssetIsClonedAloneAndEachCloneAddsItsSuffix()
    {
        var mesh = new Mesh { name = "Lane", vertices = new[] { Vector3.zero, Vector3.up, Vector3.right } };

        var clone = (Mesh)Object.Instantiate(mesh);
        var cloneOfClone = (Mesh)Object.Instantiate(clone, Vector3.one, Quaternion.identity);

        Assert.AreEqual(new[] { "Lane", "Lane(Clone)", "Lane(Clone)(Clone)" },
                        new[] { mesh.name, clone.name, cloneOfClone.name });
        Assert.AreEqual(mesh.vertices, cloneOfClone.vertices);
        Assert.AreNotEqual(mesh.GetInstanceID(), clone.GetInstanceID());
        Object.DestroyImmediate(cloneOfClone);
        Object.DestroyImmediate(clone);
        Object.DestroyImmediate(mesh);
    }
}
}
