using VeltoEngine;

// Moves its object up or down from where the scene put it, by one amount on tall screens and another on normal ones,
// once at start.
public class TallScreenShift : MonoBehaviour
{
    [System.NonSerialized] public ScreenFitter fitter;
    [System.NonSerialized] public UIScreenRoot uiRoot;
    public int tallOffset;
    public int normalOffset;
    [System.NonSerialized] public Vector3 basePosition;

    void Start()
    {
        uiRoot = (UIScreenRoot)FindObjectOfType(typeof(UIScreenRoot));
        fitter = (ScreenFitter)FindObjectOfType(typeof(ScreenFitter));
        basePosition = transform.localPosition;
        bool tall = fitter != null && fitter.IsTall;
        Vector3 position = basePosition;
        position.y += tall ? tallOffset : normalOffset;
        transform.localPosition = position;
    }
}
