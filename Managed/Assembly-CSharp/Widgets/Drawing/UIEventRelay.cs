using VeltoEngine;

// Turns the toolkit's input messages, delivered by name to the components of its game object, into callbacks that
// other code subscribes to without a component of its own. Each handler passes the event on, with the object that
// received it, when its callback is set; a callback may hold several subscribers.
public class UIEventRelay : MonoBehaviour
{
    public delegate void ObjectEvent(GameObject receiver);
    public delegate void FlagEvent(GameObject receiver, bool state);
    public delegate void AmountEvent(GameObject receiver, float amount);
    public delegate void MoveEvent(GameObject receiver, Vector2 delta);
    public delegate void TextEvent(GameObject receiver, string text);
    public delegate void DropEvent(GameObject receiver, GameObject dropped);
    public delegate void KeyEvent(GameObject receiver, KeyCode key);

    // A free slot for the subscribers' own data.
    [System.NonSerialized] public object payload;
    [System.NonSerialized] public ObjectEvent whenSubmitted;
    [System.NonSerialized] public ObjectEvent whenClicked;
    [System.NonSerialized] public ObjectEvent whenDoubleClicked;
    [System.NonSerialized] public FlagEvent whenHovered;
    [System.NonSerialized] public FlagEvent whenPressed;
    [System.NonSerialized] public FlagEvent whenSelected;
    [System.NonSerialized] public AmountEvent whenScrolled;
    [System.NonSerialized] public MoveEvent whenDragged;
    [System.NonSerialized] public DropEvent whenDropped;
    [System.NonSerialized] public TextEvent whenTyped;
    [System.NonSerialized] public KeyEvent whenKey;

    public static UIEventRelay GetOrAdd(GameObject target)
    {
        UIEventRelay relay = target.GetComponent<UIEventRelay>();
        return relay != null ? relay : target.AddComponent<UIEventRelay>();
    }

    // A text sent with the submit message is not passed on.
    void OnWidgetSubmit()
    {
        if (whenSubmitted != null)
            whenSubmitted(gameObject);
    }

    void OnWidgetClick()
    {
        if (whenClicked != null)
            whenClicked(gameObject);
    }

    void OnWidgetDoubleClick()
    {
        if (whenDoubleClicked != null)
            whenDoubleClicked(gameObject);
    }

    void OnWidgetHover(bool isOver)
    {
        if (whenHovered != null)
            whenHovered(gameObject, isOver);
    }

    void OnWidgetPress(bool isPressed)
    {
        if (whenPressed != null)
            whenPressed(gameObject, isPressed);
    }

    void OnWidgetSelect(bool selected)
    {
        if (whenSelected != null)
            whenSelected(gameObject, selected);
    }

    void OnWidgetScroll(float delta)
    {
        if (whenScrolled != null)
            whenScrolled(gameObject, delta);
    }

    void OnWidgetDrag(Vector2 delta)
    {
        if (whenDragged != null)
            whenDragged(gameObject, delta);
    }

    void OnWidgetDrop(GameObject dropped)
    {
        if (whenDropped != null)
            whenDropped(gameObject, dropped);
    }

    void OnWidgetInput(string text)
    {
        if (whenTyped != null)
            whenTyped(gameObject, text);
    }

    void OnWidgetKey(KeyCode key)
    {
        if (whenKey != null)
            whenKey(gameObject, key);
    }
}
