using NUnit.Framework;
using System.Collections;
using System.Collections.Generic;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// The flipbook on the engine's frame clock, and the atlas's own rules.
public class SpriteAnimationTests
{
    WidgetStage stage;
    UIImageAtlas atlas;

    [SetUp]
    public void Open()
    {
        stage = WidgetStage.Open();
        atlas = SpritePage.Make();
    }

    [TearDown]
    public void Close()
    {
        SpritePage.Destroy(atlas);
        stage.Close();
    }

    // One frame of the flipbook each engine frame at most, in name order, looping; the last frame stays on screen
    // once a non-looping one stops.
    [PlayTest(MaxFrames = 30)]
    public IEnumerator TheFlipbookAdvancesOnTheFrameClock()
    {
        UISpriteWidget sprite =
            SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "walk_02", Vector2.zero, new Vector2(6, 6));
        atlas.sprites.Add(SpritePage.Record("sidewalk_01", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
        var flipbook = sprite.gameObject.AddComponent<UISpriteFlipbook>();
        Assert.AreEqual(30, flipbook.framesPerSecond);
        flipbook.namePrefix = "walk_";
        CollectionAssert.AreEqual(new[] {"walk_01", "walk_02"}, flipbook.frames, "the names that start so");
        Assert.AreEqual(2, flipbook.frameCount);
        // Faster than the frames: still one step each.
        flipbook.framesPerSecond = Mathf.CeilToInt(3f / VeltoEngine.Testing.Play.frameSeconds);
        var shown = new List<string>();
        for (int frame = 0; frame < 4; ++frame)
        {
            yield return new WaitForEndOfFrame();
            shown.Add(sprite.spriteName);
        }
        stage.Save("flipbook");
        CollectionAssert.AreEqual(new[] {"walk_02", "walk_01", "walk_02", "walk_01"}, shown);
        WidgetStage.AssertColor(Color.magenta, stage.At(0, 0), "walk_01 drawn");
        Assert.AreEqual(new Vector3(4, 4, 1), sprite.transform.localScale, "snapped to the frame's size");

        // From the middle of the frames, a restart begins again at the first.
        yield return new WaitForEndOfFrame();
        flipbook.loop = false;
        flipbook.Restart();
        yield return new WaitForEndOfFrame();
        yield return new WaitForEndOfFrame();
        Assert.IsFalse(flipbook.isPlaying);
        Assert.AreEqual("walk_02", sprite.spriteName, "the last frame stays");
        // Stopped, it stays stopped until a restart, whatever its loop says now.
        flipbook.loop = true;
        for (int frame = 0; frame < 3; ++frame)
            yield return new WaitForEndOfFrame();
        Assert.IsFalse(flipbook.isPlaying);
        Assert.AreEqual("walk_02", sprite.spriteName);

        flipbook.Restart();
        Assert.IsTrue(flipbook.isPlaying);
        flipbook.framesPerSecond = 0;
        yield return new WaitForEndOfFrame();
        Assert.AreEqual("walk_01", sprite.spriteName, "frozen at 0 frames a second");

        // Slower than the frames: a frame of the flipbook lasts more than two engine frames.
        UISpriteWidget slow =
            SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "walk_01", new Vector2(10, 10), new Vector2(4, 4));
        var slower = slow.gameObject.AddComponent<UISpriteFlipbook>();
        slower.namePrefix = "walk_";
        slower.framesPerSecond = Mathf.Max(1, Mathf.FloorToInt(1f / (2.4f * VeltoEngine.Testing.Play.frameSeconds)));
        yield return new WaitForEndOfFrame();
        yield return new WaitForEndOfFrame();
        Assert.AreEqual("walk_01", slow.spriteName, "held for two frames");
        yield return new WaitForEndOfFrame();
        Assert.AreEqual("walk_02", slow.spriteName, "then the next frame, in the third");
    }

