using VeltoEngine;

// A horizontal strip of entries under a camera that this component moves in whole steps, so that one entry lies
// under the centre of its view. The entry under the centre (found by a ray straight ahead) is told it is selected,
// the others that they are not. Drags follow the finger and spring back; a flick or a button steps.
public class StepSlider : MonoBehaviour
{
    public const string SelectMessage = "Select";
    public const string DeselectMessage = "Deselect";
    const float kProbeLength = 10f;
    // Every layer but the one that rays ignore.
    const int kAnyLayer = ~(1 << 2);

    public string centreMessage = SelectMessage;
    public string otherMessage = DeselectMessage;
    public Component scaleReference;
    public Component itemsRoot;
    public LampSelector pageIndicator;
    public AudioClip tickClip;
    public float stepWidth;
    public bool stepRightRequested;
    public bool stepLeftRequested;
    public float moveDuration = 0.2f;
    public float minSpeedFactor = 0.1f;
    public float flickThreshold;
    public bool flickOnRelease;
    public bool followFinger;
    public float edgeFactor = 0.4f;
    [System.NonSerialized] public Vector3 moveDirection;
    [System.NonSerialized] public Vector3 moveTarget;
    [System.NonSerialized] public Vector3 moveFrom;
    [System.NonSerialized] public float moveStartTime;
    [System.NonSerialized] public float dragAccumulated;
    [System.NonSerialized] public bool dragging;
    [System.NonSerialized] public int index;
    [System.NonSerialized] public float dragTime;
    [System.NonSerialized] public float speedFactor = 1f;
    [System.NonSerialized] public Vector3 dragOffset;

    bool Moving
    {
        get { return moveDirection != Vector3.zero; }
    }

    float Scale
    {
        get { return scaleReference != null ? scaleReference.transform.localScale.x : 1f; }
    }

    void Start()
    {
        if (tickClip == null)
            return;
        AudioSource source = GetComponent<AudioSource>() ?? gameObject.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.loop = false;
        source.clip = tickClip;
    }

    // The probes see only the layer of the entries: the screen's own colliders lie on the same line of sight (the
    // busy overlay's shade covers the strip while the screen loads, and would take the centre's word).
    int ProbeMask
    {
        get { return itemsRoot != null ? 1 << itemsRoot.gameObject.layer : kAnyLayer; }
    }

    bool Probe(Vector3 origin, out RaycastHit hit)
    {
        return Physics.Raycast(origin, Vector3.forward, out hit, kProbeLength, ProbeMask);
    }

    GameObject ItemAt(Vector3 direction, int n)
    {
        Vector3 origin = transform.position + (direction * stepWidth * n + dragOffset) * Scale;
        RaycastHit hit;
        return Probe(origin, out hit) ? hit.collider.gameObject : null;
    }

    bool IsEdge(Vector3 direction)
    {
        return ItemAt(direction, 1) == null;
    }

    public void NotifyCentre()
    {
        RaycastHit hit;
        if (!Probe(transform.position, out hit))
            return;
        GameObject centre = hit.collider.gameObject;
        centre.SendMessage(centreMessage, gameObject, SendMessageOptions.DontRequireReceiver);
        NotifyOthers(centre);
    }

    void NotifyOthers(GameObject centreObject)
    {
        if (itemsRoot == null)
            return;
        foreach (CategoryTab entry in itemsRoot.GetComponentsInChildren<CategoryTab>(true))
        {
            if (entry.gameObject != centreObject)
                entry.gameObject.SendMessage(otherMessage, SendMessageOptions.DontRequireReceiver);
        }
    }

    public bool StepRight(int steps)
    {
        return Step(Vector3.right, steps, 1);
    }

    public bool StepLeft(int steps)
    {
        return Step(Vector3.left, steps, -1);
    }

    bool Step(Vector3 direction, int steps, int indexChange)
    {
        if (IsEdge(direction))
        {
            SnapBack();
            return false;
        }
        if (Moving)
            return false;
        moveDirection = direction;
        moveFrom = transform.localPosition;
        moveTarget = moveFrom + direction * stepWidth * steps + dragOffset;
        moveStartTime = Time.time;
        dragOffset = Vector3.zero;
        NotifyOthers(null);
        if (pageIndicator != null)
        {
            index += indexChange;
            pageIndicator.Select(index);
        }
        return true;
    }

