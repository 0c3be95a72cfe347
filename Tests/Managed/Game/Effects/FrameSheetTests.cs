using System;
using System.IO;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using Glimmer;

namespace Game.Tests.Effects
{
// Frames cut from grids and read from frame-sheet files, and the order playback steps through them.
public class FrameSheetTests
{
    string path;

    [SetUp]
    public void ChooseFile()
    {
        path = Path.Combine(Path.GetTempPath(), "effects-sheet-" + Guid.NewGuid().ToString("N") + ".sheet");
    }

    [TearDown]
    public void RemoveFile()
    {
        if (File.Exists(path))
            File.Delete(path);
    }

    static FrameSheet Sheet(int frames, bool pingPong, int maxLoops)
    {
        var sheet = new FrameSheet();
        sheet.BuildGrid(0f, 0f, 1f / frames, 1f, frames, 1, frames);
        sheet.pingPong = pingPong;
        sheet.maxLoops = maxLoops;
        sheet.Reset();
        return sheet;
    }

    // The frame numbers of `calls` steps, -1 for a step that found the loops used up.
    static int[] Steps(FrameSheet sheet, int calls)
    {
        var seen = new int[calls];
        for (int i = 0; i < calls; ++i)
        {
            Vector2 origin;
            Vector2 extent;
            seen[i] = sheet.StepFrame(out origin, out extent) ? sheet.index : -1;
            if (seen[i] >= 0)
                Assert.AreEqual(sheet.uvs[sheet.index], origin);
        }
        return seen;
    }

    [Test]
    public void AGridFillsRowAfterRowUpToItsTotal()
    {
        var sheet = new FrameSheet();
        sheet.BuildGrid(0f, 0f, 0.25f, 0.5f, 4, 2, 6);
        CollectionAssert.AreEqual(
            new[] { new Vector2(0f, 0f), new Vector2(0.25f, 0f), new Vector2(0.5f, 0f), new Vector2(0.75f, 0f),
                    new Vector2(0f, 0.5f), new Vector2(0.25f, 0.5f) },
            sheet.uvs);
        foreach (Vector2 size in sheet.sizes)
            Assert.AreEqual(new Vector2(0.25f, 0.5f), size);

        // A grid placed off the corner starts there; the origins come back from the call as well.
        var placed = new FrameSheet();
        Vector2[] returned = placed.BuildGrid(0.5f, 0.25f, 0.25f, 0.5f, 2, 1, 2);
        Assert.AreSame(placed.uvs, returned);
        CollectionAssert.AreEqual(new[] { new Vector2(0.5f, 0.25f), new Vector2(0.75f, 0.25f) }, returned);
    }

    [Test]
    public void PlaybackTurnsBackLoopsAndEnds()
    {
        CollectionAssert.AreEqual(new[] { 1, 2, 3, 2, 1, 0, 1, 2, 3, 2 }, Steps(Sheet(4, true, FrameSheet.kEndless), 10),
                                  "there and back, endlessly");
        FrameSheet once = Sheet(4, false, 1);
        CollectionAssert.AreEqual(new[] { 1, 2, 3, 0, 1, 2, 3, -1, -1 }, Steps(once, 9), "one loop more");
        once.Reset();
        CollectionAssert.AreEqual(new[] { 1, 2, 3, 0, 1, 2, 3, -1 }, Steps(once, 8), "a reset gives the loops again");
        CollectionAssert.AreEqual(new[] { 0, 0, 0 }, Steps(Sheet(1, true, FrameSheet.kEndless), 3),
                                  "one frame there and back stays on it");
        CollectionAssert.AreEqual(new[] { 0, -1 }, Steps(Sheet(1, false, 1), 2), "one frame, one loop");
        CollectionAssert.AreEqual(new[] { -1 }, Steps(new FrameSheet(), 1), "no frames at all");

        FrameSheet reversed = Sheet(4, false, FrameSheet.kEndless);
        reversed.StartReversed();
        CollectionAssert.AreEqual(new[] { 2, 1, 0, 0, 0 }, Steps(reversed, 5), "backwards, then held at the start");
        reversed.Reset();
        CollectionAssert.AreEqual(new[] { 1, 2, 3 }, Steps(reversed, 3), "a reset plays forwards again");

        // New origins replace the old ones; the steps read them, with the extents the sheet already had.
        FrameSheet moved = Sheet(4, false, FrameSheet.kEndless);
        var origins = new[] { new Vector2(0f, 0.5f), new Vector2(0.25f, 0.5f), new Vector2(0.5f, 0.5f),
                              new Vector2(0.75f, 0.5f) };
        moved.SetUVs(origins);
        Assert.AreSame(origins, moved.uvs);
        Vector2 origin;
        Vector2 extent;
        Assert.IsTrue(moved.StepFrame(out origin, out extent));
        Assert.AreEqual(new Vector2(0.25f, 0.5f), origin);
        Assert.AreEqual(new Vector2(0.25f, 1f), extent);
    }

