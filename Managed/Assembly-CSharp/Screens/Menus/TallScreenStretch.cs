using VeltoEngine;

// On a tall screen, grows its object by the screen's extra height times a factor, keeping its top edge.
public class TallScreenStretch : MonoBehaviour
{
    public float factor = 1.0f;

    void Start()
    {
        var fitter = FindObjectOfType(typeof(ScreenFitter)) as ScreenFitter;
        if (fitter == null || !fitter.IsTall)
            return;
        float grown = (fitter.tallHeight - fitter.normalHeight) * factor;
        Vector3 scale = transform.localScale;
        scale.y += grown;
        transform.localScale = scale;
        Vector3 position = transform.localPosition;
        position.y -= grown / 2f;
        transform.localPosition = position;
    }
}
