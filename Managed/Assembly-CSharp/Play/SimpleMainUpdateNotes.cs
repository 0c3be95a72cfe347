using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// The notes' visual parts: where each part of a visible note goes in this frame, which prefab it is drawn with,
// the part pools, the lane dividers and the tempo.
public partial class SimpleMainUpdate
{
    static readonly Quaternion bodyRotation = Quaternion.Euler(0.0f, 0.0f, 90.0f);
    // A bar is four beats of the tempo.
    const float kBeatsPerBar = 4.0f;

    [System.NonSerialized] NoteView noteView;

    // The note view over this frame's geometry and song time.
    NoteView NoteViewNow()
    {
        if (noteView == null)
            noteView = new NoteView();
        noteView.originY = origin.y;
        noteView.originZ = origin.z;
        noteView.travelDistance = travelDistance;
        noteView.travelScale = travelScale;
        noteView.approachTime = approachTime;
        noteView.exitTime = exitTime;
        noteView.laneSpacing = laneSpacing;
        noteView.arrowOffsetTap = arrowOffsetTap;
        noteView.arrowOffsetHold = arrowOffsetHold;
        noteView.arrowOffsetRub = arrowOffsetRub;
        noteView.laneX = laneX;
        noteView.songTime = songTime;
        return noteView;
    }

    // The y at which a point of song time `r` is drawn in this frame.
    public float NoteY(float r)
    {
        return NoteViewNow().Y(r);
    }

    // Whether note i is drawn in this frame.
    public bool IsNoteVisible(int i)
    {
        float t = songTime;
        return t + approachTime >= notes[i].time &&
            t - exitTime <= notes[i].time + notes[i].duration + grade1Early && !notes[i].done;
    }

    // The placing step of the note loop: shows, moves or hides the parts of note i.
    void PlaceNote(int i, NoteView view)
    {
        if (!IsNoteVisible(i))
        {
            if ((notes[i].done || notes[i].chainDone) && PartOf(i, NoteObjectType.Head) != null)
                HideNoteParts(i);
            return;
        }
        int nextLane = notes[i].HasNext ? notes[notes[i].next].lane : NoLane;
        NotePlacement place = view.Place(notes[i], nextLane);
        if (PartOf(i, NoteObjectType.Head) == null)
            ShowNewParts(i, place);
        else
            MoveParts(i, place);
    }

    // A note's first visible frame: its parts by its shape and its place in its chain.
    void ShowNewParts(int i, NotePlacement place)
    {
        NoteShape shape = notes[i].Shape;
        bool hasNext = notes[i].HasNext;
        GameObject head = HeadPrefab(i, notes[i].HasPrev, hasNext);
        if (head != null)
            ShowPart(i, NoteObjectType.Head, head, place.head, Quaternion.identity);
        if (notes[i].direction != NoFlick)
            ShowPart(i, NoteObjectType.Arrow, arrowPrefab, place.arrow, place.arrowRotation);
        if (shape == NoteShape.Tap && hasNext)
            ShowConnector(i, place);
        if (!notes[i].IsLong)
            return;
        GameObject body = shape == NoteShape.Hold ? holdBodyPrefab : rubBodyPrefab;
        ShowScaledPart(i, NoteObjectType.Body, body, place.body, bodyRotation, place.bodyHalfLength);
        ShowPart(i, NoteObjectType.Tail, TailPrefab(i), place.tail, Quaternion.identity);
        if (hasNext)
            ShowConnector(i, place);
    }

    void ShowConnector(int i, NotePlacement place)
    {
        ShowScaledPart(i, NoteObjectType.Connector, holdBodyPrefab, place.connector, Quaternion.identity,
            place.connectorHalfWidth);
    }

    GameObject TailPrefab(int i)
    {
        if (notes[i].HasNext)
            return chainNodePrefab;
        if (notes[i].direction != NoFlick)
            return flickHeadPrefab;
        return notes[i].Shape == NoteShape.Hold ? tapTailPrefab : rubTailPrefab;
    }

