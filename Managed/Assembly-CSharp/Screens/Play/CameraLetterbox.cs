using VeltoEngine;

// Letterboxes a camera's viewport so that the 640 x 960 portrait layout keeps its shape: bars above and below on a
// narrower screen, left and right on a wider one. In landscape this camera takes the lower half of the screen. It fits
// once, at start.
public class CameraLetterbox : MonoBehaviour
{
    const string kOrientationErrorText = "Unexpected screen orientation; treated as portrait";

    public Rect fitRect;
    public Rect initialRect;
    public Rect letterRect;
    public float referenceHeight = 960f;
    public float referenceWidth = 640f;
    public float targetAspect;
    public float windowAspect;
    public float scale;
    public float screenHeight;
    public float screenWidth;

    protected Camera fittedCamera;

    void Start()
    {
        Fit();
    }

    public void Fit()
    {
        fittedCamera = GetComponent<Camera>();
        referenceHeight = 960f;
        referenceWidth = 640f;
        if (IsLandscape())
            EnterLandscape();
        initialRect = fittedCamera.rect;
        targetAspect = referenceWidth / referenceHeight;
        screenHeight = Screen.height;
        screenWidth = Screen.width;
        windowAspect = screenWidth / screenHeight;
        if (Mathf.Approximately(targetAspect, windowAspect))
        {
            fitRect = initialRect;
            OnAspectsEqual();
        }
        else if (windowAspect < targetAspect)
        {
            scale = windowAspect / targetAspect;
            letterRect = new Rect(0f, (1f - scale) * 0.5f, 1f, scale);
            FitLetterRect();
            OnBarsAboveAndBelow();
        }
        else
        {
            OnBarsBesideStarting();
            scale = targetAspect / windowAspect;
            letterRect = new Rect((1f - scale) * 0.5f, 0f, scale, 1f);
            OnBarsBeside();
            FitLetterRect();
        }
        fittedCamera.rect = fitRect;
        OnFitted();
    }

    void FitLetterRect()
    {
        fitRect = new Rect(letterRect.x, letterRect.y, initialRect.width * letterRect.width,
                           initialRect.height * letterRect.height);
    }

    protected virtual void EnterLandscape()
    {
        Rect rect = fittedCamera.rect;
        fittedCamera.rect = new Rect(rect.x, rect.y, rect.width, 0.5f);
    }

    protected virtual void OnAspectsEqual()
    {
    }

    protected virtual void OnBarsBesideStarting()
    {
    }

    protected virtual void OnBarsBeside()
    {
    }

    protected virtual void OnBarsAboveAndBelow()
    {
    }

    protected virtual void OnFitted()
    {
    }

    public bool IsLandscape()
    {
        int orientation = (int)Screen.orientation;
        if (orientation == 3 || orientation == 4)
            return true;
        if (orientation == 1 || orientation == 2)
            return false;
        DebugLog.LogError(kOrientationErrorText);
        return false;
    }
}
