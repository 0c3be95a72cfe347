using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
public class PrimitiveTests
{
    [Test]
    public void ACubeComesWithItsMeshItsBoxAndAMaterial()
    {
        GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
        Assert.AreEqual("Cube", cube.name);
        Assert.AreEqual("Cube.fbx", cube.GetComponent<MeshFilter>().sharedMesh.name);
        Assert.IsNotNull(cube.GetComponent<BoxCollider>());
        Assert.IsNotNull(cube.renderer.sharedMaterial);
        Object.DestroyImmediate(cube);

        Assert.IsNull(GameObject.CreatePrimitive((PrimitiveType)6));
    }

    // The shapes whose collider has no class here come without one, and say so in the log.
    [TestCase(PrimitiveType.Sphere, "Sphere", "New-Sphere.fbx")]
    [TestCase(PrimitiveType.Capsule, "Capsule", "New-Capsule.fbx")]
    [TestCase(PrimitiveType.Cylinder, "Cylinder", "New-Cylinder.fbx")]
    [TestCase(PrimitiveType.Cube, "Cube", "Cube.fbx")]
    [TestCase(PrimitiveType.Plane, "Plane", "New-Plane.fbx")]
    [TestCase(PrimitiveType.Quad, "Quad", "Quad.fbx")]
    public void EachTypeIsItsOwnShape(PrimitiveType type, string name, string mesh)
    {
        Play.CaptureLog();
        GameObject shape = GameObject.CreatePrimitive(type);
        try
        {
            Assert.AreEqual(name, shape.name);
            Assert.AreEqual(mesh, shape.GetComponent<MeshFilter>().sharedMesh.name);
        }
        finally
        {
            Object.DestroyImmediate(shape);
        }
    }
}
}
