using VeltoEngine;

namespace Glimmer
{
// Steps the node's texture rectangle through the frames of its own sheet, at most one frame an update, one pass over
// the frames taking `cycleTime` seconds (the node's life when it is 0 or less). A sheet whose loops are used up
// collapses the rectangle to the point (0, 0).
public class FrameSheetModifier : NodeModifier
{
    public FrameSheet frames;
    public float timer;
    public float cycleTime;
    public bool randomStart;
    public bool firstUpdate = true;

    public FrameSheetModifier(FrameSheet frames, float cycleTime, ParticleNode node, bool randomStart)
        : base(node, ModifierKind.Frames)
    {
        this.frames = frames;
        this.cycleTime = cycleTime;
        this.randomStart = randomStart;
        if (randomStart)
            RandomStart();
    }

    int FrameCount
    {
        get { return frames.uvs != null ? frames.uvs.Length : 0; }
    }

    // Any frame but the last.
    void RandomStart()
    {
        frames.index = Random.Range(0, FrameCount - 1);
    }

    public override void Reset()
    {
        timer = 0f;
        firstUpdate = true;
        frames.index = 0;
        frames.loopsDone = 0;
        if (randomStart)
            RandomStart();
    }

    public override void Update(float deltaTime)
    {
        int count = FrameCount;
        if (count == 0)
            return;
        timer += deltaTime;
        float step = cycleTime > 0f ? cycleTime / count : node.lifetime / count;
        if (timer >= step || firstUpdate)
        {
            Vector2 origin = Vector2.zero;
            Vector2 extent = Vector2.zero;
            frames.StepFrame(out origin, out extent);
            node.uvOrigin = origin;
            node.uvSize = extent;
            timer -= step;
        }
        firstUpdate = false;
    }
}
}
