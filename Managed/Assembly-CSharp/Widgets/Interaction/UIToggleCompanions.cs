using VeltoEngine;

// Lets a toggle switch a component on or off. Beside its toggle it follows the toggle's callback; elsewhere the toggle's
// message drives it.
public class UIToggleEnables : MonoBehaviour
{
    public Behaviour controlledComponent;
    public bool invertState;
    public bool usesCallback;

    protected virtual void Start()
    {
        UIToggleControl toggle = GetComponent<UIToggleControl>();
        if (toggle == null)
            return;
        usesCallback = true;
        toggle.stateChanged += ApplyToggleState;
    }

    public void ApplyToggleState(bool state)
    {
        if (enabled && controlledComponent != null)
            controlledComponent.enabled = invertState ? !state : state;
    }

    protected virtual void OnWidgetActivate(bool state)
    {
        if (!usesCallback)
            ApplyToggleState(state);
    }
}

// Lets a toggle show or hide an object; a panel on that object is refreshed at once, so it draws in the same frame.
public class UIToggleShows : MonoBehaviour
{
    public GameObject controlledObject;
    public bool invertState;

    protected virtual void Start()
    {
        UIToggleControl toggle = GetComponent<UIToggleControl>();
        if (toggle != null)
            OnWidgetActivate(toggle.currentState);
    }

    protected virtual void OnWidgetActivate(bool state)
    {
        if (controlledObject == null)
            return;
        UIKitTools.SetActive(controlledObject, invertState ? !state : state);
        UIPanelClip panel = controlledObject.GetComponent<UIPanelClip>();
        if (panel != null)
            panel.RefreshNow();
    }
}
