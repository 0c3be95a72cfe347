using VeltoEngine;

// Shows one of four sprites on a sprite widget by the button's state: idle, hovered, pressed, or disabled while its
// collider is off.
public class UISpriteStateButton : MonoBehaviour
{
    public UISpriteWidget stateSprite;
    public string idleSpriteName;
    public string hoverSpriteName;
    public string pressedSpriteName;
    public string disabledSpriteName;

    public bool interactive
    {
        get
        {
            Collider box = GetComponent<Collider>();
            return box != null && box.enabled;
        }
        set
        {
            Collider box = GetComponent<Collider>();
            if (box == null || box.enabled == value)
                return;
            box.enabled = value;
            RefreshSprite();
        }
    }

    protected virtual void Awake()
    {
        if (stateSprite == null)
            stateSprite = GetComponent<UISpriteWidget>();
    }

    protected virtual void OnEnable()
    {
        RefreshSprite();
    }

    void Show(string name)
    {
        stateSprite.spriteName = name;
        stateSprite.SnapToPixels();
    }

    protected virtual void OnWidgetHover(bool isOver)
    {
        if (interactive && stateSprite != null)
            Show(isOver ? hoverSpriteName : idleSpriteName);
    }

    protected virtual void OnWidgetPress(bool pressed)
    {
        if (!pressed)
            RefreshSprite();
        else if (stateSprite != null)
            Show(pressedSpriteName);
    }

    public void RefreshSprite()
    {
        if (stateSprite == null)
            return;
        if (!interactive)
            Show(disabledSpriteName);
        else
            Show(UICamera.IsListed(gameObject) ? hoverSpriteName : idleSpriteName);
    }
}
