using VeltoEngine;

// Fits the widget root's height to the screen for a design size: taller screens than the design get more height,
// so the design's width always fits.
public class ScreenHeightAdapter : MonoBehaviour
{
    public UIScreenRoot screenRoot;
    public int designWidth = 320;
    public int designHeight = 240;

    void Awake()
    {
        screenRoot = GetComponent<UIScreenRoot>();
        Apply();
    }

    void Start()
    {
        Apply();
    }

    void OnEnable()
    {
        Apply();
    }

    // The ratio is rounded to a float before it scales the height, so that 640 x 1136 gives 568, not 567.
    public static int HeightFor(int screenWidth, int screenHeight, int width, int height)
    {
        float ratio = (float)((float)(screenHeight * width) / (float)(screenWidth * height));
        return ratio > 1f ? (int)(float)(height * ratio) : height;
    }

    public void Apply()
    {
        if (screenRoot == null || designWidth <= 0 || designHeight <= 0)
            return;
        int h = HeightFor(Screen.width, Screen.height, designWidth, designHeight);
        if (screenRoot.legacyFollow)
            screenRoot.legacyFollow = false;
        if (screenRoot.fixedHeight != h)
            screenRoot.fixedHeight = h;
        if (screenRoot.minHeight > 1)
            screenRoot.minHeight = 1;
        if (screenRoot.maxHeight != int.MaxValue)
            screenRoot.maxHeight = int.MaxValue;
        if (screenRoot.scaleMode != UIScreenRoot.ScaleMode.ScaleFixed)
            screenRoot.scaleMode = UIScreenRoot.ScaleMode.ScaleFixed;
    }
}
