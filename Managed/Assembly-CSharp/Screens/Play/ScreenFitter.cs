using VeltoEngine;

// Gives the screen root a fixed virtual height for the 640-unit-wide portrait layout: 1136 on screens of 9:16 or
// narrower, 960 otherwise, raised further when the screen is taller still so the width always fits. It decides once,
// at the first question, whether the screen is tall; later size changes do not change that.
public class ScreenFitter : MonoBehaviour
{
    [System.NonSerialized] public UIScreenRoot uiRoot;
    public int referenceWidth = 640;
    public int tallHeight = 1136;
    public int normalHeight = 960;
    public float tallAspectLimit = 0.5635f;
    [System.NonSerialized] public bool initialised;
    [System.NonSerialized] public bool isTall;

    public bool IsTall
    {
        get
        {
            if (!initialised)
                Initialise();
            return isTall;
        }
        set { isTall = value; }
    }

    public void Initialise()
    {
        uiRoot = GetComponent<UIScreenRoot>();
        int width = Screen.width;
        int height = Screen.height;
        float aspect = (float)((double)width / height);
        DebugLog.Log("Screen " + width + " x " + height + ", aspect " + aspect);
        if (ServerConfig.ForceTallLayout)
            isTall = true;
        else
            isTall = (double)aspect <= (double)tallAspectLimit;
        initialised = true;
    }

    void Update()
    {
        ApplyRootHeight();
    }

    public void ApplyRootHeight()
    {
        int height = IsTall ? tallHeight : normalHeight;
        if (uiRoot == null || referenceWidth <= 0 || height <= 0)
            return;
        int screenWidth = Screen.width;
        int screenHeight = Screen.height;
        if (screenWidth <= 0)
            return;
        float ratio = (float)((double)(screenHeight * referenceWidth) / (double)(screenWidth * height));
        if (ratio > 1f)
            height = (int)(height * ratio);
        if (uiRoot.legacyFollow)
            uiRoot.legacyFollow = false;
        if (uiRoot.fixedHeight != height)
            uiRoot.fixedHeight = height;
        if (uiRoot.minHeight > 1)
            uiRoot.minHeight = 1;
        if (uiRoot.maxHeight < int.MaxValue)
            uiRoot.maxHeight = int.MaxValue;
    }
}