    // The file's bytes, as its format lays them out: a header, 32-byte entries, frame tables after them.
    static byte[] SheetFile(int animationCount, params object[][] animations)
    {
        var bytes = new MemoryStream();
        var writer = new BinaryWriter(bytes);
        writer.Write(7);
        writer.Write(8);
        writer.Write(9);
        writer.Write(animationCount);
        int tables = animations.Length * 32;
        foreach (object[] animation in animations)
        {
            var frames = (ushort[])animation[1];
            writer.Write(tables);
            for (int i = 0; i < 5; ++i)
                writer.Write(100 + i);
            writer.Write((ushort)(int)animation[0]);
            writer.Write((ushort)(frames.Length / 4));
            writer.Write((ushort)1);
            writer.Write((ushort)2);
            tables += frames.Length * 2;
        }
        foreach (object[] animation in animations)
        {
            foreach (ushort value in (ushort[])animation[1])
                writer.Write(value);
        }
        return bytes.ToArray();
    }

    static Texture2D Page(int width, int height)
    {
        return new Texture2D(width, height);
    }

    [Test]
    public void AFileGivesItsAnimationsFramesInTheTexturesShares()
    {
        File.WriteAllBytes(path, SheetFile(2, new object[] { 1, new ushort[] { 0, 0, 8, 8 } },
                                           new object[] { 2, new ushort[] { 64, 32, 32, 16, 128, 0, 128, 128 } }));
        var sheet = new FrameSheet();
        Assert.IsTrue(sheet.LoadFromSheetFile(path, 1, Page(256, 128)));
        CollectionAssert.AreEqual(new[] { new Vector2(0.25f, 0.75f), new Vector2(0.5f, 1f) }, sheet.uvs);
        CollectionAssert.AreEqual(new[] { new Vector2(0.125f, -0.125f), new Vector2(0.5f, -1f) }, sheet.sizes);

        var reader = new StoredSheetFile();
        using (FileStream stream = File.OpenRead(path))
            reader.Load(new BinaryReader(stream), stream);
        Assert.AreEqual(new[] { 7, 8, 9 }, new[] { reader.reserved1, reader.reserved2, reader.reserved3 });
        Assert.AreEqual(16 + 64 + 8, reader.animations[1].frameDataOffset);
        StoredSequence second = reader.animations[1];
        Assert.AreEqual(new[] { 100, 101, 102, 103, 104 },
                        new[] { second.reserved1, second.reserved2, second.reserved3, second.reserved4,
                                second.reserved5 });
        Assert.AreEqual(new[] { 2, 2, 1, 2 },
                        new[] { (int)second.columns, (int)second.frameCount, (int)second.reserved6,
                                (int)second.reserved7 });
        Assert.AreEqual(new[] { 128, 0, 128, 128 },
                        new[] { (int)second.frames[1].x, (int)second.frames[1].y, (int)second.frames[1].width,
                                (int)second.frames[1].height });
    }

