using VeltoEngine;

// Sets the frame rate the player aims for when its scene starts.
public class FrameRateSetter : MonoBehaviour
{
    public int targetFrameRate = 60;

    void Start()
    {
        Application.targetFrameRate = targetFrameRate;
    }
}
