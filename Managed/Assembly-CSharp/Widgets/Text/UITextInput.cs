using System;
using System.Text;
using VeltoEngine;

// Makes a label editable: while selected it shows the text being edited with a caret, takes text from the device's
// on-screen keyboard (or typed characters elsewhere), filters every character through the validator, limits the
// length and, on submit, hands the text to its callback and its receiver.
public class UITextInput : MonoBehaviour
{
    public delegate char Validator(string currentText, char nextChar);
    public delegate void OnSubmit(string inputString);

    const int kHandheldPlatform = 8;
    const int kAndroidPlatform = 11;
    const int kBackspace = 8;
    const int kLineFeed = 10;
    const int kCarriageReturn = 13;

    public static UITextInput current;

    [SerializeField] UITextWidget inputLabel;
    public string caretText = UIKitLiterals.kCaretText;
    [NonSerialized] public Validator validator;
    [SerializeField] GameObject inputEventReceiver;
    public string submitMessage = UIKitLiterals.kSubmitMessage;
    [NonSerialized] public OnSubmit onSubmit;
    [SerializeField] int inputMaxChars;
    [SerializeField] TouchScreenKeyboardType inputKeyboardType = TouchScreenKeyboardType.Default;
    [SerializeField] bool inputIsPassword;
    [SerializeField] bool inputAutoCorrect;
    [SerializeField] bool inputUseLabelTextAtStart;
    [SerializeField] Color inputActiveColor = Color.white;

    [NonSerialized] string inputText = "";
    [NonSerialized] string inputDefaultText = "";
    [NonSerialized] TouchScreenKeyboard keyboard;
    [NonSerialized] Color defaultColor = Color.white;
    [NonSerialized] UIWidget.PivotPoint initialPivot = UIWidget.PivotPoint.PinLeft;
    [NonSerialized] float initialX;
    [NonSerialized] bool needsSetUp = true;
    // The event camera's selection is this field's while this is set; the field hears of it through its select
    // message.
    [NonSerialized] bool isSelected;

    // Set-up runs on first use, of these as of every operation.
    public UITextWidget label
    {
        get
        {
            if (needsSetUp)
                Init();
            return inputLabel;
        }
        set { inputLabel = value; }
    }

    public GameObject eventReceiver
    {
        get { return inputEventReceiver; }
        set { inputEventReceiver = value; }
    }

    public int maxChars
    {
        get { return inputMaxChars; }
        set { inputMaxChars = value; }
    }

    public TouchScreenKeyboardType keyboardType
    {
        get { return inputKeyboardType; }
        set { inputKeyboardType = value; }
    }

    public bool autoCorrect
    {
        get { return inputAutoCorrect; }
        set { inputAutoCorrect = value; }
    }

    public bool isPassword
    {
        get { return inputIsPassword; }
        set { inputIsPassword = value; }
    }

    public bool useLabelTextAtStart
    {
        get { return inputUseLabelTextAtStart; }
        set { inputUseLabelTextAtStart = value; }
    }

    public Color activeColor
    {
        get { return inputActiveColor; }
        set { inputActiveColor = value; }
    }

    public TouchScreenKeyboard openKeyboard
    {
        get { return keyboard; }
    }

    public virtual string text
    {
        get
        {
            if (needsSetUp)
                Init();
            return inputText;
        }
        set
        {
            if (needsSetUp)
                Init();
            inputText = value ?? "";
            if (keyboard != null)
                keyboard.text = inputText;
            if (inputLabel == null)
                return;
            string shown = inputText.Length == 0 ? inputDefaultText : inputText;
            inputLabel.supportEncoding = false;
            inputLabel.text = isSelected ? shown + caretText : shown;
            inputLabel.showLastPasswordChar = isSelected;
            inputLabel.color = isSelected || shown != inputDefaultText ? inputActiveColor : defaultColor;
        }
    }

    // The event camera's selection; the field hears of a change through its select message.
    public bool selected
    {
        get { return UICamera.selectedObject == gameObject; }
        set
        {
            if (value)
                UICamera.selectedObject = gameObject;
            else if (UICamera.selectedObject == gameObject)
                UICamera.selectedObject = null;
        }
    }

    public string defaultText
    {
        get
        {
            if (needsSetUp)
                Init();
            return inputDefaultText;
        }
        set
        {
            if (needsSetUp)
                Init();
            if (inputLabel != null && inputLabel.text == inputDefaultText)
                inputLabel.text = value;
            inputDefaultText = value ?? "";
        }
    }

    static bool onHandheld
    {
        get
        {
            int platform = (int)Application.platform;
            return platform == kHandheldPlatform || platform == kAndroidPlatform;
        }
    }

