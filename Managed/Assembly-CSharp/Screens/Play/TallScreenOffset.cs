using VeltoEngine;

// Puts its object at one local height on tall screens and another on normal ones, once at start.
public class TallScreenOffset : MonoBehaviour
{
    [System.NonSerialized] public ScreenFitter fitter;
    public int normalY;
    public int tallY;

    void Start()
    {
        fitter = (ScreenFitter)FindObjectOfType(typeof(ScreenFitter));
        bool tall = fitter != null && fitter.IsTall;
        Vector3 position = transform.localPosition;
        position.y = tall ? tallY : normalY;
        transform.localPosition = position;
    }
}
