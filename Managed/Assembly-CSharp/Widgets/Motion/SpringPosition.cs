using System;
using VeltoEngine;

public delegate void SpringPositionFinished(SpringPosition spring);

// Moves its transform towards a destination, each millisecond closing a fixed share of the gap. Once the gap falls to
// a thousandth of the gap at the start, or a step that should close some of the gap no longer moves the position at all
// (a snap distance below the float spacing of the coordinates is never reached), it snaps onto the destination, switches itself off
// and reports. Main thread only.
public class SpringPosition : RealTimeBehaviour
{
    const float kArrivalShare = 0.001f;

    public GameObject finishTarget;
    public string finishMessage;
    [NonSerialized] public SpringPositionFinished finishedHandler;
    public Vector3 destination = Vector3.zero;
    public float stiffness = 10f;
    public bool inWorldSpace;
    public bool useRealTime;
    public float arrivalDistance;

    Transform cachedTransform;

    protected virtual void Start()
    {
        cachedTransform = transform;
    }

    Vector3 position
    {
        get { return inWorldSpace ? cachedTransform.position : cachedTransform.localPosition; }
        set
        {
            if (inWorldSpace)
                cachedTransform.position = value;
            else
                cachedTransform.localPosition = value;
        }
    }

    protected virtual void Update()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        float delta = useRealTime ? UpdateRealTimeDelta() : Time.deltaTime;
        Vector3 before = position;
        if (arrivalDistance == 0f)
            arrivalDistance = (destination - before).magnitude * kArrivalShare;
        float factor = UIKitMath.SpringLerp(stiffness, delta);
        Vector3 after = Vector3.Lerp(before, destination, factor);
        position = after;
        if ((destination - after).magnitude > arrivalDistance && !(factor > 0f && Unmoved(before, after)))
            return;
        position = destination;
        // Off before the report, so that a handler's Begin starts a new run instead of being cancelled.
        enabled = false;
        if (finishedHandler != null)
            finishedHandler(this);
        if (finishTarget != null && !string.IsNullOrEmpty(finishMessage))
            finishTarget.SendMessage(finishMessage, this, SendMessageOptions.DontRequireReceiver);
    }

    public static SpringPosition Begin(GameObject target, Vector3 position, float strength)
    {
        SpringPosition spring = target.GetComponent<SpringPosition>();
        if (spring == null)
            spring = target.AddComponent<SpringPosition>();
        spring.destination = position;
        spring.stiffness = strength;
        spring.finishedHandler = null;
        if (!spring.enabled)
        {
            spring.arrivalDistance = 0f;
            spring.enabled = true;
        }
        return spring;
    }
}
