using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// The notes' visual parts: where each part of a visible note goes in this frame, which prefab it is drawn with,
// the part pools, the lane dividers and the tempo.
public partial class SimpleMainUpdate
{
    static readonly Quaternion bodyRotation = Quaternion.Euler(0.0f, 0.0f, 90.0f);
    static readonly Quaternion leftArrowRotation = Quaternion.Euler(0.0f, -180.0f, 0.0f);

    // The y at which a point of song time `r` is drawn in this frame.
    public float NoteY(float r)
    {
        float k = travelDistance * travelScale;
        return origin.y - k * (songTime + approachTime - r) / (approachTime + exitTime);
    }

    // Whether note i is drawn in this frame.
    public bool IsNoteVisible(int i)
    {
        float t = songTime;
        return t + approachTime >= notes[i].time &&
            t - exitTime <= notes[i].time + notes[i].duration + grade1Early && !notes[i].done;
    }

    // The placing step of the note loop: shows, moves or hides the parts of note i.
    void PlaceNote(int i)
    {
        if (!IsNoteVisible(i))
        {
            if ((notes[i].done || notes[i].chainDone) && PartOf(i, NoteObjectType.Head) != null)
                HideNoteParts(i);
            return;
        }
        NoteShape shape = notes[i].Shape;
        bool hold = notes[i].IsLong;
        bool hasNext = notes[i].HasNext;
        bool hasPrev = notes[i].HasPrev;
        float x = laneX[notes[i].lane];
        float z = origin.z;
        float headY = NoteY(notes[i].time + notes[i].holdProgress);
        float baseY = NoteY(notes[i].time);
        float tailY = 0.0f;
        if (hold)
        {
            tailY = NoteY(notes[i].time + notes[i].duration);
            if (notes[i].duration < notes[i].holdProgress)
                headY = tailY;
        }
        Vector3 headPosition = new Vector3(x, headY, z);
        float h = 0.0f;
        Vector3 connectorPosition = Vector3.zero;
        if (hasNext && (shape == NoteShape.Tap || hold))
        {
            int nextLane = notes[notes[i].next].lane;
            int n = System.Math.Abs(notes[i].lane - nextLane);
            float s = notes[i].lane < nextLane ? 1.0f : -1.0f;
            h = laneSpacing / 2.0f * n;
            connectorPosition = new Vector3(x + h * s, shape == NoteShape.Tap ? baseY : tailY, z);
        }
        Vector3 tailPosition = new Vector3(x, tailY, z);
        Vector3 bodyPosition = new Vector3(x, (tailY + headY) / 2.0f, z);
        float halfLength = (tailY - headY) / 2.0f;
        int direction = notes[i].direction;
        Vector3 arrowPosition = Vector3.zero;
        Quaternion arrowRotation = direction == FlickLeft ? leftArrowRotation : Quaternion.identity;
        if (direction != 0)
        {
            float offset = ArrowOffset(shape);
            arrowPosition = new Vector3(x + offset * direction, shape == NoteShape.Tap ? headY : tailY, z);
        }

        if (PartOf(i, NoteObjectType.Head) == null)
        {
            GameObject head = HeadPrefab(i, hasPrev, hasNext);
            if (head != null)
                ShowPart(i, NoteObjectType.Head, head, headPosition, Quaternion.identity);
            if (direction != 0)
                ShowPart(i, NoteObjectType.Arrow, arrowPrefab, arrowPosition, arrowRotation);
            if (shape == NoteShape.Tap && hasNext)
                ShowScaledPart(i, NoteObjectType.Connector, holdBodyPrefab, connectorPosition, Quaternion.identity, h);
            if (hold)
            {
                ShowScaledPart(i, NoteObjectType.Body, shape == NoteShape.Hold ? holdBodyPrefab : rubBodyPrefab, bodyPosition,
                    bodyRotation, halfLength);
                GameObject tail;
                if (hasNext)
                    tail = chainNodePrefab;
                else if (direction != 0)
                    tail = flickHeadPrefab;
                else
                    tail = shape == NoteShape.Hold ? tapTailPrefab : rubTailPrefab;
                ShowPart(i, NoteObjectType.Tail, tail, tailPosition, Quaternion.identity);
                if (hasNext)
                    ShowScaledPart(i, NoteObjectType.Connector, holdBodyPrefab, connectorPosition, Quaternion.identity,
                        h);
            }
            return;
        }

        bool switchToMissed = notes[i].chainDone && !notes[i].missShown;
        GameObject part = PartOf(i, NoteObjectType.Head);
        if (switchToMissed && hasPrev)
        {
            ShowPart(i, NoteObjectType.Head, missedNodePrefab, headPosition, Quaternion.identity);
            part = PartOf(i, NoteObjectType.Head);
        }
        if (part != null)
        {
            if (notes[i].held)
                part.SetActive(false);
            part.transform.position = headPosition;
        }
        part = PartOf(i, NoteObjectType.Arrow);
        if (part != null)
        {
            part.transform.position = arrowPosition;
            if (switchToMissed)
                ShowPart(i, NoteObjectType.Arrow, missedArrowPrefab, arrowPosition, arrowRotation);
        }
        part = PartOf(i, NoteObjectType.Body);
        if (part != null)
        {
            if (switchToMissed)
            {
                ShowPart(i, NoteObjectType.Body, shape == NoteShape.Hold ? missedHoldBodyPrefab : missedRubBodyPrefab, bodyPosition,
                    bodyRotation);
                part = PartOf(i, NoteObjectType.Body);
            }
            SetScaleX(part, halfLength);
            part.transform.position = bodyPosition;
        }
        part = PartOf(i, NoteObjectType.Connector);
        if (part != null)
        {
            if (switchToMissed && hold)
            {
                ShowPart(i, NoteObjectType.Connector, shape == NoteShape.Hold ? missedHoldBodyPrefab : missedRubBodyPrefab,
                    connectorPosition, Quaternion.identity);
                part = PartOf(i, NoteObjectType.Connector);
            }
            SetScaleX(part, h);
            part.transform.position = connectorPosition;
        }
        part = PartOf(i, NoteObjectType.Tail);
        if (part != null)
        {
            if (switchToMissed)
            {
                GameObject missed = hasNext ? missedNodePrefab : shape == NoteShape.Hold ? missedHoldTailPrefab : missedRubTailPrefab;
                ShowPart(i, NoteObjectType.Tail, missed, tailPosition, Quaternion.identity);
                part = PartOf(i, NoteObjectType.Tail);
            }
            part.transform.position = tailPosition;
        }
        if (notes[i].chainDone)
            notes[i].missShown = true;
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
            if (notes[i].direction != 0)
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
            measureLength = 240.0f / bpm;
            DebugLog.Log("bar length " + measureLength.ToString(CultureInfo.InvariantCulture));
            tempoCursor = i + 1;
        }
    }
}
