using VeltoEngine;

// A panel over a screen that hides some objects while it is open. It closes on a tap when allowed, or when told to
// by force, and then destroys the object it was given to show.
public class PopupPanel : MonoBehaviour
{
    public GameObject[] hideWhileOpen;
    [System.NonSerialized] public GameObject destroyOnClose;
    public bool startHidden;
    public bool closeOnTap;
    public bool closable;

    public bool Closable
    {
        get { return closable; }
        set { closable = value; }
    }

    void Start()
    {
        if (transform.parent != null)
            gameObject.layer = transform.parent.gameObject.layer;
        if (startHidden)
            gameObject.SetActive(false);
    }

    void OnEnable()
    {
        SetHiddenActive(false);
    }

    void OnDisable()
    {
        SetHiddenActive(true);
    }

    void SetHiddenActive(bool active)
    {
        if (hideWhileOpen == null)
            return;
        foreach (GameObject each in hideWhileOpen)
        {
            if (each != null)
                each.SetActive(active);
        }
    }

    void OnWidgetClick()
    {
        if (closeOnTap)
            Close(false);
    }

    public void Open(bool canClose)
    {
        closable = canClose;
        gameObject.SetActive(true);
    }

    public void Close(bool force)
    {
        if (!closable && !force)
            return;
        gameObject.SetActive(false);
        if (destroyOnClose != null)
        {
            UIKitTools.Destroy(destroyOnClose);
            destroyOnClose = null;
        }
    }
}
