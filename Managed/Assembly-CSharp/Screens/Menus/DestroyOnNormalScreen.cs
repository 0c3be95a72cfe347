using VeltoEngine;

// An object that exists only on a tall screen: it goes at start on a normal one.
public class DestroyOnNormalScreen : MonoBehaviour
{
    void Start()
    {
        var fitter = (ScreenFitter)FindObjectOfType(typeof(ScreenFitter));
        if (fitter != null && !fitter.IsTall)
            Destroy(gameObject);
    }
}
