using VeltoEngine;

// An object that exists only on a normal screen: it goes at start on a tall one.
public class DestroyOnTallScreen : MonoBehaviour
{
    void Start()
    {
        var fitter = (ScreenFitter)FindObjectOfType(typeof(ScreenFitter));
        if (fitter != null && fitter.IsTall)
            Destroy(gameObject);
    }
}