    protected void Init()
    {
        if (!needsSetUp)
            return;
        needsSetUp = false;
        if (inputLabel == null)
            inputLabel = GetComponentInChildren<UITextWidget>();
        if (inputLabel == null)
        {
            enabled = false;
            return;
        }
        if (inputUseLabelTextAtStart)
            inputText = inputLabel.text;
        inputDefaultText = inputLabel.text;
        defaultColor = inputLabel.color;
        inputLabel.supportEncoding = false;
        // The default text is never masked: it says what to type.
        inputLabel.password = inputIsPassword && inputText.Length > 0;
        initialPivot = inputLabel.pivot;
        initialX = inputLabel.cachedTransform.localPosition.x;
    }

    // A field enabled while highlighted behaves as selected.
    void OnEnable()
    {
        if (UICamera.IsListed(gameObject))
            OnWidgetSelect(true);
    }

    // A field switched off while selected closes its keyboard and shows its text as when deselected.
    void OnDisable()
    {
        if (keyboard != null)
        {
            keyboard.active = false;
            keyboard = null;
        }
        if (isSelected || UICamera.IsListed(gameObject))
        {
            ShowDeselected();
            isSelected = false;
        }
    }

    void OnWidgetSelect(bool isSelectedNow)
    {
        if (needsSetUp)
            Init();
        if (inputLabel == null || !enabled || !gameObject.activeInHierarchy)
            return;
        isSelected = isSelectedNow;
        if (isSelectedNow)
        {
            inputText = !inputUseLabelTextAtStart && inputLabel.text == inputDefaultText ? "" : inputLabel.text;
            inputLabel.color = inputActiveColor;
            if (inputIsPassword)
                inputLabel.password = true;
            if (onHandheld)
            {
                keyboard = inputIsPassword
                               ? TouchScreenKeyboard.Open(inputText, TouchScreenKeyboardType.Default, false, false,
                                                          true)
                               : TouchScreenKeyboard.Open(inputText, inputKeyboardType, inputAutoCorrect);
            }
            else
            {
                Input.imeCompositionMode = IMECompositionMode.On;
                PlaceCompositionCursor();
            }
            UpdateLabel();
            return;
        }
        ShowDeselected();
    }

    // At the label's top line, as the camera of the event seeing it shows it.
    void PlaceCompositionCursor()
    {
        Camera camera = UICamera.activeCamera;
        if (camera == null)
            return;
        Vector2 corner = inputLabel.pivotShift;
        corner.y += inputLabel.unitSize.y;
        Vector3 world = inputLabel.cachedTransform.TransformPoint(corner.x, corner.y, 0f);
        Input.compositionCursorPos = camera.WorldToScreenPoint(world);
    }

    void ShowDeselected()
    {
        if (keyboard != null)
        {
            keyboard.active = false;
            keyboard = null;
        }
        if (inputLabel == null)
            return;
        if (string.IsNullOrEmpty(inputText))
        {
            inputLabel.text = inputDefaultText;
            inputLabel.color = defaultColor;
            if (inputIsPassword)
                inputLabel.password = false;
        }
        else
        {
            inputLabel.text = inputText;
        }
        inputLabel.showLastPasswordChar = false;
        Input.imeCompositionMode = IMECompositionMode.Off;
        RestoreLabel();
    }

    void Update()
    {
        if (keyboard != null)
            PollKeyboard();
    }

    void PollKeyboard()
    {
        string typed = keyboard.text;
        if (inputText != typed)
        {
            var kept = new StringBuilder();
            for (int i = 0; i < typed.Length; ++i)
            {
                char ch = typed[i];
                if (validator != null)
                    ch = validator(kept.ToString(), ch);
                if (ch != 0)
                    kept.Append(ch);
            }
            if (inputMaxChars > 0 && kept.Length > inputMaxChars)
                kept.Length = inputMaxChars;
            inputText = kept.ToString();
            UpdateLabel();
            if (inputText != typed)
                keyboard.text = inputText;
            SendMessage(UIKitLiterals.kInputChangedMessage, this, SendMessageOptions.DontRequireReceiver);
        }
        if (keyboard != null && keyboard.done)
        {
            keyboard = null;
            Submit();
        }
    }

    void OnWidgetInput(string typed)
    {
        if (needsSetUp)
            Init();
        if (!isSelected || !enabled || !gameObject.activeInHierarchy || onHandheld)
            return;
        AppendTyped(typed);
    }

