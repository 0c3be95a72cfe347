using System.Collections.Generic;
using VeltoEngine;

namespace Glimmer
{
// The sprite-sheet step of a node's modifier list: a sheet of its own cut from the layer's grid, its first frame as
// the node's starting rectangle, and a frame-sheet modifier when there is more than one frame. A layer whose grid has
// no cells, or whose frames come from anything but a grid, says so once and keeps its plain UV rectangle.
public partial class ParticleLayer
{
    public const int kGridFrames = 1;

    partial void BuildFrames(ParticleNode node, List<NodeModifier> list)
    {
        if (framesSource != kGridFrames || gridColumns < 1 || gridRows < 1)
        {
            if (node.index == 0)
            {
                DebugLog.LogWarning("Effect layer " + name + " has frames from source " + framesSource + " in a " +
                                    gridColumns + " x " + gridRows + " grid; it keeps its plain UV rectangle");
            }
            return;
        }
        var sheet = new FrameSheet();
        float cellWidth = (float)((double)uvSize.x / gridColumns);
        float cellHeight = Mathf.Abs((float)((double)uvSize.y / gridRows));
        sheet.BuildGrid(uvOrigin.x, uvOrigin.y, cellWidth, cellHeight, gridColumns, gridRows, gridColumns * gridRows);
        nodeUvSize = sheet.sizes[0];
        nodeUvOrigin = sheet.uvs[0];
        if (sheet.uvs.Length > 1)
        {
            sheet.maxLoops = frameLoops;
            list.Add(new FrameSheetModifier(sheet, frameCycleTime, node, randomUvStart));
        }
    }
}
}
