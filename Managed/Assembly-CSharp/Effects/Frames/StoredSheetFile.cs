using System;
using System.IO;

namespace Glimmer
{
// One frame of a stored sheet: a rectangle in pixels, y measured down from the top of the texture.
public struct StoredFrame
{
    public ushort x;
    public ushort y;
    public ushort width;
    public ushort height;

    public const int kSize = 8;
}

// One animation of a frame-sheet file: its 32-byte entry and the frame table it points at.
public class StoredSequence
{
    public const int kEntrySize = 32;

    public StoredFrame[] frames;
    public int frameDataOffset;
    public int reserved1;
    public int reserved2;
    public int reserved3;
    public int reserved4;
    public int reserved5;
    public ushort columns;
    public ushort frameCount;
    public ushort reserved6;
    public ushort reserved7;

    // Reads the entry at the stream's position, then its frame table, and leaves the stream just after the entry.
    // A table that lies outside the file is refused before anything is read from it.
    public void Read(BinaryReader reader, Stream stream)
    {
        int tableOffset = reader.ReadInt32();
        reserved1 = reader.ReadInt32();
        reserved2 = reader.ReadInt32();
        reserved3 = reader.ReadInt32();
        reserved4 = reader.ReadInt32();
        reserved5 = reader.ReadInt32();
        columns = reader.ReadUInt16();
        frameCount = reader.ReadUInt16();
        reserved6 = reader.ReadUInt16();
        reserved7 = reader.ReadUInt16();

        long tableStart = StoredSheetFile.kHeaderSize + (long)tableOffset;
        long tableEnd = tableStart + (long)frameCount * StoredFrame.kSize;
        if (tableOffset < 0 || tableEnd > stream.Length)
        {
            throw new InvalidDataException("the frame table of " + frameCount + " frames at " + tableStart +
                                           " lies outside the file of " + stream.Length + " bytes");
        }
        frameDataOffset = (int)tableStart;

        long resume = stream.Position;
        stream.Seek(tableStart, SeekOrigin.Begin);
        frames = new StoredFrame[frameCount];
        for (int i = 0; i < frameCount; ++i)
        {
            frames[i].x = reader.ReadUInt16();
            frames[i].y = reader.ReadUInt16();
            frames[i].width = reader.ReadUInt16();
            frames[i].height = reader.ReadUInt16();
        }
        stream.Seek(resume, SeekOrigin.Begin);
    }
}

// A frame-sheet file: a 16-byte header (three reserved values and the animation count), the animations' entries one
// after another, and their frame tables wherever the entries say, counted from the end of the header. All values are
// little-endian. Counts and offsets are checked against the file's length, so a damaged file throws
// InvalidDataException (or EndOfStreamException) and never makes the reader allocate or seek past its end.
public class StoredSheetFile
{
    public const int kHeaderSize = 16;

    public int reserved1;
    public int reserved2;
    public int reserved3;
    public int animationCount;
    public StoredSequence[] animations;

    public void Load(BinaryReader reader, Stream stream)
    {
        reserved1 = reader.ReadInt32();
        reserved2 = reader.ReadInt32();
        reserved3 = reader.ReadInt32();
        animationCount = reader.ReadInt32();
        long entriesEnd = kHeaderSize + (long)animationCount * StoredSequence.kEntrySize;
        if (animationCount < 0 || entriesEnd > stream.Length)
        {
            throw new InvalidDataException("the file of " + stream.Length + " bytes has no room for " +
                                           animationCount + " animations");
        }
        animations = new StoredSequence[animationCount];
        for (int i = 0; i < animationCount; ++i)
        {
            animations[i] = new StoredSequence();
            animations[i].Read(reader, stream);
        }
    }
}
}