    // Typed characters: backspace removes one, Return submits (on a multi-line label, unless Control is held,
    // when it breaks the line), other control codes are ignored.
    public void AppendTyped(string typed)
    {
        if (needsSetUp)
            Init();
        if (typed == null)
            return;
        for (int i = 0; i < typed.Length; ++i)
        {
            char ch = typed[i];
            if (ch == kBackspace)
            {
                if (inputText.Length > 0)
                {
                    inputText = inputText.Substring(0, inputText.Length - 1);
                    SendMessage(UIKitLiterals.kInputChangedMessage, this, SendMessageOptions.DontRequireReceiver);
                }
            }
            else if (ch == kCarriageReturn || ch == kLineFeed)
            {
                bool control = Input.GetKey(KeyCode.LeftControl) || Input.GetKey(KeyCode.RightControl);
                if (ReturnConfirms() && inputLabel != null && (!inputLabel.multiLine || !control))
                {
                    Submit();
                    return;
                }
                if (validator != null)
                    ch = validator(inputText, ch);
                if (ch != 0)
                {
                    if (inputLabel != null && inputLabel.multiLine)
                        inputText += UIKitLiterals.kLineBreakText;
                    SendMessage(UIKitLiterals.kInputChangedMessage, this, SendMessageOptions.DontRequireReceiver);
                }
            }
            else if (ch >= ' ')
            {
                if (validator != null)
                    ch = validator(inputText, ch);
                if (ch != 0)
                {
                    inputText += ch;
                    SendMessage(UIKitLiterals.kInputChangedMessage, this, SendMessageOptions.DontRequireReceiver);
                }
            }
        }
        UpdateLabel();
    }

    // Whether Return is a confirm key of the event camera that delivers the text (else of the input owner); without
    // any event camera it is.
    static bool ReturnConfirms()
    {
        UICamera events = UICamera.activeEventCamera != null ? UICamera.activeEventCamera : UICamera.inputOwner;
        return events == null || events.confirmKeyA == KeyCode.Return || events.confirmKeyB == KeyCode.Return;
    }

    void Submit()
    {
        current = this;
        if (onSubmit != null)
            onSubmit(inputText);
        GameObject receiver = inputEventReceiver != null ? inputEventReceiver : gameObject;
        receiver.SendMessage(submitMessage, inputText, SendMessageOptions.DontRequireReceiver);
        current = null;
        selected = false;
    }

    protected void UpdateLabel()
    {
        if (needsSetUp)
            Init();
        if (inputMaxChars > 0 && inputText.Length > inputMaxChars)
            inputText = inputText.Substring(0, inputMaxChars);
        if (inputLabel == null || inputLabel.font == null)
            return;
        string composition = isSelected ? Input.compositionString ?? "" : "";
        string shown;
        if (inputIsPassword && isSelected)
        {
            var masked = new StringBuilder();
            for (int i = 0; i < inputText.Length; ++i)
                masked.Append(UIKitLiterals.kPasswordMask);
            shown = masked + composition + caretText;
        }
        else
        {
            shown = isSelected ? inputText + composition + caretText : inputText;
        }
        inputLabel.supportEncoding = false;
        if (!inputLabel.shrinkToFit)
        {
            float scale = inputLabel.cachedTransform.localScale.x;
            float width = scale != 0f ? inputLabel.maxLineWidth / scale : 0f;
            if (!inputLabel.multiLine)
            {
                string fit = inputLabel.FontFor(shown).FitLineEnd(shown, width, false, UISymbolStyle.None);
                if (fit != shown)
                {
                    // The pivot first: its setter keeps the label in place, and the end of the text then goes
                    // to the right edge of the line.
                    shown = fit;
                    if (initialPivot == UIWidget.PivotPoint.PinLeft)
                        inputLabel.pivot = UIWidget.PivotPoint.PinRight;
                    else if (initialPivot == UIWidget.PivotPoint.PinTopLeft)
                        inputLabel.pivot = UIWidget.PivotPoint.PinTopRight;
                    else if (initialPivot == UIWidget.PivotPoint.PinBottomLeft)
                        inputLabel.pivot = UIWidget.PivotPoint.PinBottomRight;
                    Vector3 position = inputLabel.cachedTransform.localPosition;
                    position.x = initialX + inputLabel.maxLineWidth;
                    inputLabel.cachedTransform.localPosition = position;
                }
                else
                {
                    RestoreLabel();
                }
            }
            else
            {
                shown = inputLabel.FontFor(shown).WrapText(shown, width, 0, false, UISymbolStyle.None);
            }
        }
        inputLabel.text = shown;
        inputLabel.showLastPasswordChar = isSelected;
    }

    protected void RestoreLabel()
    {
        if (inputLabel == null)
            return;
        inputLabel.pivot = initialPivot;
        Vector3 position = inputLabel.cachedTransform.localPosition;
        position.x = initialX;
        inputLabel.cachedTransform.localPosition = position;
    }
}
