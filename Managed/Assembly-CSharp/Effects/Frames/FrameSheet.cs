using System;
using System.IO;
using VeltoEngine;

namespace Glimmer
{
// The frames of a sprite sheet as UV rectangles, and where playback stands in them. A rectangle's origin is its top
// left corner and its extent runs downwards in v (negative height) when it comes from a file. StepFrame moves on
// before it reads, so the first call after Reset gives frame 1. Main thread only.
public class FrameSheet
{
    public Vector2[] uvs;
    public Vector2[] sizes;
    public int index;
    public int step = 1;
    public int loopsDone;
    public int maxLoops = -1;
    public bool pingPong;

    public const int kEndless = -1;

    int FrameCount
    {
        get { return uvs == null ? 0 : uvs.Length; }
    }

    // Cells of a regular grid, row after row, until `total` frames are filled.
    public Vector2[] BuildGrid(float x0, float y0, float cellWidth, float cellHeight, int columns, int rows, int total)
    {
        if (total < 0)
            total = 0;
        uvs = new Vector2[total];
        sizes = new Vector2[total];
        int filled = 0;
        for (int r = 0; r < rows && filled < total; ++r)
        {
            for (int c = 0; c < columns && filled < total; ++c)
            {
                uvs[filled] = new Vector2(x0 + cellWidth * c, y0 + cellHeight * r);
                sizes[filled] = new Vector2(cellWidth, cellHeight);
                ++filled;
            }
        }
        return uvs;
    }

    // Takes the frames of one animation of a frame-sheet file, in pixels of `texture`. A missing, unreadable or
    // damaged file, an animation the file does not hold, one without columns and a texture without pixels log one
    // error and leave the sheet as it was; false then.
    public bool LoadFromSheetFile(string path, int animationIndex, Texture texture)
    {
        if (!File.Exists(path))
        {
            DebugLog.LogError("Frame sheet: no file at " + path);
            return false;
        }
        StoredSheetFile sheetFile = new StoredSheetFile();
        try
        {
            using (FileStream stream = File.OpenRead(path))
            using (BinaryReader reader = new BinaryReader(stream))
            {
                sheetFile.Load(reader, stream);
            }
        }
        catch (Exception problem)
        {
            if (!(problem is IOException || problem is InvalidDataException || problem is UnauthorizedAccessException))
                throw;
            DebugLog.LogError("Frame sheet: " + path + " cannot be read: " + problem.Message);
            return false;
        }
        if (animationIndex < 0 || animationIndex >= sheetFile.animationCount)
        {
            DebugLog.LogError("Frame sheet: " + path + " holds " + sheetFile.animationCount + " animations, not " +
                              (animationIndex + 1));
            return false;
        }
        StoredSequence sequence = sheetFile.animations[animationIndex];
        if (sequence.columns == 0)
        {
            DebugLog.LogError("Frame sheet: animation " + animationIndex + " of " + path + " has no columns");
            return false;
        }
        if (texture == null || texture.width <= 0 || texture.height <= 0)
        {
            DebugLog.LogError("Frame sheet: " + path + " needs a texture with pixels");
            return false;
        }
        float width = texture.width;
        float height = texture.height;
        int count = sequence.frameCount;
        Vector2[] newUvs = new Vector2[count];
        Vector2[] newSizes = new Vector2[count];
        for (int i = 0; i < count; ++i)
        {
            StoredFrame frame = sequence.frames[i];
            newUvs[i] = new Vector2(frame.x / width, 1f - frame.y / height);
            newSizes[i] = new Vector2(frame.width / width, -(frame.height / height));
        }
        uvs = newUvs;
        sizes = newSizes;
        return true;
    }

    public void Reset()
    {
        index = 0;
        step = 1;
        loopsDone = 0;
    }

    public void StartReversed()
    {
        step = -1;
        index = Math.Max(FrameCount - 1, 0);
    }

    public void SetUVs(Vector2[] frames)
    {
        uvs = frames;
    }

    // Moves one frame on and gives its rectangle; false once the loops are used up, the rectangle then left at zero
    // (where the caller starts it). A sheet of one frame stays on it; a sheet of none has nothing to give.
    public bool StepFrame(out Vector2 origin, out Vector2 extent)
    {
        origin = Vector2.zero;
        extent = Vector2.zero;
        int count = FrameCount;
        if (count == 0)
            return false;
        int next = index + step;
        if (next >= 0 && next < count)
        {
            index = next;
        }
        else if (count == 1)
        {
            if (maxLoops != kEndless && loopsDone + 1 > maxLoops)
                return false;
            ++loopsDone;
            index = 0;
        }
        else if (step > 0 && pingPong)
        {
            step = -1;
            index -= 1;
        }
        else
        {
            if (maxLoops != kEndless && loopsDone + 1 > maxLoops)
                return false;
            ++loopsDone;
            if (pingPong)
            {
                step = -step;
                index += step;
            }
            else
            {
                index = 0;
            }
        }
        return ReadFrame(index, out origin, out extent);
    }

    bool ReadFrame(int frame, out Vector2 origin, out Vector2 extent)
    {
        origin = uvs[frame];
        extent = sizes != null && frame < sizes.Length ? sizes[frame] : Vector2.zero;
        return true;
    }
}
}
