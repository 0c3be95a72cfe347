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
