using VeltoEngine;

// A button that closes the popup it sits in: the popup window on the root of its own object.
public class PopupCloseButton : MonoBehaviour
{
    void OnWidgetClick()
    {
        Close();
    }

    public void Close()
    {
        GameObject root = UIKitTools.GetTopmostObject(gameObject);
        PopupWindow popup = root.GetComponent<PopupWindow>();
        if (popup != null)
            popup.Close();
    }
}
