using System;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class PhysicsTests
{
    static BoxCollider MakeButton(string name, Vector3 position, Vector3 size)
    {
        var button = new GameObject(name);
        button.transform.position = position;
        var box = button.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }

    // A script reads back the centre and size it gave, each its own, and the ray sees the box where they put it.
    [Test]
    public void ABoxKeepsTheCentreAndSizeAScriptGivesIt()
    {
        var box = MakeButton("Button", Vector3.zero, new Vector3(4, 2, 0));
        try
        {
            box.center = new Vector3(3, 0, 0);
            Assert.AreEqual(new Vector3(3, 0, 0), box.center);
            Assert.AreEqual(new Vector3(4, 2, 0), box.size);
            RaycastHit hit;
            Assert.IsTrue(Physics.Raycast(new Ray(new Vector3(4.5f, 0, -10), Vector3.forward), out hit, 20));
            Assert.IsFalse(Physics.Raycast(new Ray(new Vector3(-1.5f, 0, -10), Vector3.forward), out hit, 20));
        }
        finally
        {
            Object.DestroyImmediate(box.gameObject);
        }
    }

    [Test]
    public void ARayFindsTheNearerOfTwoButtonsAndSeesAMoveAtOnce()
    {
        var back = MakeButton("Back", new Vector3(0, 0, 1), new Vector3(2, 2, 0));
        var front = MakeButton("Front", new Vector3(0, 0, -1), new Vector3(1, 1, 0));
        try
        {
            RaycastHit hit;
            var ray = new Ray(new Vector3(0.25f, 0, -10), new Vector3(0, 0, 3));
            Assert.IsTrue(Physics.Raycast(ray, out hit, float.PositiveInfinity));
            Assert.AreSame(front, hit.collider);
            Assert.AreSame(front.transform, hit.transform);
            Assert.AreEqual(9f, hit.distance, 1e-5f);
            Assert.AreEqual(new Vector3(0, 0, -1), hit.normal);
            Assert.AreEqual(new Vector3(0.25f, 0, -1), hit.point);

            RaycastHit[] all = Physics.RaycastAll(ray, float.PositiveInfinity, -1);
            Assert.AreEqual(2, all.Length);
            Assert.AreSame(back, all[0].collider);
            Assert.AreSame(front, all[1].collider);

            front.transform.position = new Vector3(5, 0, -1);
            Assert.IsTrue(Physics.Raycast(ray, out hit, float.PositiveInfinity));
            Assert.AreSame(back, hit.collider);

            front.center = new Vector3(-5, 0, 0);
            Assert.AreEqual(new Vector3(-5, 0, 0), front.center);
            Assert.IsTrue(Physics.Raycast(ray, out hit, float.PositiveInfinity));
            Assert.AreSame(front, hit.collider);
        }
        finally
        {
            Object.DestroyImmediate(back.gameObject);
            Object.DestroyImmediate(front.gameObject);
        }
    }

    [Test]
    public void LayerMasksEnabledAndZeroDirectionsDecideWhatIsHit()
    {
        var box = MakeButton("Box", Vector3.zero, new Vector3(1, 1, 0));
        try
        {
            RaycastHit hit;
            var origin = new Vector3(0, 0, -10);
            // Layer 2 is left out by default.
            box.gameObject.layer = 2;
            Assert.IsFalse(Physics.Raycast(origin, Vector3.forward, out hit, 100f));
            Assert.IsTrue(Physics.Raycast(origin, Vector3.forward, out hit, 100f, 1 << 2));
            Assert.IsFalse(Physics.Raycast(origin, Vector3.forward, out hit, 5f, 1 << 2));

            // A direction no longer than a hundred-thousandth points nowhere.
            foreach (Vector3 nowhere in new[] { Vector3.zero, new Vector3(0, 0, 0.000005f) })
            {
                Assert.IsFalse(Physics.Raycast(origin, nowhere, out hit, 100f, -1));
                Assert.IsNull(hit.collider);
                RaycastHit[] none = Physics.RaycastAll(origin, nowhere, 100f, -1);
                Assert.IsNotNull(none);
                Assert.AreEqual(0, none.Length);
            }

            // One a little longer is a direction.
            Assert.IsTrue(Physics.Raycast(origin, new Vector3(0, 0, 0.00005f), out hit, 100f, -1));
            Assert.AreEqual(1, Physics.RaycastAll(origin, new Vector3(0, 0, 0.00005f), 100f, -1).Length);

            box.enabled = false;
            Assert.IsFalse(box.enabled);
            Assert.IsFalse(Physics.Raycast(origin, Vector3.forward, out hit, 100f, -1));
            Assert.AreEqual(Vector3.zero, box.bounds.extents);
            box.enabled = true;
            Assert.AreEqual(new Vector3(0.5f, 0.5f, 0), box.bounds.extents);
            box.isTrigger = true;
            Assert.IsTrue(Physics.Raycast(origin, Vector3.forward, out hit, 100f, -1));
        }
        finally
        {
            Object.DestroyImmediate(box.gameObject);
        }
        Assert.Throws<NullReferenceException>(() => box.enabled = false);
    }
    [Test]
    public void ASphereCastIsACapsuleWithOneCentreAndStopsAtTheFirstBox()
    {
        var wall = MakeButton("Wall", new Vector3(0, 0, 5), new Vector3(4, 4, 1));
        try
        {
            RaycastHit hit;
            Assert.IsTrue(Physics.SphereCast(Vector3.zero, 0.5f, Vector3.forward * 7, out hit, 10f, -1));
            Assert.AreSame(wall, hit.collider);
            Assert.AreEqual(4f, hit.distance, 0.01f);
            Assert.AreEqual(Vector2.zero, hit.barycentricCoordinate);
            Assert.IsFalse(Physics.SphereCast(Vector3.zero, 0.5f, Vector3.forward, out hit, 3.9f, -1));
            Assert.IsNull(hit.collider);
            Assert.IsFalse(Physics.SphereCast(Vector3.zero, 0.5f, Vector3.zero, out hit, 10f, -1));
            wall.gameObject.layer = 2;
            Assert.IsFalse(Physics.SphereCast(Vector3.zero, 0.5f, Vector3.forward, out hit, 10f, -5));
        }
        finally
        {
            Object.DestroyImmediate(wall.gameObject);
        }
    }

    [Test]
    public void APlaneIsMetWhereTheRaySaysAndAParallelRayMissesIt()
    {
        var floor = new Plane(new Vector3(0, 1, 0), new Vector3(0, 2, 0));
        Assert.AreEqual(-2f, floor.distance);
        float enter;
        Assert.IsTrue(floor.Raycast(new Ray(new Vector3(0, 5, 0), -Vector3.up), out enter));
        Assert.AreEqual(3f, enter);
        Assert.IsFalse(floor.Raycast(new Ray(new Vector3(0, 5, 0), Vector3.right), out enter));
        Assert.AreEqual(0f, enter);
        // Behind the origin: false, with the negative distance.
        Assert.IsFalse(floor.Raycast(new Ray(new Vector3(0, 5, 0), Vector3.up), out enter));
        Assert.AreEqual(-3f, enter);
        // From a point on the plane it is met at distance 0, which is not ahead of the ray.
        Assert.IsFalse(floor.Raycast(new Ray(new Vector3(0, 2, 0), -Vector3.up), out enter));
        Assert.AreEqual(0f, enter);

        // A long normal still gives the plane through the point.
        var longNormal = new Plane(new Vector3(0, 2, 0), new Vector3(0, 2, 0));
        Assert.AreEqual(new Vector3(0, 1, 0), longNormal.normal);
        Assert.AreEqual(-2f, longNormal.distance);
        Assert.IsTrue(longNormal.Raycast(new Ray(new Vector3(1, 7, 1), -Vector3.up), out enter));
        Assert.AreEqual(5f, enter);
    }
    [Test]
    public void AHitOnABodysChildColliderNamesTheBodyAndItsTransform()
    {
        var body = new GameObject("Body");
        body.AddComponent(typeof(Rigidbody));
        BoxCollider part = MakeButton("Part", new Vector3(0, 0, 3), new Vector3(1, 1, 1));
        part.transform.parent = body.transform;
        BoxCollider wall = MakeButton("Wall", new Vector3(0, 0, 8), new Vector3(4, 4, 1));
        try
        {
            RaycastHit hit = new RaycastHit();
            Assert.IsNull(hit.collider);
            Assert.IsNull(hit.rigidbody);
            Assert.IsNull(hit.transform);

            var ray = new Ray(new Vector3(0, 0, -10), Vector3.forward);
            Assert.IsTrue(Physics.Raycast(ray, out hit, 100f));
            Assert.AreSame(part, hit.collider);
            Assert.AreSame(body.GetComponent(typeof(Rigidbody)), hit.rigidbody);
            Assert.AreSame(body.transform, hit.transform);

            part.enabled = false;
            Assert.IsTrue(Physics.Raycast(ray, out hit, 100f));
            Assert.AreSame(wall, hit.collider);
            Assert.IsNull(hit.rigidbody);
            Assert.AreSame(wall.transform, hit.transform);
        }
        finally
        {
            Object.DestroyImmediate(body);
            Object.DestroyImmediate(wall.gameObject);
        }
    }
}
}
