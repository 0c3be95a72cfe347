using System;
using VeltoEngine;

public delegate void UIDragSettle();

// Turns the clipped panel on its object into a scroll view. A drag (passed on by the scroll relays of the items)
// moves the panel's transform and shifts its clip rectangle back by as much, so the window stays put while the
// contents slide under it; after release they glide on their momentum and are pulled back inside the clip
// rectangle by a spring or at once. Keeps two scroll bars in step and follows them when the user moves one. Runs on
// the real-time clock, so scrolling works at time scale 0. Main thread only. The input operations live in
// UIMomentumScrollerInput.cs.
public partial class UIMomentumScroller : RealTimeBehaviour
{
    public enum DragEffect
    {
        None = 0,
        Momentum = 1,
        MomentumAndSpring = 2,
    }

    public enum BarVisibility
    {
        Always = 0,
        OnlyIfNeeded = 1,
        WhenDragging = 2,
    }

    const int kNoPointer = -10;
    const float kSpringStrength = 13f;
    const float kMomentumStrength = 9f;
    const float kStillMomentum = 0.0001f;
    const float kShownMomentum = 0.01f;
    const float kNoShift = 0.001f;
    const float kWheelToMomentum = 0.05f;
    const float kWheelDamping = 20f;
    const float kBarFadeIn = 6f;
    const float kBarFadeOut = 3f;

    public UIScrollBar horizontalBar;
    public UIScrollBar verticalBar;
    [NonSerialized] public UIDragSettle dragFinished;
    public bool restrictWithinPanel = true;
    public bool disableDragIfFits;
    public DragEffect dragEffect = DragEffect.MomentumAndSpring;
    public bool smoothDragStart = true;
    public Vector3 dragScale = Vector3.one;
    public float scrollWheelFactor;
    public float momentumAmount = 35f;
    public Vector2 resetPosition = Vector2.zero;
    public bool resetRequested;
    public bool halfSpeedOutside = true;
    public BarVisibility barVisibility = BarVisibility.OnlyIfNeeded;

    Transform ownTransform;
    UIPanelClip ownPanel;
    Plane dragPlane;
    Vector3 lastDragPoint;
    bool isPressed;
    Vector3 momentum = Vector3.zero;
    float wheelSpeed;
    Bounds contentBounds;
    bool boundsValid;
    bool canMove;
    bool ignoreBarChange;
    int dragPointerId = kNoPointer;
    Vector2 dragStartOffset = Vector2.zero;
    // How far the contents' top and left edges stood inside the window's as they were laid out, seen at the first
    // press, before anything moved them: where short contents come back to rest.
    bool laidOutGapKnown;
    Vector2 laidOutGap = Vector2.zero;
    bool dragBegun;

    public UIPanelClip panel
    {
        get { return ownPanel; }
    }

    // Of every widget below, in the panel's own space, so moving the panel leaves them as they are.
    public Bounds bounds
    {
        get
        {
            if (!boundsValid)
            {
                boundsValid = true;
                contentBounds = UIKitMath.CalculateRelativeBounds(ownTransform, ownTransform);
            }
            return contentBounds;
        }
    }

    bool feathered
    {
        get { return ownPanel != null && ownPanel.clipMode == UIDrawBatch.ClipMode.ClipFeathered; }
    }

    bool clipping
    {
        get { return ownPanel != null && ownPanel.clipMode != UIDrawBatch.ClipMode.ClipNone; }
    }

    public bool shouldMoveHorizontally
    {
        get
        {
            float size = bounds.size.x;
            if (feathered)
                size += ownPanel.clipFeather.x * 2f;
            return ownPanel != null && ownPanel.clipRect.z < size;
        }
    }

    public bool shouldMoveVertically
    {
        get
        {
            float size = bounds.size.y;
            if (feathered)
                size += ownPanel.clipFeather.y * 2f;
            return ownPanel != null && ownPanel.clipRect.w < size;
        }
    }

    // Without clipping the screen's full width and height stand in for the half sizes.
    public bool shouldMove
    {
        get
        {
            if (!disableDragIfFits)
                return true;
            if (ownPanel == null)
                ownPanel = GetComponent<UIPanelClip>();
            if (ownPanel == null)
                return false;
            Vector4 clip = ownPanel.clipRect;
            Bounds b = bounds;
            float hx = clip.z == 0f ? Screen.width : clip.z * 0.5f;
            float hy = clip.w == 0f ? Screen.height : clip.w * 0.5f;
            if (!Mathf.Approximately(dragScale.x, 0f) && (b.min.x < clip.x - hx || b.max.x > clip.x + hx))
                return true;
            if (!Mathf.Approximately(dragScale.y, 0f) && (b.min.y < clip.y - hy || b.max.y > clip.y + hy))
                return true;
            return false;
        }
    }

    public Vector3 currentMomentum
    {
        get { return momentum; }
        set
        {
            momentum = value;
            canMove = true;
        }
    }

    protected virtual void Awake()
    {
        ownTransform = transform;
        ownPanel = GetComponent<UIPanelClip>();
        if (ownPanel != null)
            ownPanel.onBatchChange += OnPanelChange;
    }

