using VeltoEngine;

public enum SlideMode
{
    Instant,
    Interpolated,
}

public enum SlideState
{
    Idle,
    Requested,
    Waiting,
    Moving,
    Finished,
}

// Slides its object vertically between its shown position (where it sits in the scene) and a hidden one, raised on
// tall screens by half their extra height. A slide waits for its delay, then moves over its duration; the objects to
// hide are off while it runs, and the target hears when the movement begins and when it has ended.
public class SlideTween : MonoBehaviour
{
    public GameObject[] objectsToHide;
    public GameObject target;
    public SlideMode mode;
    public Vector2 hiddenPosition;
    public bool adjustForTallScreen = true;
    public float duration = 1.0f;

    [System.NonSerialized] public SlideState state;
    [System.NonSerialized] public bool slidingOut;
    [System.NonSerialized] public Vector2 hiddenAt;
    [System.NonSerialized] public Vector3 shownAt;
    [System.NonSerialized] public float startTime;
    [System.NonSerialized] public float delay;

    void Awake()
    {
        hiddenAt = hiddenPosition;
        var fitter = FindObjectOfType(typeof(ScreenFitter)) as ScreenFitter;
        if (fitter != null && fitter.IsTall && adjustForTallScreen)
            hiddenAt.y += (fitter.tallHeight - fitter.normalHeight) / 2;
    }

    void Start()
    {
        shownAt = transform.localPosition;
        if (Camera.main != null)
            SnapTo(false);
    }

    public void SlideIn(float delaySeconds)
    {
        Request(delaySeconds, false);
    }

    public void SlideOut(float delaySeconds)
    {
        Request(delaySeconds, true);
    }

    void Request(float delaySeconds, bool outward)
    {
        delay = delaySeconds;
        state = SlideState.Requested;
        slidingOut = outward;
    }

    // Ends a slide that was asked for or is under way, without its messages: the object stays where it is and the
    // objects hidden for the slide come back.
    public void Halt()
    {
        if (state == SlideState.Waiting || state == SlideState.Moving)
            SetHiddenObjectsActive(true);
        state = SlideState.Idle;
    }

    // A slide-in starts from the hidden position; a slide-out starts wherever the object is.
    public void SnapTo(bool atShown)
    {
        if (atShown)
            transform.localPosition = shownAt;
        else if (!slidingOut)
            transform.localPosition = HiddenPlace();
    }

    public bool IsHidden()
    {
        Vector3 at = transform.localPosition;
        return at.x == hiddenAt.x && at.y == hiddenAt.y;
    }

    public Vector3 GetTravel()
    {
        return new Vector3(shownAt.x - hiddenAt.x, shownAt.y - hiddenAt.y, 0f);
    }

    Vector3 HiddenPlace()
    {
        return new Vector3(shownAt.x, hiddenAt.y, shownAt.z);
    }

    void Update()
    {
        float now = Time.time;
        switch (state)
        {
        case SlideState.Requested:
            state = SlideState.Waiting;
            startTime = now;
            SnapTo(false);
            SetHiddenObjectsActive(false);
            break;
        case SlideState.Waiting:
            if (now >= startTime + delay)
            {
                startTime = now;
                state = SlideState.Moving;
                Tell(ScreenTexts.SlideBegunMessage);
            }
            break;
        case SlideState.Moving:
            Move(now);
            break;
        }
    }

    void Move(float now)
    {
        switch (mode)
        {
        case SlideMode.Instant:
            // Shown either way: a popup closed so is put out of sight by its owner, which hears the slide end in this
            // frame.
            transform.localPosition = shownAt;
            state = SlideState.Finished;
            break;
        case SlideMode.Interpolated:
            float t = duration > 0f ? (now - startTime) / duration : 1f;
            float from = slidingOut ? shownAt.y : hiddenAt.y;
            float to = slidingOut ? hiddenAt.y : shownAt.y;
            transform.localPosition = new Vector3(shownAt.x, Mathf.Lerp(from, to, t), shownAt.z);
            if (t >= 1f || transform.localPosition.y == to)
            {
                transform.localPosition = new Vector3(shownAt.x, to, shownAt.z);
                state = SlideState.Finished;
            }
            break;
        }
        if (state != SlideState.Finished)
            return;
        SetHiddenObjectsActive(true);
        Tell(ScreenTexts.SlideFinishedMessage);
        state = SlideState.Idle;
    }

    void SetHiddenObjectsActive(bool active)
    {
        if (objectsToHide == null)
            return;
        foreach (GameObject each in objectsToHide)
        {
            if (each != null)
                each.SetActive(active);
        }
    }

    void Tell(string message)
    {
        if (target != null)
            target.SendMessage(message, slidingOut, SendMessageOptions.DontRequireReceiver);
    }
}