    // The demonstration's sheet file, written by another tool: its one animation holds the flipbook page's eight 64 x 64
    // cells, four to a row.
    [Test]
    public void TheDemonstrationsSheetFileHoldsTheFlipbooksCells()
    {
        string file = Path.Combine(Path.GetDirectoryName(SourceFile()),
                                   "../../../../Content/Effects/Sheets/Flipbook.sheet");
        var sheet = new FrameSheet();
        Assert.IsTrue(sheet.LoadFromSheetFile(file, 0, Page(256, 128)));
        Assert.AreEqual(8, sheet.uvs.Length);
        for (int i = 0; i < 8; ++i)
        {
            Assert.AreEqual(new Vector2(0.25f * (i % 4), 1f - 0.5f * (i / 4)), sheet.uvs[i], "origin " + i);
            Assert.AreEqual(new Vector2(0.25f, -0.5f), sheet.sizes[i], "extent " + i);
        }
    }

    static string SourceFile([System.Runtime.CompilerServices.CallerFilePath] string path = "")
    {
        return path;
    }

    // Each damaged file, missing file and impossible request logs one error, gives false and leaves the sheet alone;
    // none throws, and the file is closed again (it can be deleted).
    [Test]
    public void BadFilesLogOnceAndLeaveTheSheetAsItWas()
    {
        byte[] good = SheetFile(1, new object[] { 1, new ushort[] { 0, 0, 8, 8, 8, 0, 8, 8 } });
        byte[] hugeCount = (byte[])good.Clone();
        BitConverter.GetBytes(int.MaxValue).CopyTo(hugeCount, 12);
        byte[] negativeCount = (byte[])good.Clone();
        BitConverter.GetBytes(-1).CopyTo(negativeCount, 12);
        byte[] farTable = (byte[])good.Clone();
        BitConverter.GetBytes(1 << 30).CopyTo(farTable, 16);
        byte[] negativeTable = (byte[])good.Clone();
        BitConverter.GetBytes(-100).CopyTo(negativeTable, 16);
        byte[] manyFrames = (byte[])good.Clone();
        BitConverter.GetBytes((ushort)60000).CopyTo(manyFrames, 42);
        byte[] noColumns = (byte[])good.Clone();
        BitConverter.GetBytes((ushort)0).CopyTo(noColumns, 40);
        var cases = new[] {
            new { name = "cut in the header", bytes = new byte[] { 1, 2, 3, 4, 5 }, animation = 0 },
            new { name = "cut in an entry", bytes = SubArray(good, 30), animation = 0 },
            new { name = "cut in a table", bytes = SubArray(good, good.Length - 3), animation = 0 },
            new { name = "a huge count", bytes = hugeCount, animation = 0 },
            new { name = "a negative count", bytes = negativeCount, animation = 0 },
            new { name = "a table past the end", bytes = farTable, animation = 0 },
            new { name = "a table before the start", bytes = negativeTable, animation = 0 },
            new { name = "more frames than bytes", bytes = manyFrames, animation = 0 },
            new { name = "no columns", bytes = noColumns, animation = 0 },
            new { name = "an animation it lacks", bytes = good, animation = 1 },
            new { name = "a negative animation", bytes = good, animation = -1 },
        };
        foreach (var bad in cases)
        {
            File.WriteAllBytes(path, bad.bytes);
            FrameSheet sheet = Sheet(3, false, FrameSheet.kEndless);
            Vector2[] before = sheet.uvs;
            VeltoEngine.Testing.Play.CaptureLog();
            Assert.IsFalse(sheet.LoadFromSheetFile(path, bad.animation, Page(16, 16)), bad.name);
            Assert.AreSame(before, sheet.uvs, bad.name);
            string[] logged = VeltoEngine.Testing.Play.LoggedMessages();
            Assert.AreEqual(1, logged.Length, bad.name + ": " + string.Join(" | ", logged));
            File.Delete(path);
        }

        var missing = new FrameSheet();
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.IsFalse(missing.LoadFromSheetFile(path, 0, Page(16, 16)));
        Assert.IsNull(missing.uvs);
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length);
    }

    static byte[] SubArray(byte[] bytes, int length)
    {
        var part = new byte[length];
        Array.Copy(bytes, part, length);
        return part;
    }
}
}
