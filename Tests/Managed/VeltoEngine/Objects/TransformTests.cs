using System;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngineTests;

namespace VeltoEngine.Tests
{
public class TransformTests
{
    const float kTolerance = 1e-4f;

    static Transform Make(string name, Transform parent = null)
    {
        Transform made = new GameObject(name).transform;
        made.parent = parent;
        return made;
    }

    [Test]
    public void TranslateGoesAlongTheChosenAxes()
    {
        Transform note = Make("Note");
        note.rotation = Quaternion.Euler(0, 90, 0);

        note.Translate(new Vector3(1, 0, 0));
        VectorAssert.AreEqual(new Vector3(0, 0, -1), note.position, kTolerance);
        note.Translate(1, 0, 0, Space.World);
        VectorAssert.AreEqual(new Vector3(1, 0, -1), note.position, kTolerance);
        note.Translate(-1, 0, 0);
        VectorAssert.AreEqual(new Vector3(1, 0, 0), note.position, kTolerance);
        note.Translate(1, 0, 0);
        // Any frame but the world's is the transform's own.
        note.Translate(new Vector3(1, 0, 0), (Space)2);
        VectorAssert.AreEqual(new Vector3(1, 0, -2), note.position, kTolerance);

        Transform gone = Make("Gone");
        gone.rotation = Quaternion.Euler(0, 90, 0);
        note.Translate(new Vector3(0, 0, 1), gone);
        VectorAssert.AreEqual(new Vector3(2, 0, -2), note.position, kTolerance);
        DestroyGameObjectOf(gone);
        note.Translate(0, 0, 1, gone);
        note.Translate(0, 1, 0, (Transform)null);
        VectorAssert.AreEqual(new Vector3(2, 1, -1), note.position, kTolerance);
    }

    static void DestroyGameObjectOf(Transform transform)
    {
        Object.DestroyImmediate(transform.gameObject);
    }

    [Test]
    public void RotateTurnsAboutTheChosenAxes()
    {
        Transform byAngles = Make("ByAngles");
        Transform byAxis = Make("ByAxis");

        byAngles.Rotate(new Vector3(0, 90, 0));
        byAxis.Rotate(Vector3.up, 90);
        VectorAssert.AreEqual(byAngles.forward, byAxis.forward, kTolerance);
        VectorAssert.AreEqual(new Vector3(1, 0, 0), byAxis.forward, kTolerance);

        // Tilted, a turn about the own y axis and one about the world's differ; any frame but Local is the world's.
        Quaternion tilt = Quaternion.Euler(90, 0, 0);
        Quaternion turn = Quaternion.Euler(0, 90, 0);
        Transform local = Make("Local");
        Transform world = Make("World");
        Transform other = Make("Other");
        Transform otherAngles = Make("OtherAngles");
        foreach (Transform tilted in new[] {local, world, other, otherAngles})
            tilted.rotation = tilt;
        local.Rotate(0, 90, 0, Space.Local);
        world.Rotate(0, 90, 0, Space.World);
        other.Rotate(Vector3.up, 90, (Space)2);
        otherAngles.Rotate(new Vector3(0, 90, 0), (Space)2);
        VectorAssert.AreEqual(tilt * (turn * Vector3.forward), local.forward, kTolerance);
        VectorAssert.AreEqual(turn * (tilt * Vector3.forward), world.forward, kTolerance);
        VectorAssert.AreEqual(turn * (tilt * Vector3.right), world.right, kTolerance);
        VectorAssert.AreEqual(world.right, other.right, kTolerance);
        VectorAssert.AreEqual(world.forward, otherAngles.forward, kTolerance);
        Assert.That((local.forward - world.forward).magnitude, Is.GreaterThan(1));
        // The axis of the axis-and-angle form is the transform's own too, unless the world's is asked for.
        Transform localAxis = Make("LocalAxis");
        localAxis.rotation = tilt;
        localAxis.Rotate(Vector3.up, 90);
        VectorAssert.AreEqual(local.forward, localAxis.forward, kTolerance);
        // So are the frames of the three-number form and of the turn about a local axis in radians.
        Transform numbers = Make("Numbers");
        numbers.rotation = tilt;
        numbers.Rotate(0, 90, 0);
        VectorAssert.AreEqual(local.forward, numbers.forward, kTolerance);
        Transform aroundLocal = Make("AroundLocal");
        aroundLocal.rotation = tilt;
        aroundLocal.RotateAroundLocal(Vector3.up, 1.5707964f);
        VectorAssert.AreEqual(local.forward, aroundLocal.forward, kTolerance);
    }

