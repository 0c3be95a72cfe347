using VeltoEngine;

// Sends a named message, with its own object as the argument, to a target (and perhaps its descendants) on a widget
// event.
public class UIMessageTrigger : MonoBehaviour
{
    public enum Event
    {
        Click = 0,
        HoverOn = 1,
        HoverOff = 2,
        PressOn = 3,
        PressOff = 4,
        DoubleClick = 5,
    }

    public GameObject messageTarget;
    public string messageName;
    public Event trigger = Event.Click;
    public bool includeChildren;

    bool initialised;
    bool highlighted;

    protected virtual void Start()
    {
        initialised = true;
    }

    protected virtual void OnEnable()
    {
        if (initialised && highlighted)
            OnWidgetHover(UICamera.IsListed(gameObject));
    }

    protected virtual void OnWidgetHover(bool isOver)
    {
        if (!enabled)
            return;
        if ((trigger == Event.HoverOn && isOver) || (trigger == Event.HoverOff && !isOver))
            Send();
        highlighted = isOver;
    }

    protected virtual void OnWidgetPress(bool pressed)
    {
        if (enabled && ((trigger == Event.PressOn && pressed) || (trigger == Event.PressOff && !pressed)))
            Send();
    }

    protected virtual void OnWidgetClick()
    {
        if (enabled && trigger == Event.Click)
            Send();
    }

    protected virtual void OnWidgetDoubleClick()
    {
        if (enabled && trigger == Event.DoubleClick)
            Send();
    }

    // With `includeChildren`, every object of the target's active hierarchy, in hierarchy order; a receiver may
    // destroy objects still to come, which are then skipped.
    void Send()
    {
        if (string.IsNullOrEmpty(messageName))
            return;
        if (messageTarget == null)
            messageTarget = gameObject;
        if (!includeChildren)
        {
            messageTarget.SendMessage(messageName, gameObject, SendMessageOptions.DontRequireReceiver);
            return;
        }
        foreach (Transform t in messageTarget.GetComponentsInChildren<Transform>())
        {
            if (t != null)
                t.gameObject.SendMessage(messageName, gameObject, SendMessageOptions.DontRequireReceiver);
        }
    }
}

// Plays a sound on a widget event.
public class UISoundTrigger : MonoBehaviour
{
    public enum Event
    {
        Click = 0,
        HoverOn = 1,
        HoverOff = 2,
        PressOn = 3,
        PressOff = 4,
    }

    public AudioClip soundClip;
    public Event trigger = Event.Click;
    public float soundVolume = 1f;
    public float soundPitch = 1f;

    void Play()
    {
        UIKitTools.PlaySound(soundClip, soundVolume, soundPitch);
    }

    protected virtual void OnWidgetHover(bool isOver)
    {
        if (enabled && ((trigger == Event.HoverOn && isOver) || (trigger == Event.HoverOff && !isOver)))
            Play();
    }

    protected virtual void OnWidgetPress(bool pressed)
    {
        if (enabled && ((trigger == Event.PressOn && pressed) || (trigger == Event.PressOff && !pressed)))
            Play();
    }

    protected virtual void OnWidgetClick()
    {
        if (enabled && trigger == Event.Click)
            Play();
    }
}

// Shows or hides an object on a click.
public class UIClickSetsActive : MonoBehaviour
{
    public GameObject activationTarget;
    public bool activationState = true;

    protected virtual void OnWidgetClick()
    {
        if (enabled && activationTarget != null)
            UIKitTools.SetActive(activationTarget, activationState);
    }
}

// Makes a key act like a press and a click on its object, unless a text field has the keyboard.
public class UIKeyPressRelay : MonoBehaviour
{
    public KeyCode relayKey = KeyCode.None;

    protected virtual void Update()
    {
        if (UICamera.textInputFocused || relayKey == KeyCode.None)
            return;
        if (Input.GetKeyDown(relayKey))
            SendMessage("OnWidgetPress", true, SendMessageOptions.DontRequireReceiver);
        if (Input.GetKeyUp(relayKey))
        {
            SendMessage("OnWidgetPress", false, SendMessageOptions.DontRequireReceiver);
            SendMessage("OnWidgetClick", SendMessageOptions.DontRequireReceiver);
        }
    }
}

// Moves the keyboard selection from its object to the linked neighbours with the arrow keys and Tab (Shift+Tab goes
// the other way round).
public class UIKeyNavigator : MonoBehaviour
{
    public Component clickSelects;
    public Component upNeighbour;
    public Component downNeighbour;
    public Component leftNeighbour;
    public Component rightNeighbour;
    public bool startsSelected;

    protected virtual void Start()
    {
        if (startsSelected && UICamera.selectedObject == null)
            UICamera.selectedObject = gameObject;
    }

    static Component FirstSet(Component a, Component b, Component c, Component d)
    {
        if (a != null)
            return a;
        if (b != null)
            return b;
        return c != null ? c : d;
    }

    protected virtual void OnWidgetKey(KeyCode key)
    {
        if (!enabled || !UIKitTools.GetActive(gameObject))
            return;
        Component next;
        switch (key)
        {
        case KeyCode.UpArrow:
            next = upNeighbour;
            break;
        case KeyCode.DownArrow:
            next = downNeighbour;
            break;
        case KeyCode.RightArrow:
            next = rightNeighbour;
            break;
        case KeyCode.LeftArrow:
            next = leftNeighbour;
            break;
        case KeyCode.Tab:
            next = Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift)
                       ? FirstSet(leftNeighbour, upNeighbour, downNeighbour, rightNeighbour)
                       : FirstSet(rightNeighbour, downNeighbour, upNeighbour, leftNeighbour);
            break;
        default:
            return;
        }
        if (next != null)
            UICamera.selectedObject = next.gameObject;
    }

    protected virtual void OnWidgetClick()
    {
        if (enabled && clickSelects != null)
            UICamera.selectedObject = clickSelects.gameObject;
    }
}

// Lets the choice menu on its object switch the game's language between the language table's files.
public class UILanguageChooser : MonoBehaviour
{
    public UIChoiceMenu choiceMenu;

    protected virtual void Start()
    {
        choiceMenu = GetComponent<UIChoiceMenu>();
        if (choiceMenu == null)
            return;
        FillMenu();
        choiceMenu.notifyTarget = gameObject;
        choiceMenu.notifyMessage = "OnLanguageChosen";
    }

    void FillMenu()
    {
        LanguageTable table = LanguageTable.instance;
        if (table == null || table.languageAssets == null || table.languageAssets.Length == 0)
            return;
        choiceMenu.choices.Clear();
        foreach (TextAsset asset in table.languageAssets)
        {
            if (asset != null)
                choiceMenu.choices.Add(asset.name);
        }
        choiceMenu.choice = table.currentLanguage;
    }

    public void OnLanguageChosen(string language)
    {
        if (LanguageTable.instance != null)
            LanguageTable.instance.currentLanguage = language;
    }
}
