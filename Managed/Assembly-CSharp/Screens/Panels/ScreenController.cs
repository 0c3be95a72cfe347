using VeltoEngine;

// The base of every menu screen: it holds the scene's message overlay, set in the scene data, through which the
// screen shows its texts.
public class ScreenController : MonoBehaviour
{
    public ScreenBase messageOverlay;

    public ScreenBase MessageOverlay
    {
        get { return messageOverlay; }
    }
}
