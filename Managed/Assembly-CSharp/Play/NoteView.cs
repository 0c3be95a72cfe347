using VeltoEngine;

// Where the parts of a note are drawn in a frame. Notes come down their lanes from the top of the play field, cross
// the judge line at their time and leave at the bottom: a point of song time `r` stands at `originY` when the song is
// `approachTime` before it and sinks by `travelDistance` x `travelScale` over the approach and exit times. A hold's
// head follows its progress and stops at its tail; a connector reaches halfway to the next note's lane. A plain object
// of the play controller, which sets its geometry and song time before placing; main thread only.
public sealed class NoteView
{
    public static readonly Quaternion LeftArrowRotation = Quaternion.Euler(0.0f, -180.0f, 0.0f);

    public float originY;
    public float originZ;
    public float travelDistance;
    public float travelScale;
    public float approachTime;
    public float exitTime;
    public float laneSpacing;
    public float arrowOffsetTap;
    public float arrowOffsetHold;
    public float arrowOffsetRub;
    public float[] laneX;
    public float songTime;

    // The y at which a point of song time `r` is drawn in this frame.
    public float Y(float r)
    {
        float k = travelDistance * travelScale;
        return originY - k * (songTime + approachTime - r) / (approachTime + exitTime);
    }

    // The places of a note's parts; `nextLane` is the lane of the next note of its chain, when it has one.
    public NotePlacement Place(ChartNote note, int nextLane)
    {
        NoteShape shape = note.Shape;
        bool hold = note.IsLong;
        float x = laneX[note.lane];
        float z = originZ;
        float headY = Y(note.time + note.holdProgress);
        float baseY = Y(note.time);
        float tailY = 0.0f;
        if (hold)
        {
            tailY = Y(note.time + note.duration);
            if (note.duration < note.holdProgress)
                headY = tailY;
        }
        NotePlacement place = new NotePlacement();
        place.head = new Vector3(x, headY, z);
        place.connector = Vector3.zero;
        if (note.HasNext && (shape == NoteShape.Tap || hold))
        {
            int n = System.Math.Abs(note.lane - nextLane);
            float s = note.lane < nextLane ? 1.0f : -1.0f;
            place.connectorHalfWidth = laneSpacing / 2.0f * n;
            place.connector = new Vector3(x + place.connectorHalfWidth * s, shape == NoteShape.Tap ? baseY : tailY, z);
        }
        place.tail = new Vector3(x, tailY, z);
        place.body = new Vector3(x, (tailY + headY) / 2.0f, z);
        place.bodyHalfLength = (tailY - headY) / 2.0f;
        int direction = note.direction;
        place.arrow = Vector3.zero;
        place.arrowRotation = direction == SimpleMainUpdate.FlickLeft ? LeftArrowRotation : Quaternion.identity;
        if (direction != SimpleMainUpdate.NoFlick)
        {
            float offset = ArrowOffset(shape);
            place.arrow = new Vector3(x + offset * direction, shape == NoteShape.Tap ? headY : tailY, z);
        }
        return place;
    }

    float ArrowOffset(NoteShape shape)
    {
        switch (shape)
        {
        case NoteShape.Tap:
            return arrowOffsetTap;
        case NoteShape.Hold:
            return arrowOffsetHold;
        case NoteShape.Rub:
            return arrowOffsetRub;
        default:
            return 0.0f;
        }
    }
}

// The places of one note's parts in one frame; the half length is a body's x scale, the half width a connector's.
public struct NotePlacement
{
    public Vector3 head;
    public Vector3 body;
    public Vector3 connector;
    public Vector3 tail;
    public Vector3 arrow;
    public Quaternion arrowRotation;
    public float bodyHalfLength;
    public float connectorHalfWidth;
}
