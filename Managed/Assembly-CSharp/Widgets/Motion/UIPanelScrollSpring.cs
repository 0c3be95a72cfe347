using System;
using VeltoEngine;

public delegate void UIPanelScrollSpringFinished();

// Scrolls a clipped panel to a new content position on the real-time clock: the panel's transform springs towards the
// destination and the clip rectangle moves back by the same amount, so the window stays put while the content slides
// under it; the scroll bars of the panel's scroller follow. Arrives like SpringPosition, at a 200th of the starting
// gap or when a step no longer moves. Main thread only.
public class UIPanelScrollSpring : RealTimeBehaviour
{
    const float kArrivalShare = 0.005f;

    [NonSerialized] public UIPanelScrollSpringFinished finishedHandler;
    public Vector3 destination = Vector3.zero;
    public float stiffness = 10f;
    public float arrivalDistance;

    UIPanelClip clipPanel;
    UIMomentumScroller dragPanel;
    Transform cachedTransform;

    protected virtual void Start()
    {
        clipPanel = GetComponent<UIPanelClip>();
        dragPanel = GetComponent<UIMomentumScroller>();
        cachedTransform = transform;
    }

    protected virtual void Update()
    {
        Tick();
    }

    public void Tick()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        float delta = UpdateRealTimeDelta();
        Vector3 before = cachedTransform.localPosition;
        if (arrivalDistance == 0f)
            arrivalDistance = (destination - before).magnitude * kArrivalShare;
        float factor = UIKitMath.SpringLerp(stiffness, delta);
        Vector3 after = Vector3.Lerp(before, destination, factor);
        bool arrived = false;
        if ((destination - after).magnitude <= arrivalDistance || (factor > 0f && Unmoved(before, after)))
        {
            after = destination;
            enabled = false;
            arrived = true;
        }
        cachedTransform.localPosition = after;

        Vector3 offset = after - before;
        if (clipPanel != null)
        {
            Vector4 rect = clipPanel.clipRect;
            rect.x -= offset.x;
            rect.y -= offset.y;
            clipPanel.clipRect = rect;
        }
        if (dragPanel != null)
            dragPanel.UpdateScrollbars(false);
        if (arrived && finishedHandler != null)
            finishedHandler();
    }

    public static UIPanelScrollSpring Begin(GameObject target, Vector3 position, float strength)
    {
        UIPanelScrollSpring spring = target.GetComponent<UIPanelScrollSpring>();
        if (spring == null)
            spring = target.AddComponent<UIPanelScrollSpring>();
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
