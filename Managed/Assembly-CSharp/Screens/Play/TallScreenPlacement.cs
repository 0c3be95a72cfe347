using VeltoEngine;

// Sets its object's local height and vertical scale for tall or normal screens, once at start.
public class TallScreenPlacement : MonoBehaviour
{
    [System.NonSerialized] public ScreenFitter fitter;
    public int normalY;
    public int normalScaleY;
    public int tallY;
    public int tallScaleY;

    void Start()
    {
        fitter = (ScreenFitter)FindObjectOfType(typeof(ScreenFitter));
        bool tall = fitter != null && fitter.IsTall;
        Vector3 position = transform.localPosition;
        position.y = tall ? tallY : normalY;
        transform.localPosition = position;
        Vector3 scale = transform.localScale;
        scale.y = tall ? tallScaleY : normalScaleY;
        transform.localScale = scale;
    }
}