    protected virtual void Start()
    {
        UpdateScrollbars(true);
        if (horizontalBar != null)
        {
            horizontalBar.changeCallback += OnHorizontalBarChange;
            horizontalBar.alpha = barVisibility == BarVisibility.Always || shouldMoveHorizontally ? 1f : 0f;
        }
        if (verticalBar != null)
        {
            verticalBar.changeCallback += OnVerticalBarChange;
            verticalBar.alpha = barVisibility == BarVisibility.Always || shouldMoveVertically ? 1f : 0f;
        }
    }

    protected virtual void OnDestroy()
    {
        if (ownPanel != null)
            ownPanel.onBatchChange -= OnPanelChange;
    }

    public void OnPanelChange()
    {
        UpdateScrollbars(true);
    }

    public void OnHorizontalBarChange(UIScrollBar bar)
    {
        FollowBars();
    }

    public void OnVerticalBarChange(UIScrollBar bar)
    {
        FollowBars();
    }

    void FollowBars()
    {
        if (ignoreBarChange)
            return;
        float x = horizontalBar != null ? horizontalBar.scrollPosition : 0f;
        float y = verticalBar != null ? verticalBar.scrollPosition : 0f;
        SetDragAmount(x, y, false);
    }

    public void DisableSpring()
    {
        UIPanelScrollSpring spring = GetComponent<UIPanelScrollSpring>();
        if (spring != null)
            spring.enabled = false;
    }

    // Local units: the panel moves and its clip rectangle moves back.
    public void MoveRelative(Vector3 offset)
    {
        ownTransform.localPosition += offset;
        if (ownPanel != null)
        {
            Vector4 clip = ownPanel.clipRect;
            clip.x -= offset.x;
            clip.y -= offset.y;
            ownPanel.clipRect = clip;
        }
        UpdateScrollbars(false);
    }

    // World units.
    public void MoveAbsolute(Vector3 offset)
    {
        MoveRelative(ownTransform.InverseTransformPoint(offset) - ownTransform.InverseTransformPoint(Vector3.zero));
    }

    // The shift that brings the contents back inside the window. Contents shorter than the window on an axis that
    // scrolls rest at its start, their top (or left) edge where it was laid out: a short list is never left standing
    // away from its top with an empty band above it.
    Vector3 ConstrainShift()
    {
        Bounds b = bounds;
        Vector3 shift = ownPanel.GetConstrainShift(new Vector2(b.min.x, b.min.y), new Vector2(b.max.x, b.max.y));
        Vector4 clip = ownPanel.clipRect;
        Vector2 soft = feathered ? ownPanel.clipFeather : Vector2.zero;
        float width = clip.z - 2f * soft.x;
        float height = clip.w - 2f * soft.y;
        if (dragScale.x != 0f && b.size.x < width)
            shift.x = clip.x - clip.z * 0.5f + soft.x + Mathf.Min(laidOutGap.x, width - b.size.x) - b.min.x;
        if (dragScale.y != 0f && b.size.y < height)
            shift.y = clip.y + clip.w * 0.5f - soft.y - Mathf.Min(laidOutGap.y, height - b.size.y) - b.max.y;
        return shift;
    }

    void NoteLaidOutGap()
    {
        if (laidOutGapKnown || ownPanel == null)
            return;
        // Contents still springing back, or gliding, are not where they were laid out.
        UIPanelScrollSpring spring = GetComponent<UIPanelScrollSpring>();
        if ((spring != null && spring.enabled) || momentum.magnitude > kStillMomentum)
            return;
        Bounds b = bounds;
        if (b.size.x <= 0f && b.size.y <= 0f)
            return;
        laidOutGapKnown = true;
        Vector4 clip = ownPanel.clipRect;
        Vector2 soft = feathered ? ownPanel.clipFeather : Vector2.zero;
        laidOutGap.x = Mathf.Max(0f, b.min.x - (clip.x - clip.z * 0.5f + soft.x));
        laidOutGap.y = Mathf.Max(0f, clip.y + clip.w * 0.5f - soft.y - b.max.y);
    }

    public bool RestrictWithinBounds(bool instant)
    {
        if (ownPanel == null)
            return false;
        Vector3 constraint = ConstrainShift();
        if (constraint.magnitude <= kNoShift)
            return false;
        if (instant || dragEffect != DragEffect.MomentumAndSpring)
        {
            MoveRelative(constraint);
            momentum = Vector3.zero;
            wheelSpeed = 0f;
            return true;
        }
        UIPanelScrollSpring.Begin(ownPanel.gameObject, ownTransform.localPosition + constraint, kSpringStrength);
        return true;
    }

