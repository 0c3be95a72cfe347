using NUnit.Framework;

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
}
}