    // Every later frame: the parts move, and a chain that was missed switches each of them to its missed look once.
    void MoveParts(int i, NotePlacement place)
    {
        bool switchToMissed = notes[i].chainDone && !notes[i].missShown;
        if (switchToMissed && notes[i].HasPrev)
            ShowPart(i, NoteObjectType.Head, missedNodePrefab, place.head, Quaternion.identity);
        GameObject head = MovePart(i, NoteObjectType.Head, place.head, null, Quaternion.identity);
        if (head != null && notes[i].held)
            head.SetActive(false);
        MovePart(i, NoteObjectType.Arrow, place.arrow, switchToMissed ? missedArrowPrefab : null, place.arrowRotation);
        GameObject missedBody = notes[i].Shape == NoteShape.Hold ? missedHoldBodyPrefab : missedRubBodyPrefab;
        GameObject body = MovePart(i, NoteObjectType.Body, place.body, switchToMissed ? missedBody : null, bodyRotation);
        SetScaleX(body, place.bodyHalfLength);
        GameObject connector = MovePart(i, NoteObjectType.Connector, place.connector,
                                        switchToMissed && notes[i].IsLong ? missedBody : null, Quaternion.identity);
        SetScaleX(connector, place.connectorHalfWidth);
        MovePart(i, NoteObjectType.Tail, place.tail, switchToMissed ? MissedTailPrefab(i) : null, Quaternion.identity);
        if (notes[i].chainDone)
            notes[i].missShown = true;
    }

    // Moves a note's part, when it has one, to `at`; given a missed look, the part changes to it first (turned by
    // `rotation`). The part, or null.
    GameObject MovePart(int i, NoteObjectType slot, Vector3 at, GameObject missedLook, Quaternion rotation)
    {
        if (missedLook != null && PartOf(i, slot) != null)
            ShowPart(i, slot, missedLook, at, rotation);
        GameObject part = PartOf(i, slot);
        if (part != null)
            part.transform.position = at;
        return part;
    }

    GameObject MissedTailPrefab(int i)
    {
        if (notes[i].HasNext)
            return missedNodePrefab;
        return notes[i].Shape == NoteShape.Hold ? missedHoldTailPrefab : missedRubTailPrefab;
    }

    // The head prefab of a note on its first appearance, by its place in its chain and its type; null for none.
    GameObject HeadPrefab(int i, bool hasPrev, bool hasNext)
    {
        NoteShape shape = notes[i].Shape;
        if (hasPrev && hasNext)
            return chainNodePrefab;
        if (hasPrev)
        {
            if (shape == NoteShape.Tap)
                return tapTailPrefab;
            return notes[i].IsLong ? chainNodePrefab : null;
        }
        switch (shape)
        {
        case NoteShape.Tap:
            if (notes[i].direction != NoFlick)
                return flickHeadPrefab;
            return hasNext ? chainHeadPrefab : tapHeadPrefab;
        case NoteShape.Hold:
            return chainHeadPrefab;
        case NoteShape.Rub:
            return rubHeadPrefab;
        default:
            return null;
        }
    }

    GameObject PartOf(int i, NoteObjectType slot)
    {
        Dictionary<NoteObjectType, GameObject> parts = notes[i].parts;
        GameObject part;
        return parts != null && parts.TryGetValue(slot, out part) ? part : null;
    }

    static void SetScaleX(GameObject part, float x)
    {
        if (part == null)
            return;
        Vector3 scale = part.transform.localScale;
        part.transform.localScale = new Vector3(x, scale.y, scale.z);
    }

    bool ShowPart(int i, NoteObjectType slot, GameObject prefab, Vector3 position, Quaternion rotation)
    {
        if (prefab == null)
            return false;
        return ShowNotePart(i, slot, prefab, position, rotation, prefab.transform.localScale);
    }

