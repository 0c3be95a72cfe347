using VeltoEngine;

// A button that shows one panel of the screen's panel registry; the registry starts loading its panels when the
// screen starts, unless the screen's own script starts it later.
public class PanelButton : MonoBehaviour
{
    public string panelName;
    public bool loadPanelsAtStart = true;

    void Start()
    {
        PanelRegistry registry = PanelRegistry.Instance;
        if (loadPanelsAtStart && registry != null)
            registry.StartLoading();
    }

    void OnWidgetClick()
    {
        PanelRegistry registry = PanelRegistry.Instance;
        if (registry != null)
            registry.Show(panelName);
    }
}
