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

    // The back key's word to a screen with a part of its own that opens over it (a sliding panel): closes that part
    // and answers true, or answers false when nothing of the screen's is open.
    public virtual bool CloseOpenPart()
    {
        return false;
    }
}