    bool ShowScaledPart(int i, NoteObjectType slot, GameObject prefab, Vector3 position, Quaternion rotation, float x)
    {
        if (prefab == null)
            return false;
        Vector3 own = prefab.transform.localScale;
        return ShowNotePart(i, slot, prefab, position, rotation, new Vector3(x, own.y, own.z));
    }

    // Puts a pooled copy of `prefab` into slot `slot` of note i; the slot's old object goes back to its pool.
    public bool ShowNotePart(int i, NoteObjectType slot, GameObject prefab, Vector3 position, Quaternion rotation,
        Vector3 scale)
    {
        Queue<GameObject> pool;
        if (prefab == null || partPools == null || !partPools.TryGetValue(prefab.name, out pool))
            return false;
        GameObject part;
        if (pool.Count == 0)
        {
            part = Instantiate(prefab) as GameObject;
            if (part == null)
                return false;
            part.name = prefab.name;
            if (noteRoot != null)
                part.transform.parent = noteRoot.transform;
            TargetTilt tilt = part.GetComponent<TargetTilt>();
            if (tilt != null)
                tilt.target = noteCamera;
        }
        else
        {
            part = pool.Dequeue();
        }
        part.transform.position = position;
        part.transform.rotation = rotation;
        part.transform.localScale = scale;
        ScreenMeshBuilder builder = part.GetComponent<ScreenMeshBuilder>();
        Color32 colour;
        if (builder != null && palette != null && palette.TryGet(modeActive, prefab.name, out colour))
            builder.SetColor(colour);
        part.SetActive(true);
        if (notes[i].parts == null)
            notes[i].parts = new Dictionary<NoteObjectType, GameObject>(NoteObjectTypeComparer.Instance);
        GameObject old = PartOf(i, slot);
        if (old != null && old != part)
            ReturnPart(old);
        notes[i].parts[slot] = part;
        return true;
    }

    void ReturnPart(GameObject part)
    {
        part.SetActive(false);
        Queue<GameObject> pool;
        if (!partPools.TryGetValue(part.name, out pool))
        {
            pool = new Queue<GameObject>();
            partPools.Add(part.name, pool);
        }
        pool.Enqueue(part);
    }

    public bool HideNoteParts(int i)
    {
        Dictionary<NoteObjectType, GameObject> parts = notes[i].parts;
        if (parts != null)
        {
            foreach (NoteObjectType slot in partSlots)
            {
                GameObject part;
                if (parts.TryGetValue(slot, out part) && part != null)
                {
                    parts[slot] = null;
                    ReturnPart(part);
                }
            }
        }
        notes[i].sound = null;
        return true;
    }

    public void BuildLaneDividers()
    {
        if (laneDividerPrefab != null)
        {
            Transform own = laneDividerPrefab.transform;
            for (int i = 0; i <= laneCount; i++)
            {
                GameObject divider = Instantiate(laneDividerPrefab) as GameObject;
                if (divider == null)
                    continue;
                if (noteRoot != null)
                    divider.transform.parent = noteRoot.transform;
                divider.transform.position = new Vector3(origin.x - laneCount * laneSpacing / 2.0f + laneSpacing * i,
                    own.localPosition.y, origin.z);
                divider.transform.rotation = own.localRotation;
                divider.transform.localScale = own.localScale;
                divider.SetActive(true);
                laneDividers.Add(divider);
            }
        }
        RecolorWidgets(modeActive);
    }

    // Applies every tempo change the song has reached; the tempo only sets the bar length.
    public void UpdateTempo()
    {
        if (tempoList == null)
            return;
        for (int i = tempoCursor; i < tempoCount && i < tempoList.Length; i++)
        {
            if (tempoList[i].time > songTime)
                continue;
            bpm = tempoList[i].bpm;
            measureLength = kBeatsPerBar * 60.0f / bpm;
            DebugLog.Log("bar length " + measureLength.ToString(CultureInfo.InvariantCulture));
            tempoCursor = i + 1;
        }
    }
}
