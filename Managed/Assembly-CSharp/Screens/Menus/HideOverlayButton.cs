using VeltoEngine;

// A button that hides the topmost message overlay.
public class HideOverlayButton : MonoBehaviour
{
    void OnWidgetClick()
    {
        ScreenBase.HideTop();
    }
}