    public void UpdateScrollbars(bool recalculateBounds)
    {
        if (ownPanel == null)
            return;
        if (horizontalBar == null && verticalBar == null)
        {
            if (recalculateBounds)
                boundsValid = false;
            return;
        }
        if (recalculateBounds)
        {
            boundsValid = false;
            canMove = shouldMove;
        }
        Bounds b = bounds;
        var lo = new Vector2(b.min.x, b.min.y);
        var hi = new Vector2(b.max.x, b.max.y);
        if (feathered)
        {
            lo -= ownPanel.clipFeather;
            hi += ownPanel.clipFeather;
        }
        Vector4 clip = ownPanel.clipRect;
        if (horizontalBar != null && lo.x < hi.x)
        {
            float e = clip.z * 0.5f;
            float before = clip.x - e - b.min.x;
            float after = b.max.x - e - clip.x;
            SetBar(horizontalBar, before, after, hi.x - lo.x, false);
        }
        if (verticalBar != null && lo.y < hi.y)
        {
            float e = clip.w * 0.5f;
            float before = clip.y - e - lo.y;
            float after = hi.y - e - clip.y;
            SetBar(verticalBar, before, after, hi.y - lo.y, true);
        }
    }

    // The vertical position counts from the top of the contents.
    void SetBar(UIScrollBar bar, float before, float after, float span, bool inverted)
    {
        before = Mathf.Clamp01(before / span);
        after = Mathf.Clamp01(after / span);
        float sum = before + after;
        ignoreBarChange = true;
        try
        {
            bar.handleFraction = 1f - sum;
            float position = sum > kNoShift ? before / sum : 0f;
            bar.scrollPosition = inverted && sum > kNoShift ? 1f - position : position;
        }
        finally
        {
            ignoreBarChange = false;
        }
    }

    // 0..1 on each axis, y = 0 at the top; without the bars' update the contents move, with it only the clip centre
    // and the bars do.
    public void SetDragAmount(float x, float y, bool updateScrollbars)
    {
        DisableSpring();
        if (ownPanel == null)
            return;
        Bounds b = bounds;
        if (b.min.x == b.max.x || b.min.y == b.max.y)
            return;
        Vector4 clip = ownPanel.clipRect;
        float hx = clip.z * 0.5f;
        float hy = clip.w * 0.5f;
        float left = b.min.x + hx;
        float right = b.max.x - hx;
        float bottom = b.min.y + hy;
        float top = b.max.y - hy;
        if (feathered)
        {
            Vector2 soft = ownPanel.clipFeather;
            left -= soft.x;
            right += soft.x;
            bottom -= soft.y;
            top += soft.y;
        }
        float ox = Mathf.Lerp(left, right, x);
        float oy = Mathf.Lerp(top, bottom, y);
        if (!updateScrollbars)
        {
            Vector3 p = ownTransform.localPosition;
            if (dragScale.x != 0f)
                p.x += clip.x - ox;
            if (dragScale.y != 0f)
                p.y += clip.y - oy;
            ownTransform.localPosition = p;
        }
        clip.x = ox;
        clip.y = oy;
        ownPanel.clipRect = clip;
        if (updateScrollbars)
            UpdateScrollbars(false);
    }

    public void ResetPosition()
    {
        boundsValid = false;
        laidOutGapKnown = false;
        SetDragAmount(resetPosition.x, resetPosition.y, false);
        SetDragAmount(resetPosition.x, resetPosition.y, true);
    }

    protected virtual void LateUpdate()
    {
        if (resetRequested)
        {
            resetRequested = false;
            boundsValid = false;
            SetDragAmount(resetPosition.x, resetPosition.y, true);
        }
        if (!Application.isPlaying)
            return;
        float delta = UpdateRealTimeDelta();
        FadeBars(delta);
        if (canMove && !isPressed)
        {
            momentum -= dragScale * (wheelSpeed * kWheelToMomentum);
            if (momentum.magnitude > kStillMomentum)
            {
                wheelSpeed = UIKitMath.SpringLerp(wheelSpeed, 0f, kWheelDamping, delta);
                Vector3 offset = UIKitMath.DampenMomentum(ref momentum, kMomentumStrength, delta);
                MoveAbsolute(offset);
                if (restrictWithinPanel && clipping)
                    RestrictWithinBounds(false);
                if (momentum.magnitude < kStillMomentum && dragFinished != null)
                    dragFinished();
                return;
            }
            wheelSpeed = 0f;
            momentum = Vector3.zero;
        }
        else
        {
            wheelSpeed = 0f;
        }
        UIKitMath.DampenMomentum(ref momentum, kMomentumStrength, delta);
    }

    // Bars fade in over about a sixth of a second and out over about a third.
    void FadeBars(float delta)
    {
        if (barVisibility == BarVisibility.Always)
            return;
        bool showV = false;
        bool showH = false;
        if (!(barVisibility == BarVisibility.WhenDragging && dragPointerId == kNoPointer &&
              momentum.magnitude <= kShownMomentum))
        {
            showV = shouldMoveVertically;
            showH = shouldMoveHorizontally;
        }
        FadeBar(verticalBar, showV, delta);
        FadeBar(horizontalBar, showH, delta);
    }

    static void FadeBar(UIScrollBar bar, bool shown, float delta)
    {
        if (bar == null)
            return;
        float a = Mathf.Clamp01(bar.alpha + (shown ? delta * kBarFadeIn : -delta * kBarFadeOut));
        if (bar.alpha != a)
            bar.alpha = a;
    }
}
