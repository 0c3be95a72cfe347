using System;
using System.Collections.Generic;
using VeltoEngine;

public delegate void UIChoiceChanged(string choice);

// A drop-down choice on a clickable widget: a click opens a menu of the choice texts beside the owner, hovering or
// the arrow keys move the highlight, pressing an item chooses it. The menu closes when the owner loses the selection
// (a press anywhere else, an item's included) or on Escape. Each change of the choice shows in the caption label and
// is reported through `onChoiceChanged` and the notify message. Building and animating the menu is in
// UIChoiceMenuOpen.cs. Main thread only.
public partial class UIChoiceMenu : MonoBehaviour
{
    public enum Placement
    {
        Automatic = 0,
        OpensUp = 1,
        OpensDown = 2,
    }

    const float kAnimationSeconds = 0.15f;
    const float kHighlightSeconds = 0.1f;

    // The menu whose change is being reported; null at all other times.
    public static UIChoiceMenu current;

    public UIImageAtlas menuAtlas;
    public UIBitmapFont itemFont;
    public UITextWidget captionLabel;
    public string backgroundSpriteName;
    public string highlightSpriteName;
    public List<string> choices = new List<string>();
    public GameObject notifyTarget;
    public string notifyMessage = UIKitLiterals.kChoiceChangedMessage;
    [NonSerialized] public UIChoiceChanged onChoiceChanged;
    [SerializeField] string choiceText;
    public Placement placement = Placement.Automatic;
    public Vector2 itemPadding = new Vector2(4f, 4f);
    public float labelScale = 1f;
    public Color labelColor = Color.white;
    public Color backgroundTint = Color.white;
    public Color highlightTint = new Color(0.59607846f, 1f, 0.2f, 1f);
    public bool animated = true;
    public bool localized;

    UIPanelClip ownerPanel;
    GameObject menuObject;
    UISpriteWidget background;
    UISpriteWidget highlight;
    UITextWidget highlightedLabel;
    readonly List<UITextWidget> itemLabels = new List<UITextWidget>();
    float backgroundInset;

    public bool isOpen
    {
        get { return menuObject != null; }
    }

    public string choice
    {
        get { return choiceText; }
        set { ChangeChoice(value); }
    }

    // The menu takes the keys from the owner's key navigator while it is open.
    public bool handlesKeys
    {
        get
        {
            UIKeyNavigator navigator = GetComponent<UIKeyNavigator>();
            return navigator == null || !navigator.enabled;
        }
        set
        {
            UIKeyNavigator navigator = GetComponent<UIKeyNavigator>();
            if (navigator != null)
                navigator.enabled = !value;
        }
    }

    void ChangeChoice(string value)
    {
        if (string.Equals(value, choiceText, StringComparison.Ordinal))
            return;
        choiceText = value;
        if (value == null)
            return;
        if (captionLabel != null)
            captionLabel.text = localized ? LanguageTable.Localize(value) : value;
        UIChoiceMenu previous = current;
        current = this;
        try
        {
            if (onChoiceChanged != null)
                onChoiceChanged(choiceText);
            if (notifyTarget != null && !string.IsNullOrEmpty(notifyMessage) && Application.isPlaying)
                notifyTarget.SendMessage(notifyMessage, choiceText, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            current = previous;
        }
    }

    protected virtual void Start()
    {
        if (string.IsNullOrEmpty(choiceText))
        {
            if (choices.Count > 0)
                choice = choices[0];
            return;
        }
        string stored = choiceText;
        choiceText = null;
        choice = stored;
    }

    protected virtual void OnWidgetClick()
    {
        if (enabled)
            Open();
    }

    protected virtual void OnWidgetSelect(bool selected)
    {
        if (!selected)
            Close(false);
    }

    protected virtual void OnLanguageChanged(LanguageTable table)
    {
        if (localized && captionLabel != null && table != null && choiceText != null)
            captionLabel.text = table.Get(choiceText);
    }

    protected virtual void OnWidgetKey(KeyCode key)
    {
        if (!enabled || !UIKitTools.GetActive(gameObject) || !handlesKeys)
            return;
        int k = highlightedLabel != null ? itemLabels.IndexOf(highlightedLabel) : -1;
        switch (key)
        {
        case KeyCode.UpArrow:
            if (k > 0)
                ChooseItem(itemLabels[k - 1], false);
            break;
        case KeyCode.DownArrow:
            if (k + 1 < itemLabels.Count)
                ChooseItem(itemLabels[k + 1], false);
            break;
        case KeyCode.Escape:
            Close(false);
            break;
        }
    }

    public void HighlightItem(UITextWidget label, bool instant)
    {
        if (highlight == null || label == null)
            return;
        UIPositionTween sliding = label.GetComponent<UIPositionTween>();
        if (sliding != null && sliding.enabled)
            return;
        highlightedLabel = label;
        UIAtlasSprite record = highlight.ResolveSprite();
        if (record == null)
            return;
        float p = highlight.atlas != null ? highlight.atlas.pixelScale : 1f;
        var offset = new Vector3(-(record.inner.x - record.outer.x) * p, (record.inner.y - record.outer.y) * p, 1f);
        Vector3 target = label.cachedTransform.localPosition + offset;
        if (instant || !animated)
        {
            highlight.cachedTransform.localPosition = target;
            return;
        }
        UIPositionTween.Begin(highlight.gameObject, kHighlightSeconds, target).easing = UITweenEasing.SineOut;
    }

    public void ChooseItem(UITextWidget label, bool instant)
    {
        if (label == null)
            return;
        HighlightItem(label, instant);
        UIEventRelay relay = label.GetComponent<UIEventRelay>();
        choice = relay != null ? relay.payload as string : null;
        foreach (UISoundTrigger sound in GetComponents<UISoundTrigger>())
        {
            if (sound != null && sound.trigger == UISoundTrigger.Event.Click)
                UIKitTools.PlaySound(sound.soundClip, sound.soundVolume, 1f);
        }
    }

    // An object without a label (a stray relay) is no item.
    public void ItemHovered(GameObject item, bool over)
    {
        if (over && item != null)
            HighlightItem(item.GetComponent<UITextWidget>(), false);
    }

    public void ItemPressed(GameObject item, bool pressed)
    {
        if (pressed && item != null)
            ChooseItem(item.GetComponent<UITextWidget>(), true);
    }

    // Acts only on a selection loss (or another close request) while the menu is open.
    public void Close(bool selected)
    {
        if (selected || menuObject == null)
            return;
        itemLabels.Clear();
        handlesKeys = false;
        if (animated)
        {
            foreach (UIWidget widget in menuObject.GetComponentsInChildren<UIWidget>())
            {
                Color faded = widget.color;
                faded.a = 0f;
                UIColorTween.Begin(widget.gameObject, kAnimationSeconds, faded).easing = UITweenEasing.SineOut;
            }
            foreach (Collider box in menuObject.GetComponentsInChildren<Collider>())
                box.enabled = false;
            // On real time, like the fade: a paused game would otherwise keep every closed menu.
            UpdateManager.DestroyLater(menuObject, kAnimationSeconds);
        }
        else
        {
            UIKitTools.Destroy(menuObject);
        }
        background = null;
        highlight = null;
        highlightedLabel = null;
        menuObject = null;
    }
}
