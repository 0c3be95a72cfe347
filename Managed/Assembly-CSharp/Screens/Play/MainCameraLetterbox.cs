using VeltoEngine;

// The main camera's letterbox: in landscape it takes the upper half of the screen with a 960 x 640 reference; with
// bars above and below an orthographic camera's size follows the fitted height.
public class MainCameraLetterbox : CameraLetterbox
{
    const string kEqualText = "Screen matches the layout";
    const string kWiderText = "Screen is wider than the layout";
    const string kSizeText = "Orthographic size ";
    const string kHeightText = " for viewport height ";

    bool barsAboveAndBelow;

    protected override void EnterLandscape()
    {
        referenceHeight = 640f;
        referenceWidth = 960f;
        Rect rect = fittedCamera.rect;
        fittedCamera.rect = new Rect(rect.x, 0.5f, rect.width, 0.5f);
    }

    protected override void OnAspectsEqual()
    {
        DebugLog.Log(kEqualText);
    }

    protected override void OnBarsBesideStarting()
    {
        DebugLog.Log(kWiderText);
    }

    protected override void OnBarsBeside()
    {
        letterRect.y += fittedCamera.rect.y;
    }

    protected override void OnBarsAboveAndBelow()
    {
        barsAboveAndBelow = true;
        float y = fittedCamera.rect.y;
        if (y > 0f)
            fitRect.y = y;
    }

    protected override void OnFitted()
    {
        if (!barsAboveAndBelow || !fittedCamera.orthographic)
            return;
        fittedCamera.orthographicSize = fitRect.height * 100f;
        DebugLog.Log(kSizeText + fittedCamera.orthographicSize + kHeightText + fitRect.height);
    }
}
