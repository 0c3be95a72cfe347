using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Writes down the physics messages of its game object, without repeats in a row.
public class PhysicsListener : MonoBehaviour
{
    public readonly List<string> heard = new List<string>();
    public Collision firstCollision;

    void Hear(string what)
    {
        if (heard.Count == 0 || heard[heard.Count - 1] != what)
            heard.Add(what);
    }

    void OnCollisionEnter(Collision collision)
    {
        if (firstCollision == null)
            firstCollision = collision;
        Hear("OnCollisionEnter " + collision.collider.name);
    }

    void OnCollisionStay(Collision collision)
    {
        Hear("OnCollisionStay " + collision.collider.name);
    }

    void OnCollisionExit(Collision collision)
    {
        Hear("OnCollisionExit " + collision.collider.name);
    }

    void OnTriggerEnter(Collider other)
    {
        Hear("OnTriggerEnter " + other.name);
    }

    void OnTriggerStay(Collider other)
    {
        Hear("OnTriggerStay " + other.name);
    }

    void OnTriggerExit(Collider other)
    {
        Hear("OnTriggerExit " + other.name);
    }
}

// Tries to destroy at once whatever enters its trigger.
public class ImmediateDestroyer : MonoBehaviour
{
    void OnTriggerEnter(Collider other)
    {
        DestroyImmediate(other);
    }
}

public class PhysicsMessageTests
{
    static PhysicsListener MakeBox(string name, Vector3 position, Vector3 size)
    {
        var listener = (PhysicsListener)Play.AddScript(name, typeof(PhysicsListener));
        listener.transform.position = position;
        listener.gameObject.AddComponent<BoxCollider>().size = size;
        return listener;
    }

    [PlayTest(MaxFrames = 200)]
    public IEnumerator ADroppedBoxTellsItsScriptsOfTheGateItFallsThroughAndTheFloorItLandsOn()
    {
        PhysicsListener floor = MakeBox("Floor", Vector3.zero, new Vector3(10, 1, 10));
        PhysicsListener gate = MakeBox("Gate", new Vector3(0, 3, 0), new Vector3(4, 0.5f, 4));
        gate.GetComponent<BoxCollider>().isTrigger = true;
        PhysicsListener box = MakeBox("Box", new Vector3(0, 5, 0), Vector3.one);
        var body = box.gameObject.AddComponent<Rigidbody>();
        Assert.AreSame(body, box.GetComponent<BoxCollider>().attachedRigidbody);
        Assert.IsNull(floor.GetComponent<BoxCollider>().attachedRigidbody);

        while (box.heard.Count < 5)
            yield return null;
        Assert.AreEqual(new[] {"OnTriggerEnter Gate", "OnTriggerStay Gate", "OnTriggerExit Gate",
                               "OnCollisionEnter Floor", "OnCollisionStay Floor"},
                        box.heard.ToArray());
        Assert.AreEqual(new[] {"OnTriggerEnter Box", "OnTriggerStay Box", "OnTriggerExit Box"}, gate.heard.ToArray());
        Assert.AreEqual("OnCollisionEnter Box", floor.heard[0]);

        // The box sees the floor, which has no body, coming up at it; the floor sees the box's body.
        Collision landing = box.firstCollision;
        Assert.IsNull(landing.rigidbody);
        Assert.Greater(landing.relativeVelocity.y, 0f);
        Assert.Greater(landing.contacts.Length, 0);
        Assert.AreSame(box.GetComponent<BoxCollider>(), landing.contacts[0].thisCollider);
        Assert.AreSame(floor.GetComponent<BoxCollider>(), landing.contacts[0].otherCollider);
        Assert.AreEqual(1f, landing.contacts[0].normal.y, 1e-3f);
        Assert.AreEqual(0.5f, landing.contacts[0].point.y, 1e-3f);
        // The floor sees it the other way round: the box's collider and body, coming down, this side first.
        Collision struck = floor.firstCollision;
        Assert.AreSame(body, struck.rigidbody);
        Assert.AreSame(box.GetComponent<BoxCollider>(), struck.collider);
        Assert.Less(struck.relativeVelocity.y, 0f);
        Assert.AreEqual(-1f, struck.contacts[0].normal.y, 1e-3f);
        Assert.AreSame(floor.GetComponent<BoxCollider>(), struck.contacts[0].thisCollider);
        Assert.AreSame(box.GetComponent<BoxCollider>(), struck.contacts[0].otherCollider);
        Assert.AreEqual(0.5f, struck.contacts[0].point.y, 1e-3f);

        box.transform.position = new Vector3(0, 20, 0);
        yield return new WaitForFixedUpdate();
        yield return new WaitForFixedUpdate();
        Assert.AreEqual("OnCollisionExit Floor", box.heard[box.heard.Count - 1]);
        Assert.Greater(body.rotation.w, 0.9999f);
        body.MoveRotation(Quaternion.Euler(0, 90, 0));
        Assert.AreEqual(0.7071f, body.rotation.y, 1e-3f);
    }

    // While the touches of a step are told, a collider may not be destroyed at once: the touches still to come name it.
    [PlayTest(MaxFrames = 100)]
    public IEnumerator AColliderIsNotDestroyedAtOnceWhileTouchesAreTold()
    {
        Play.CaptureLog();
        PhysicsListener gate = MakeBox("Gate", Vector3.zero, new Vector3(4, 4, 4));
        gate.GetComponent<BoxCollider>().isTrigger = true;
        gate.gameObject.AddComponent<ImmediateDestroyer>();
        PhysicsListener box = MakeBox("Box", Vector3.zero, Vector3.one);
        box.gameObject.AddComponent<Rigidbody>();
        while (gate.heard.Count == 0)
            yield return null;
        Assert.IsNotNull(box.GetComponent<BoxCollider>());
        Assert.IsTrue(System.Array.Exists(Play.LoggedMessages(),
                                          m => m.StartsWith("Destroying components immediately is not permitted")));
    }

    // With time stopped nothing moves, but the world still finds the contacts of what scripts move.
    [PlayTest(MaxFrames = 10)]
    public IEnumerator WithTimeStoppedABoxMovedIntoAGateStillTellsOfIt()
    {
        PhysicsListener gate = MakeBox("Gate", Vector3.zero, new Vector3(4, 4, 4));
        gate.GetComponent<BoxCollider>().isTrigger = true;
        PhysicsListener box = MakeBox("Box", new Vector3(0, 10, 0), Vector3.one);
        box.gameObject.AddComponent<Rigidbody>();
        Time.timeScale = 0;
        try
        {
            yield return null;
            box.transform.position = Vector3.zero;
            yield return null;
            yield return null;
            Assert.AreEqual(new[] {"OnTriggerEnter Gate", "OnTriggerStay Gate"}, box.heard.ToArray());
        }
        finally
        {
            Time.timeScale = 1;
        }
    }
}
}
