using VeltoEngine;

// Passes the chosen widget messages on to another object under the same names and with the same arguments (submit
// without its text), so that a screen object can answer a click on a widget that does not carry its script. A
// message that comes back while this relay is passing one on (a relay aimed at its own object, or a ring of relays)
// is dropped, so a loop in stored data cannot recurse without end.
public class UIMessageRelay : MonoBehaviour
{
    public GameObject relayTarget;
    public bool relayHover;
    public bool relayPress;
    public bool relayClick;
    public bool relayDoubleClick;
    public bool relaySelect;
    public bool relayDrag;
    public bool relayDrop;
    public bool relayInput;
    public bool relaySubmit;
    public bool relayScroll;

    bool relaying;

    void Relay(bool wanted, string message, object argument, bool withArgument)
    {
        if (!wanted || relayTarget == null || relaying)
            return;
        relaying = true;
        try
        {
            if (withArgument)
                relayTarget.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
            else
                relayTarget.SendMessage(message, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            relaying = false;
        }
    }

    void OnWidgetHover(bool isOver)
    {
        Relay(relayHover, "OnWidgetHover", isOver, true);
    }

    void OnWidgetPress(bool pressed)
    {
        Relay(relayPress, "OnWidgetPress", pressed, true);
    }

    void OnWidgetClick()
    {
        Relay(relayClick, "OnWidgetClick", null, false);
    }

    void OnWidgetDoubleClick()
    {
        Relay(relayDoubleClick, "OnWidgetDoubleClick", null, false);
    }

    void OnWidgetSelect(bool selected)
    {
        Relay(relaySelect, "OnWidgetSelect", selected, true);
    }

    void OnWidgetDrag(Vector2 delta)
    {
        Relay(relayDrag, "OnWidgetDrag", delta, true);
    }

    void OnWidgetDrop(GameObject dropped)
    {
        Relay(relayDrop, "OnWidgetDrop", dropped, true);
    }

    void OnWidgetInput(string text)
    {
        Relay(relayInput, "OnWidgetInput", text, true);
    }

    void OnWidgetSubmit()
    {
        Relay(relaySubmit, UIKitLiterals.kSubmitMessage, null, false);
    }

    void OnWidgetScroll(float delta)
    {
        Relay(relayScroll, "OnWidgetScroll", delta, true);
    }
}
