using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class GUIElementTests
{
    [Test]
    public void ATextIsSetAndALayerOfACameraFindsNothingWhereNothingIs()
    {
        var textObject = new GameObject("Label");
        var text = textObject.AddComponent("GUIText") as GUIText;
        Assert.IsNotNull(text);
        text.text = "Score 100";
        text.pixelOffset = new Vector2(4, -2);
        Assert.IsTrue(text.enabled);

        var cameraObject = new GameObject("Eye");
        var layer = cameraObject.AddComponent("GUILayer") as GUILayer;
        Assert.IsNotNull(layer);
        Assert.IsNull(layer.HitTest(new Vector3(-5, -5, 0)));

        Object.DestroyImmediate(textObject);
        Object.DestroyImmediate(cameraObject);
    }

    // A text without a material of its own is given a copy of the font material, owned by the text and kept.
    [Test]
    public void ATextsMaterialIsItsOwnCopyOfTheFontMaterial()
    {
        var first = new GameObject("First").AddComponent("GUIText") as GUIText;
        var second = new GameObject("Second").AddComponent("GUIText") as GUIText;
        Material copy = first.material;
        Assert.IsNotNull(copy);
        StringAssert.EndsWith(" (Instance)", copy.name);
        Assert.AreSame(copy, first.material, "the copy becomes the text's material");
        Assert.AreNotSame(copy, second.material, "each text has a copy of its own");

        Object.DestroyImmediate(first.gameObject);
        Object.DestroyImmediate(second.gameObject);
    }

    [Test]
    public void GizmosAreAcceptedAndDrawNothing()
    {
        Gizmos.color = Color.red;
        Gizmos.DrawLine(Vector3.zero, Vector3.one);
        Gizmos.DrawWireSphere(Vector3.zero, 2);
        Gizmos.DrawWireCube(Vector3.zero, Vector3.one);
    }
}
}
