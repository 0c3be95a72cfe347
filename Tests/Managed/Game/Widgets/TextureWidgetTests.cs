using NUnit.Framework;
using System.Collections;
using System.Reflection;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// A whole texture drawn by a widget with a material of its own, and the kit's sprite helpers.
public class TextureWidgetTests
{
    WidgetStage stage;

    [SetUp]
    public void Open()
    {
        stage = WidgetStage.Open();
    }

    [TearDown]
    public void Close()
    {
        stage.Close();
    }

    // A page of a blue left half and a right half red below and green above; the widget shows only its right half.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ATextureWidgetDrawsItsPartOfTheTexture()
    {
        var page = new Texture2D(8, 4);
        for (int y = 0; y < 4; ++y)
        {
            for (int x = 0; x < 8; ++x)
                page.SetPixel(x, y, x < 4 ? Color.blue : y < 2 ? Color.red : Color.green);
        }
        page.Apply();
        var holder = new GameObject("Photo");
        holder.transform.parent = stage.root.transform;
        holder.transform.localScale = new Vector3(20, 20, 1);
        UITextureWidget photo = holder.AddComponent<UITextureWidget>();
        Assert.AreEqual("Widgets/Unlit Colored", photo.shader.name, "the default shader, stored");
        Assert.IsFalse(photo.hasOwnMaterial);
        photo.texture = page;
        photo.uvRect = new Rect(0.5f, 0, 0.5f, 1);
        Assert.IsTrue(photo.hasOwnMaterial);
        Material own = photo.material;
        Assert.AreEqual(page, own.mainTexture);
        yield return new WaitForEndOfFrame();
        stage.Save("texture-widget");
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(-2, -6), "the left side shows the right half");
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(4, -6), "the right side");
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(-4, 4), "the top of the left side");
        WidgetStage.AssertColor(new Color32(0, 255, 0, 255), stage.At(4, 4), "the top of the right side");

        photo.SnapToPixels();
        Assert.AreEqual(new Vector3(4, 4, 1), holder.transform.localScale);

        photo.material = own;
        Assert.IsTrue(photo.hasOwnMaterial, "its own material back does not destroy it");
        photo.material = WidgetStage.NewMaterial("Foreign");
        Assert.IsFalse(photo.hasOwnMaterial, "a foreign material replaces the own one");
        yield return null;
        Assert.IsTrue(own == null, "which is destroyed");
    }

    // A drawn widget shows a new part of its texture in the next frame; under a premultiplying shader its colour is
    // scaled by its alpha.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator ANewPartOrShaderIsDrawnInTheNextFrame()
    {
        var page = new Texture2D(8, 1);
        for (int x = 0; x < 8; ++x)
            page.SetPixel(x, 0, x < 4 ? Color.blue : Color.red);
        page.Apply();
        var holder = new GameObject("Photo");
        holder.transform.parent = stage.root.transform;
        holder.transform.localScale = new Vector3(20, 20, 1);
        UITextureWidget photo = holder.AddComponent<UITextureWidget>();
        photo.texture = page;
        photo.uvRect = new Rect(0, 0, 0.5f, 1);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(0, 0, 255, 255), stage.At(0, 0), "the left half");

        photo.uvRect = new Rect(0.5f, 0, 0.5f, 1);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), stage.At(0, 0), "the right half");

        photo.shader = Shader.Find("Widgets/Premultiplied Colored");
        photo.color = new Color(1f, 1f, 1f, 0.5f);
        yield return new WaitForEndOfFrame();
        Assert.IsTrue(photo.premultiplied);
        Color32 vertex = stage.panel.FindBatch(photo.material, false).GetComponent<MeshFilter>().sharedMesh.colors32[0];
        Assert.AreEqual(128f, vertex.r, 1f, "white at half alpha, premultiplied");
        Object.DestroyImmediate(page);
    }

    // A widget that the scene data gives a placeholder picture (a card's back) and no material, given its picture, as
    // the album's and the card grid's icons are: it makes one material, which goes with the widget, so that a list
    // built again and again holds no more materials than the first time.
    [PlayTest(MaxFrames = 4)]
    public IEnumerator AnIconsPictureMakesOneMaterialThatGoesWithIt()
    {
        var placeholder = new Texture2D(2, 2);
        var page = new Texture2D(2, 2);
        int before = Resources.FindObjectsOfTypeAll(typeof(Material)).Length;
        var holder = new GameObject("Icon");
        holder.transform.parent = stage.root.transform;
        UITextureWidget icon = holder.AddComponent<UITextureWidget>();
        typeof(UITextureWidget).GetField("textureShown", BindingFlags.NonPublic | BindingFlags.Instance)
            .SetValue(icon, placeholder);
        icon.texture = page;
        Assert.IsTrue(icon.hasOwnMaterial);
        Assert.AreEqual(page, icon.material.mainTexture);
        Assert.AreEqual(before + 1, Resources.FindObjectsOfTypeAll(typeof(Material)).Length, "one material made");
        // The widget goes at the end of the frame, and the material it lets go of then at the end of the next.
        Object.Destroy(holder);
        yield return null;
        yield return null;
        Assert.AreEqual(before, Resources.FindObjectsOfTypeAll(typeof(Material)).Length, "and it went with the widget");
    }

    [Test]
    public void AnAddedSpriteIsNineSlicedWhenItsSpriteHasABorder()
    {
        UIImageAtlas atlas = SpritePage.Make();
        var parent = new GameObject("Parent");
        UISpriteWidget frame = UIKitTools.AddSpriteWidget(parent, atlas, "Frame");
        Assert.AreEqual(UISpriteKind.NineSlice, frame.kind);
        Assert.AreEqual("Frame", frame.spriteName);
        UISpriteWidget solid = UIKitTools.AddSpriteWidget(parent, atlas, "Solid");
        Assert.AreEqual(UISpriteKind.Simple, solid.kind);
        Assert.AreEqual("Solid", solid.spriteName);
        Assert.Greater(solid.depth, frame.depth);

        // 100 x 100 with a 4-pixel border all round, centred on the parent.
        Bounds inner = UIKitMath.CalculateInnerBounds(parent.transform, frame);
        Assert.AreEqual(new Vector3(92, 92, 0), inner.size);
        Assert.AreEqual(Vector3.zero, inner.center);
        SpritePage.Destroy(atlas);
    }
}
}
