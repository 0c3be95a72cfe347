using VeltoEngine;

public enum PageDirection
{
    None,
    // The content is dragged to the left: the camera's x grows.
    Forward,
    Back,
}

// A drag camera whose horizontal movement comes to rest on pages of a fixed width, with a lamp row showing the page.
// A release past a fourth of a page goes on to the next page, anything less bounces back to the page it came from.
public class PagedDragCamera : DragCamera
{
    const int kMomentumDivisor = 10;
    const float kLimitDivisor = 5f;
    const int kPageDigits = 2;

    public LampSelector pageIndicator;
    public int pageWidth = 540;
    public float pageThreshold = 0.25f;
    public int currentPage = 1;
    [System.NonSerialized] public int shownPage = 1;
    [System.NonSerialized] public Vector3 startPosition;
    [System.NonSerialized] public PageDirection dragDirection;

    float FlickMomentum
    {
        get { return pageWidth / kMomentumDivisor; }
    }

    float PagePosition(int page)
    {
        return startPosition.x + pageWidth * page;
    }

    protected override void Start()
    {
        base.Start();
        startPosition = transform.localPosition;
    }

    public override void OnWidgetDrag(Vector2 delta)
    {
        if (delta.x < 0f)
            dragDirection = PageDirection.Forward;
        else if (delta.x > 0f)
            dragDirection = PageDirection.Back;
        DebugLog.Log(dragDirection);
        base.OnWidgetDrag(delta);
    }

    public override void OnWidgetPress(bool isPressed)
    {
        base.OnWidgetPress(isPressed);
        if (isPressed)
        {
            dragDirection = PageDirection.None;
            return;
        }
        if (ForwardPassed())
        {
            momentum = new Vector2(FlickMomentum, 0f);
        }
        else if (BackPassed())
        {
            momentum = new Vector2(-FlickMomentum, 0f);
        }
        else
        {
            Bounce();
            LimitMomentum();
        }
    }

    protected override void Update()
    {
        base.Update();
        LimitMomentum();
        UpdatePage();
    }

    float X
    {
        get { return transform.localPosition.x; }
    }

    public bool ForwardPassed()
    {
        return dragDirection == PageDirection.Forward && X > PagePosition(currentPage) - pageWidth * (1f - pageThreshold);
    }

    public bool BackPassed()
    {
        return dragDirection == PageDirection.Back && X < PagePosition(currentPage) - pageWidth * pageThreshold;
    }

    // Turns back toward the page the drag came from.
    void Bounce()
    {
        if (dragDirection == PageDirection.Forward)
        {
            dragDirection = PageDirection.Back;
            momentum = new Vector2(-FlickMomentum, 0f);
        }
        else if (dragDirection == PageDirection.Back)
        {
            dragDirection = PageDirection.Forward;
            momentum = new Vector2(FlickMomentum, 0f);
        }
    }

    // Slows the camera as it nears the page it is heading for, so that it does not overshoot.
    void LimitMomentum()
    {
        if (dragDirection == PageDirection.Forward)
        {
            float target = PagePosition(currentPage);
            if (X + momentum.x > target)
                momentum.x = (target - X) / kLimitDivisor;
        }
        else if (dragDirection == PageDirection.Back)
        {
            float target = PagePosition(currentPage - 1);
            if (X + momentum.x < target)
                momentum.x = (target - X) / kLimitDivisor;
        }
        ClampPosition();
    }

    void ClampPosition()
    {
        Vector3 at = transform.localPosition;
        float max = PagePosition(currentPage);
        if (at.x > max)
        {
            at.x = max;
            momentum = Vector2.zero;
        }
        float min = dragDirection == PageDirection.Back && currentPage > 1 ? PagePosition(currentPage - 2)
                                                                            : PagePosition(currentPage - 1);
        if (at.x < min)
        {
            at.x = min;
            momentum = Vector2.zero;
        }
        transform.localPosition = at;
    }

    // The page whose position lies at or left of the camera; the lamps change only when it does.
    void UpdatePage()
    {
        currentPage = (int)NumberUtil.Round((X - startPosition.x) / pageWidth, kPageDigits) + 1;
        if (currentPage != shownPage && pageIndicator != null)
            pageIndicator.Select(currentPage - 1);
        shownPage = currentPage;
    }
}