    [Test]
    public void RotateAroundAPointMovesAndTurns()
    {
        Transform note = Make("Note");
        note.position = new Vector3(1, 0, 0);

        note.RotateAround(Vector3.zero, Vector3.up, 90);

        VectorAssert.AreEqual(new Vector3(0, 0, -1), note.position, kTolerance);
        Assert.AreEqual(90, note.eulerAngles.y, 1e-3);

        // Without a point the angle is in radians and nothing moves.
        note.RotateAround(Vector3.up, 1.5707964f);
        VectorAssert.AreEqual(new Vector3(0, 0, -1), note.position, kTolerance);
        Assert.AreEqual(180, note.eulerAngles.y, 1e-3);

        // The axis is the world's, whatever way the transform faces.
        Transform tilted = Make("Tilted");
        tilted.rotation = Quaternion.Euler(90, 0, 0);
        tilted.RotateAround(Vector3.up, 1.5707964f);
        VectorAssert.AreEqual(Quaternion.Euler(0, 90, 0) * (Quaternion.Euler(90, 0, 0) * Vector3.forward),
                              tilted.forward, kTolerance);
    }

    [Test]
    public void LookAtTurnsTowardTheTargetAndIgnoresWhatIsNotThere()
    {
        Transform camera = Make("Camera");
        Transform target = Make("Target");
        target.position = new Vector3(5, 0, 0);

        camera.LookAt(target);
        VectorAssert.AreEqual(new Vector3(1, 0, 0), camera.forward, kTolerance);
        camera.LookAt(target, Vector3.back);
        VectorAssert.AreEqual(new Vector3(1, 0, 0), camera.forward, kTolerance);
        VectorAssert.AreEqual(Vector3.back, camera.up, kTolerance);

        Quaternion before = camera.rotation;
        camera.LookAt((Transform)null);
        camera.LookAt(camera.position);
        Assert.AreEqual(before, camera.rotation);

        // With up along the view, +Z still turns onto the target.
        camera.LookAt(new Vector3(0, 3, 0));
        VectorAssert.AreEqual(new Vector3(0, 1, 0), camera.forward, kTolerance);
    }

    [Test]
    public void TheDirectionPropertiesTurnTheTransform()
    {
        Transform note = Make("Note");

        note.forward = new Vector3(0, 0, -2);
        VectorAssert.AreEqual(new Vector3(0, 0, -1), note.forward, kTolerance);
        // Turned onto a slope, it keeps its right level and its up above.
        note.forward = new Vector3(1, 1, 0);
        VectorAssert.AreEqual(new Vector3(1, 1, 0).normalized, note.forward, kTolerance);
        VectorAssert.AreEqual(new Vector3(0, 0, -1), note.right, kTolerance);
        VectorAssert.AreEqual(new Vector3(-1, 1, 0).normalized, note.up, kTolerance);
        note.right = new Vector3(0, 1, 0);
        VectorAssert.AreEqual(new Vector3(0, 1, 0), note.right, kTolerance);
        note.up = new Vector3(0, 0, 1);
        VectorAssert.AreEqual(new Vector3(0, 0, 1), note.up, kTolerance);

        note.eulerAngles = new Vector3(-10, 0, 0);
        VectorAssert.AreEqual(new Vector3(350, 0, 0), note.eulerAngles, 1e-3f);
        note.localEulerAngles = new Vector3(0, 45, 0);
        VectorAssert.AreEqual(new Vector3(0, 45, 0), note.localEulerAngles, 1e-3f);
    }