    // The frames are the atlas's names that start with the prefix, every name for an empty one, in sorted order.
    [TestCase("walk_", new[] { "walk_01", "walk_02", "walk_03", "walk_10" })]
    [TestCase("", new[] { "Frame", "idle_01", "Solid", "Tile", "walk_01", "walk_02", "walk_03", "walk_10" })]
    [TestCase(null, new[] { "Frame", "idle_01", "Solid", "Tile", "walk_01", "walk_02", "walk_03", "walk_10" })]
    public void TheFramesAreTheNamesWithThePrefixInOrder(string prefix, string[] frames)
    {
        atlas.sprites.Add(SpritePage.Record("walk_10", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
        atlas.sprites.Add(SpritePage.Record("walk_03", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
        UISpriteWidget sprite = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", Vector2.zero, new Vector2(4, 4));
        var flipbook = sprite.gameObject.AddComponent<UISpriteFlipbook>();
        flipbook.namePrefix = "none";
        flipbook.namePrefix = prefix;
        CollectionAssert.AreEqual(frames, flipbook.frames);
        if (!string.IsNullOrEmpty(prefix))
        {
            flipbook.namePrefix = prefix.ToUpperInvariant();
            CollectionAssert.IsEmpty(flipbook.frames, "a prefix matches its case");
        }
    }

    // Time left over from a frame counts towards the next: at a little over one and a half engine frames a flipbook
    // frame, thirty engine frames show at least sixteen flipbook frames, where dropping the leftover would show one
    // every second engine frame, fifteen at most. A single frame is never set or snapped.
    [PlayTest(MaxFrames = 32)]
    public IEnumerator LeftoverTimeCarriesAndASingleFrameStays()
    {
        UISpriteWidget sprite = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "walk_01", Vector2.zero, new Vector2(4, 4));
        var flipbook = sprite.gameObject.AddComponent<UISpriteFlipbook>();
        flipbook.namePrefix = "walk_";
        flipbook.framesPerSecond = Mathf.FloorToInt(1f / (1.7f * VeltoEngine.Testing.Play.frameSeconds));
        UISpriteWidget single =
            SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "idle_01", new Vector2(10, 10), new Vector2(9, 9));
        single.gameObject.AddComponent<UISpriteFlipbook>().namePrefix = "idle_";
        // One left as it comes takes every sprite of the atlas when it starts, and stands still at 0 a second.
        UISpriteWidget every =
            SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Tile", new Vector2(-10, -10), new Vector2(4, 4));
        var all = every.gameObject.AddComponent<UISpriteFlipbook>();
        all.framesPerSecond = 0;
        int steps = 0;
        string last = sprite.spriteName;
        for (int frame = 0; frame < 30; ++frame)
        {
            yield return null;
            if (sprite.spriteName != last)
                ++steps;
            last = sprite.spriteName;
        }
        Assert.GreaterOrEqual(steps, 16);
        Assert.AreEqual(atlas.sprites.Count, all.frameCount);
        Assert.AreEqual(new Vector3(9, 9, 1), single.transform.localScale, "the single frame is left as it was");
    }

    [Test]
    public void TheAtlasFindsNamesExactlyAndFiltersThemByWords()
    {
        Assert.IsNull(atlas.FindSprite(""));
        Assert.IsNull(atlas.FindSprite("frame"));
        Assert.AreEqual("Frame", atlas.FindSprite("Frame").name);
        atlas.sprites.Add(SpritePage.Record("Button", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
        atlas.sprites.Add(SpritePage.Record("button_hover", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
        atlas.sprites.Add(SpritePage.Record("big button", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
        CollectionAssert.AreEqual(new[] {"Button"}, atlas.GetSpriteNames("button"));
        CollectionAssert.AreEqual(new[] {"big button"}, atlas.GetSpriteNames("but big"));
        CollectionAssert.AreEqual(new[] {"walk_02", "walk_01"}, atlas.GetSpriteNames("WALK"));

        atlas.pixelScale = 10;
        Assert.AreEqual(4f, atlas.pixelScale);
        atlas.pixelScale = 0.1f;
        Assert.AreEqual(0.25f, atlas.pixelScale);
    }

    // A new material given to the atlas reaches its sprites: their batch draws with it.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator AnAtlasGivenANewMaterialRedrawsItsSprites()
    {
        UISpriteWidget sprite = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", Vector2.zero, new Vector2(8, 8));
        yield return new WaitForEndOfFrame();
        var repainted = new Material(atlas.material);
        atlas.material = repainted;
        yield return new WaitForEndOfFrame();
        Assert.AreSame(repainted, sprite.material);
        Assert.AreEqual(1, stage.panel.drawBatches.count);
        Assert.AreSame(repainted, stage.panel.drawBatches[0].material);
    }

    // Without a page, or without a material, the unit cannot change: an error, and the rectangles stay as they were.
    [Test]
    public void TheUnitStaysWithoutAPage()
    {
        atlas.material.mainTexture = null;
        VeltoEngine.Testing.Play.CaptureLog();
        atlas.coordinates = UIAtlasCoordinates.Normalized;
        Assert.AreEqual(UIAtlasCoordinates.Pixels, atlas.coordinates);
        Assert.AreEqual(new Rect(16, 0, 8, 8), atlas.FindSprite("Solid").outer);
        Assert.AreEqual(new[] { UIKitLiterals.kAtlasUnitWithoutTextureError }, VeltoEngine.Testing.Play.LoggedMessages());

        UIImageAtlas bare = new GameObject("Bare").AddComponent<UIImageAtlas>();
        bare.sprites.Add(SpritePage.Record("Solid", new Rect(16, 0, 8, 8), new Rect(16, 0, 8, 8)));
        VeltoEngine.Testing.Play.CaptureLog();
        bare.coordinates = UIAtlasCoordinates.Normalized;
        Assert.AreEqual(UIAtlasCoordinates.Pixels, bare.coordinates);
        Assert.IsNull(bare.texture);
        Assert.AreEqual(new[] { UIKitLiterals.kAtlasUnitWithoutTextureError }, VeltoEngine.Testing.Play.LoggedMessages());
        Object.DestroyImmediate(bare.gameObject);
    }

    // Whole pixel rectangles survive a trip to texture coordinates and back, outer and inner; the way back rounds each
    // edge to a whole pixel; the unit it has already changes nothing.
    [Test]
    public void TheAtlasConvertsItsUnitBothWays()
    {
        atlas.coordinates = UIAtlasCoordinates.Pixels;
        Assert.AreEqual(new Rect(16, 0, 8, 8), atlas.FindSprite("Solid").outer, "the unit it has");
        atlas.coordinates = UIAtlasCoordinates.Normalized;
        Assert.AreEqual(new Rect(0.5f, 0.5f, 0.25f, 0.5f), atlas.FindSprite("Solid").outer);
        Assert.AreEqual(new Rect(0.125f, 0.5f, 0.125f, 0.25f), atlas.FindSprite("Frame").inner);
        atlas.coordinates = UIAtlasCoordinates.Normalized;
        Assert.AreEqual(new Rect(0.5f, 0.5f, 0.25f, 0.5f), atlas.FindSprite("Solid").outer, "the unit it has");
        atlas.FindSprite("Tile").outer = new Rect(0.4f, 0.52f, 0.1f, 0.2f);
        atlas.coordinates = UIAtlasCoordinates.Pixels;
        Assert.AreEqual(new Rect(16, 0, 8, 8), atlas.FindSprite("Solid").outer);
        Assert.AreEqual(new Rect(4, 4, 4, 4), atlas.FindSprite("Frame").inner);
        // 12.8..16 across, 4.48..7.68 down: rounded to 13..16 and 4..8.
        Assert.AreEqual(new Rect(13, 4, 3, 4), atlas.FindSprite("Tile").outer);
    }

    // A replacement answers for the atlas; a loop through two atlases is broken and a longer one refused.
    [Test]
    public void ReplacementsNeverLoop()
    {
        UIImageAtlas second = SpritePage.Make();
        UIImageAtlas third = SpritePage.Make();
        second.sprites.Clear();
        VeltoEngine.Testing.Play.CaptureLog();
        atlas.replacement = atlas;
        Assert.IsNull(atlas.replacement);
        CollectionAssert.IsEmpty(VeltoEngine.Testing.Play.LoggedMessages(), "its own replacement is no replacement");
        atlas.replacement = second;
        Assert.IsNull(atlas.FindSprite("Frame"), "the replacement answers");
        second.replacement = atlas;
        Assert.IsNull(atlas.replacement, "the two-atlas loop is broken");
        Assert.AreEqual(atlas, second.replacement);
        Assert.IsTrue(UIImageAtlas.AreRelated(atlas, second));

        third.replacement = second;
        VeltoEngine.Testing.Play.CaptureLog();
        atlas.replacement = third;
        StringAssert.Contains("refused", string.Join("\n", VeltoEngine.Testing.Play.LoggedMessages()));
        Assert.IsNull(atlas.replacement, "three atlases in a loop are refused");
        Assert.IsFalse(UIImageAtlas.AreRelated(atlas, null));
    }

    // A sprite keeps its atlas when the atlas is re-pointed, and its batch takes the replacement's material.
    [PlayTest(MaxFrames = 3)]
    public IEnumerator ASpriteDrawsFromTheReplacementOfItsAtlas()
    {
        UIImageAtlas second = SpritePage.Make();
        UISpriteWidget sprite = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", Vector2.zero, new Vector2(8, 8));
        yield return new WaitForEndOfFrame();
        Material own = stage.panel.drawBatches[0].material;

        atlas.replacement = second;
        yield return new WaitForEndOfFrame();
        Assert.AreSame(atlas, sprite.atlas, "the sprite keeps its atlas");
        Assert.AreSame(second.material, atlas.material, "which answers with the replacement's material");
        Assert.AreNotSame(own, second.material);
        Assert.AreEqual(1, stage.panel.drawBatches.count);
        Assert.AreSame(second.material, stage.panel.drawBatches[0].material, "the batch draws from the replacement");
        atlas.replacement = null;
        SpritePage.Destroy(second);
    }

    // Refreshing an atlas's users gives every active sprite of a related atlas its atlas again, so that it reads its
    // sprite anew: the atlas's own sprites, its replacement's, and those of another atlas replaced by the same one
    // (through the replacement's refresh). A sprite of an unrelated atlas keeps what it read.
    [Test]
    public void RefreshingUsersRereadsTheSpritesOfEveryRelatedAtlas()
    {
        UIImageAtlas end = SpritePage.Make();
        UIImageAtlas beside = SpritePage.Make();
        UIImageAtlas apart = SpritePage.Make();
        try
        {
            atlas.replacement = end;
            beside.replacement = end;
            var users = new[] { atlas, end, beside, apart };
            var sprites = new UISpriteWidget[users.Length];
            for (int i = 0; i < users.Length; ++i)
                sprites[i] = SpritePage.AddSprite<UISpriteWidget>(stage, users[i], "Solid", Vector2.zero, new Vector2(8, 8));
            Rect before = sprites[0].outerUV;
            // The records change in place, which tells nobody.
            foreach (UIImageAtlas page in new[] { end, apart })
                page.sprites[2] = SpritePage.Record("Solid", new Rect(24, 0, 4, 4), new Rect(24, 0, 4, 4));

            atlas.RefreshUsers();
            var moved = new Rect(0.75f, 0.75f, 0.125f, 0.25f);
            Assert.AreEqual(moved, sprites[0].outerUV, "the atlas's own");
            Assert.AreEqual(moved, sprites[1].outerUV, "its replacement's");
            Assert.AreEqual(moved, sprites[2].outerUV, "another atlas replaced by the same");
            Assert.AreEqual(before, sprites[3].outerUV, "an unrelated atlas's");

            // A setter given what it has refreshes nobody; a new pixel scale refreshes the users.
            end.sprites[2] = SpritePage.Record("Solid", new Rect(16, 0, 8, 8), new Rect(16, 0, 8, 8));
            atlas.pixelScale = atlas.pixelScale;
            atlas.replacement = end;
            Assert.AreEqual(moved, sprites[0].outerUV, "nothing changed");
            atlas.pixelScale = 2f;
            Assert.AreEqual(before, sprites[0].outerUV, "a new pixel scale");

            // A new replacement refreshes the users of the chain it leaves as well as those of the new one.
            end.sprites[2] = SpritePage.Record("Solid", new Rect(24, 0, 4, 4), new Rect(24, 0, 4, 4));
            atlas.replacement = apart;
            Assert.AreEqual(moved, sprites[1].outerUV, "a user of the replacement left");
        }
        finally
        {
            atlas.replacement = null;
            beside.replacement = null;
            SpritePage.Destroy(end);
            SpritePage.Destroy(beside);
            SpritePage.Destroy(apart);
        }
    }

    // A loop held in stored data ends before it comes round: every atlas answers, and none depends on itself forever.
    [Test]
    public void ALoadedLoopOfReplacementsEnds()
    {
        var loop = (GameObject)Object.Instantiate(Resources.Load("Widgets/AtlasLoop"));
        UIImageAtlas first = loop.GetComponent<UIImageAtlas>();
        UIImageAtlas third = loop.transform.Find("C").GetComponent<UIImageAtlas>();
        Assert.AreEqual(first, third.replacement, "the loop is there");
        first.sprites.Add(SpritePage.Record("Far", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
        Assert.AreEqual("Far", first.FindSprite("Far").name, "the chain ends at the last atlas before the loop closes");
        Assert.IsNull(third.FindSprite("Near"), "every atlas of the loop answers");
        Assert.IsTrue(UIImageAtlas.AreRelated(first, third));
        first.pixelScale = 2f;
        Assert.AreEqual(2f, first.pixelScale, "and its users are refreshed without going round");
        Assert.IsFalse(atlas.DependsOn(first));
    }

    // The first material's shader is looked at, not assumed plain. The answer is kept until the material is
    // replaced, and an atlas with a replacement answers with the replacement's.
    [Test]
    public void APremultipliedFirstMaterialIsSeenAsSuch()
    {
        UIImageAtlas fresh = new GameObject("Fresh").AddComponent<UIImageAtlas>();
        fresh.material = new Material(Shader.Find("Widgets/Premultiplied Colored"));
        Assert.IsTrue(fresh.premultiplied);
        Assert.IsFalse(atlas.premultiplied);

        atlas.material.shader = Shader.Find("Widgets/Premultiplied Colored");
        Assert.IsFalse(atlas.premultiplied, "kept");
        atlas.material = new Material(atlas.material);
        Assert.IsTrue(atlas.premultiplied, "asked again of a new material");
        fresh.material = new Material(Shader.Find("Widgets/Unlit Colored"));
        Assert.IsFalse(fresh.premultiplied);
        fresh.replacement = atlas;
        Assert.IsTrue(fresh.premultiplied, "the replacement's");
        fresh.replacement = null;
        Object.DestroyImmediate(fresh.gameObject);
    }

    // Everything but the replacement itself is asked of the end of the chain, set as well as read.
    [Test]
    public void AReplacedAtlasAnswersAndTakesEverythingAtTheEndOfItsChain()
    {
        UIImageAtlas middle = new GameObject("Middle").AddComponent<UIImageAtlas>();
        UIImageAtlas front = new GameObject("Front").AddComponent<UIImageAtlas>();
        try
        {
            middle.replacement = atlas;
            front.replacement = middle;
            Assert.IsTrue(front.DependsOn(atlas), "two steps away");
            Assert.IsFalse(front.DependsOn(null));
            Assert.IsTrue(UIImageAtlas.AreRelated(front, atlas));
            Assert.IsTrue(UIImageAtlas.AreRelated(atlas, front));
            Assert.IsFalse(UIImageAtlas.AreRelated(null, atlas));
            Assert.AreSame(atlas, front.replacement.replacement);
            Assert.AreSame(atlas.texture, front.texture);
            Assert.AreSame(atlas.material, front.material);
            Assert.AreSame(atlas.sprites, front.sprites);
            CollectionAssert.AreEqual(atlas.GetSpriteNames(), front.GetSpriteNames());
            CollectionAssert.AreEqual(new[] { "Solid" }, front.GetSpriteNames("solid"));
            Assert.AreSame(atlas.FindSprite("Solid"), front.FindSprite("Solid"));

            front.pixelScale = 2f;
            Assert.AreEqual(2f, atlas.pixelScale);
            var list = new List<UIAtlasSprite> { SpritePage.Record("Only", new Rect(0, 0, 8, 8), new Rect(0, 0, 8, 8)) };
            front.sprites = list;
            Assert.AreSame(list, atlas.sprites);
            front.coordinates = UIAtlasCoordinates.Normalized;
            Assert.AreEqual(UIAtlasCoordinates.Normalized, atlas.coordinates);
            Assert.AreEqual(UIAtlasCoordinates.Normalized, front.coordinates);
            Assert.AreEqual(new Rect(0f, 0.5f, 0.25f, 0.5f), atlas.FindSprite("Only").outer);
            Material repainted = new Material(atlas.material);
            front.material = repainted;
            Assert.AreSame(repainted, atlas.material);
        }
        finally
        {
            front.replacement = null;
            middle.replacement = null;
            Object.DestroyImmediate(front.gameObject);
            Object.DestroyImmediate(middle.gameObject);
        }
    }

    // The sprite names leave out records without one; an empty filter lists them all. Names compare by culture, a
    // missing one below any other.
    [Test]
    public void TheNameListsSkipUnnamedRecords()
    {
        atlas.sprites.Add(SpritePage.Record("", new Rect(0, 0, 1, 1), new Rect(0, 0, 1, 1)));
        atlas.sprites.Add(null);
        var all = new[] { "Frame", "Tile", "Solid", "walk_02", "walk_01", "idle_01" };
        CollectionAssert.AreEqual(all, atlas.GetSpriteNames());
        CollectionAssert.AreEqual(all, atlas.GetSpriteNames(""));
        Assert.Less(UIImageAtlas.CompareNames("apple", "banana"), 0);
        Assert.Greater(UIImageAtlas.CompareNames("banana", "apple"), 0);
        Assert.Greater(UIImageAtlas.CompareNames("apple", null), 0);
    }

    // A record says it has padding when any one of its four margins is set; a new record covers the unit square.
    [Test]
    public void ARecordHasPaddingWhenAnyMarginIsSet()
    {
        var fresh = new UIAtlasSprite();
        Assert.AreEqual(new Rect(0, 0, 1, 1), fresh.outer);
        Assert.AreEqual(new Rect(0, 0, 1, 1), fresh.inner);
        Assert.AreEqual(UIKitLiterals.kDefaultSpriteName, fresh.name);
        Assert.IsFalse(fresh.hasPadding);
        var margins = new System.Action<UIAtlasSprite>[] { r => r.paddingLeft = 0.1f, r => r.paddingRight = 0.1f,
                                                            r => r.paddingTop = 0.1f, r => r.paddingBottom = 0.1f };
        for (int i = 0; i < margins.Length; ++i)
        {
            var record = new UIAtlasSprite();
            margins[i](record);
            Assert.IsTrue(record.hasPadding, "margin " + i);
        }
    }

    // A simple sprite snaps to its pixel size; its position drops to a whole pixel (down, unless within a quarter of
    // the next) and an odd size centred across that axis adds half a pixel.
    [TestCase("Odd", UIWidget.PivotPoint.PinCenter, 5f, 4f, 10.5f, 7f)]
    [TestCase("Tall", UIWidget.PivotPoint.PinCenter, 4f, 5f, 10f, 7.5f)]
    [TestCase("Odd", UIWidget.PivotPoint.PinLeft, 5f, 4f, 10f, 7f)]
    [TestCase("Tall", UIWidget.PivotPoint.PinTop, 4f, 5f, 10f, 7f)]
    public void ASimpleSpriteSnapsToItsPixelSize(string name, UIWidget.PivotPoint pivot, float width, float height,
                                                 float x, float y)
    {
        atlas.sprites.Add(SpritePage.Record("Odd", new Rect(0, 0, 5, 4), new Rect(0, 0, 5, 4)));
        atlas.sprites.Add(SpritePage.Record("Tall", new Rect(0, 0, 4, 5), new Rect(0, 0, 4, 5)));
        UISpriteWidget sprite = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, name, Vector2.zero, new Vector2(9, 9));
        sprite.pivot = pivot;
        sprite.transform.localPosition = new Vector3(10.6f, 7.6f, 0.4f);
        sprite.SnapToPixels();
        Assert.AreEqual(new Vector3(width, height, 1), sprite.transform.localScale);
        Assert.AreEqual(new Vector3(x, y, 0), sprite.transform.localPosition);
    }

    [Test]
    public void SpriteKindsAndSnapping()
    {
        UIFillingSprite filling = new GameObject("Filling").AddComponent<UIFillingSprite>();
        filling.kind = UISpriteKind.Simple;
        Assert.AreEqual(UISpriteKind.Filling, filling.kind);
        filling.amount = 1.5f;
        Assert.AreEqual(1f, filling.amount);
        filling.amount = -1f;
        Assert.AreEqual(0f, filling.amount);

        UINineSliceSprite frame =
            SpritePage.AddSprite<UINineSliceSprite>(stage, atlas, "Frame", Vector2.zero, new Vector2(33, 17));
        frame.SnapToPixels();
        // Even sizes, halves rounding to even.
        Assert.AreEqual(new Vector3(32, 16, 1), frame.transform.localScale);
        Assert.AreEqual(new Vector4(4, 4, 4, 4), frame.sliceBorder);
        atlas.pixelScale = 2f;
        Assert.AreEqual(new Vector4(8, 8, 8, 8), frame.sliceBorder, "in screen pixels at the atlas's scale");
        atlas.pixelScale = 1f;
        UIRepeatedSprite tiles =
            SpritePage.AddSprite<UIRepeatedSprite>(stage, atlas, "Tile", Vector2.zero, new Vector2(33.4f, 17));
        tiles.SnapToPixels();
        Assert.AreEqual(new Vector3(33, 17, 1), tiles.transform.localScale);

        UISpriteWidget plain = SpritePage.AddSprite<UISpriteWidget>(stage, atlas, "Solid", Vector2.zero,
                                                                    new Vector2(-3, 2));
        atlas.FindSprite("Solid").outer = new Rect(16, 0, 5, 4);
        plain.spriteName = "Tile";
        plain.spriteName = "Solid";
        plain.SnapToPixels();
        Assert.AreEqual(new Vector3(-5, 4, 1), plain.transform.localScale);
        Assert.AreEqual(new Vector3(0.5f, 0, 0), plain.transform.localPosition);
        // Padding moves the box from the pivot by its left and top shares; the atlas's pixel scale sizes the snap.
        UIAtlasSprite solid = atlas.FindSprite("Solid");
        solid.paddingLeft = 0.25f;
        solid.paddingTop = 0.5f;
        plain.pivot = UIWidget.PivotPoint.PinTopLeft;
        Assert.AreEqual(new Vector2(0.25f, -0.5f), plain.pivotShift);
        solid.paddingLeft = solid.paddingTop = 0f;
        atlas.pixelScale = 2f;
        plain.SnapToPixels();
        Assert.AreEqual(new Vector3(-10, 8, 1), plain.transform.localScale);

        UISpriteWidget named = new GameObject("Named").AddComponent<UISpriteWidget>();
        named.atlas = atlas;
        Assert.AreEqual("Frame", named.spriteName, "an atlas given to a sprite without a name names its first sprite");
    }
}
}