    void SnapBack()
    {
        if (Moving)
            return;
        moveDirection = dragOffset.x < 0f ? Vector3.left : Vector3.right;
        moveFrom = transform.localPosition;
        moveTarget = moveFrom + dragOffset;
        dragOffset = Vector3.zero;
        speedFactor = edgeFactor;
        moveStartTime = Time.time;
    }

    void Update()
    {
        if (stepRightRequested)
        {
            stepRightRequested = false;
            StepRight(1);
        }
        if (stepLeftRequested)
        {
            stepLeftRequested = false;
            StepLeft(1);
        }
        if (!Moving)
            return;
        float x = Mathf.Lerp(moveFrom.x, moveTarget.x, (Time.time - moveStartTime) / (moveDuration * speedFactor));
        GameUtil.SetLocalX(transform, x);
        bool arrived = moveDirection.x > 0f ? transform.localPosition.x >= moveTarget.x
                                            : transform.localPosition.x <= moveTarget.x;
        if (!arrived)
            return;
        moveDirection = Vector3.zero;
        speedFactor = 1f;
        transform.localPosition = moveTarget;
        if (!dragging)
            NotifyCentre();
    }

    void OnWidgetDrag(Vector2 delta)
    {
        OnDrag(delta);
    }

    void OnWidgetPress(bool isPressed)
    {
        OnPress(isPressed);
    }

    public void OnDrag(Vector2 delta)
    {
        dragAccumulated += delta.x;
        dragTime += Time.deltaTime;
        bool flicked = false;
        if (!flickOnRelease)
            flicked = TryFlick();
        AudioSource source = GetComponent<AudioSource>();
        if (flicked && source != null)
            source.Play();
        if (!flicked && followFinger)
            ApplyDrag(delta);
        dragging = true;
    }

    void ApplyDrag(Vector2 delta)
    {
        if (Moving)
            return;
        float dx = delta.x * EdgeResistance(delta.x);
        dragOffset.x += dx;
        GameUtil.AddLocalX(transform, -dx);
    }

    float EdgeResistance(float dx)
    {
        if ((dx < 0f && IsEdge(Vector3.left)) || (dx >= 0f && IsEdge(Vector3.right)))
            return edgeFactor;
        return 1f;
    }

    bool TryFlick()
    {
        if (dragAccumulated < 0f && -dragAccumulated > flickThreshold)
        {
            RestartFlick();
            return StepRight(1);
        }
        if (dragAccumulated > 0f && dragAccumulated > flickThreshold)
        {
            RestartFlick();
            return StepLeft(1);
        }
        return false;
    }

    void RestartFlick()
    {
        UpdateSpeedFactor();
        dragAccumulated = 0f;
        dragTime = 0f;
    }

    // A faster drag makes a quicker step: 500 pixels a second halves the step's time.
    void UpdateSpeedFactor()
    {
        float speed = dragTime > 0f ? Mathf.Abs(dragAccumulated) / dragTime : float.MaxValue;
        speedFactor = Mathf.Max(1f - speed / 1000f, minSpeedFactor);
    }

    // A release ends a drag: a flick judged on release steps, and a camera that the finger left between two entries
    // or past an end (the drag followed the finger, and no flick took it) springs back to the entry it came from.
    public void OnPress(bool isPressed)
    {
        if (isPressed)
            return;
        bool flicked = flickOnRelease && TryFlick();
        if (!flicked && (flickOnRelease || dragOffset.x != 0f))
            SnapBack();
        dragging = false;
        NotifyCentre();
    }

    // The nearest entry to the right that reads the text wins, else the nearest to the left; the centred entry is
    // not tested.
    public void SelectByText(string text)
    {
        for (int n = 1; ItemAt(Vector3.right, n) != null; ++n)
        {
            if (LabelOf(ItemAt(Vector3.right, n)) == text)
                StepRight(n);
        }
        for (int n = 1; ItemAt(Vector3.left, n) != null; ++n)
        {
            if (LabelOf(ItemAt(Vector3.left, n)) == text)
                StepLeft(n);
        }
    }

    static string LabelOf(GameObject entry)
    {
        UITextWidget label = entry.GetComponentInChildren<UITextWidget>();
        return label != null ? label.text : null;
    }
}