    [Test]
    public void PointsAndDirectionsCrossTheHierarchy()
    {
        Transform lane = Make("Lane");
        lane.position = new Vector3(10, 0, 0);
        lane.localScale = new Vector3(2, 2, 2);
        lane.rotation = Quaternion.Euler(0, 90, 0);
        Transform note = Make("Note", lane);
        note.localPosition = new Vector3(1, 0, 0);
        note.localScale = Vector3.one;

        VectorAssert.AreEqual(new Vector3(10, 0, -2), note.position, kTolerance);
        // It kept its world rotation when it joined the turned lane.
        VectorAssert.AreEqual(Vector3.forward, note.rotation * Vector3.forward, kTolerance);
        VectorAssert.AreEqual(Vector3.left, note.localRotation * Vector3.forward, kTolerance);
        VectorAssert.AreEqual(new Vector3(10, 0, -2), lane.TransformPoint(1, 0, 0), kTolerance);
        VectorAssert.AreEqual(new Vector3(1, 0, 0), lane.InverseTransformPoint(note.position), kTolerance);
        VectorAssert.AreEqual(new Vector3(0, 0, -1), lane.TransformDirection(Vector3.right), kTolerance);
        VectorAssert.AreEqual(Vector3.right, lane.InverseTransformDirection(0, 0, -1), kTolerance);
        VectorAssert.AreEqual(new Vector3(2, 2, 2), note.lossyScale, kTolerance);
        VectorAssert.AreEqual(note.position, lane.localToWorldMatrix.MultiplyPoint3x4(new Vector3(1, 0, 0)),
                              kTolerance);
        VectorAssert.AreEqual(new Vector3(1, 0, 0), lane.worldToLocalMatrix.MultiplyPoint3x4(note.position),
                              kTolerance);
    }

    [Test]
    public void ReparentingKeepsTheWorldPlacement()
    {
        Transform lane = Make("Lane");
        lane.position = new Vector3(0, 5, 0);
        Transform note = Make("Note");
        note.position = new Vector3(1, 1, 1);

        note.parent = lane;
        VectorAssert.AreEqual(new Vector3(1, 1, 1), note.position, kTolerance);
        VectorAssert.AreEqual(new Vector3(1, -4, 1), note.localPosition, kTolerance);
        Assert.AreSame(lane, note.parent);
        Assert.AreSame(lane, note.root);
        Assert.IsTrue(note.IsChildOf(lane) && note.IsChildOf(note) && !lane.IsChildOf(note));

        lane.DetachChildren();
        Assert.IsNull(note.parent);
        Assert.AreSame(note, note.root);
        VectorAssert.AreEqual(new Vector3(1, 1, 1), note.position, kTolerance);
        Assert.AreEqual(0, lane.childCount);
    }

    [Test]
    public void ChildrenAreFoundByIndexNameAndPathAndEnumeratedInOrder()
    {
        Transform stage = Make("Stage");
        Transform left = Make("Left", stage);
        Transform right = Make("Right", stage);
        Transform note = Make("Note", right);

        Assert.AreEqual(2, stage.childCount);
        Assert.AreEqual(2, stage.GetChildCount());
        Assert.AreSame(right, stage.GetChild(1));
        Assert.AreSame(note, stage.Find("Right/Note"));
        Assert.AreSame(stage.Find("Left"), stage.FindChild("Left"));
        Assert.IsNull(stage.Find("Note"));

        var children = new List<Transform>();
        foreach (Transform child in stage)
            children.Add(child);
        Assert.AreEqual(new[] {left, right}, children.ToArray());
        Assert.IsFalse(note.GetEnumerator().MoveNext());

        System.Collections.IEnumerator walk = stage.GetEnumerator();
        Assert.IsTrue(walk.MoveNext() && walk.MoveNext() && !walk.MoveNext());
        walk.Reset();
        Assert.IsTrue(walk.MoveNext());
        Assert.AreSame(left, walk.Current);
    }

    [TestCase(-1)]
    [TestCase(2)]
    public void AChildIndexOutsideTheChildrenThrows(int index)
    {
        Transform stage = Make("Stage");
        Make("Left", stage);
        Make("Right", stage);

        Exception outside = Assert.Catch(() => stage.GetChild(index));

        Assert.AreEqual("Transform child out of bounds", outside.Message);
        Assert.Catch(() => Console.WriteLine(stage.GetEnumerator().Current));
    }

    [Test]
    public void MovingMarksTheTransformAndItsChildrenChanged()
    {
        Transform lane = Make("Lane");
        Transform note = Make("Note", lane);
        lane.hasChanged = false;
        note.hasChanged = false;
        Assert.IsFalse(lane.hasChanged || note.hasChanged);

        lane.localScale = new Vector3(1, 2, 1);

        Assert.IsTrue(lane.hasChanged && note.hasChanged);
        VectorAssert.AreEqual(new Vector3(1, 2, 1), lane.localScale);
        lane.localRotation = Quaternion.Euler(0, 0, 90);
        VectorAssert.AreEqual(new Vector3(0, 0, 90), lane.localRotation.eulerAngles, 1e-3f);
    }
}
}
