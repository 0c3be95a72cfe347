using VeltoEngine;

// One tab of a row of categories: a label and a highlight. Selecting it tells its target, with the tab's object as
// argument; `value` is the category's key.
public class CategoryTab : MonoBehaviour
{
    public const string SelectedMessage = "OnSortChosen";

    public UIWidget highlight;
    public UITextWidget label;
    public GameObject target;
    public string value;
    public Color selectedColour = Color.white;
    public Color normalColour = Color.gray;

    void Start()
    {
        Deselect();
    }

    public void Setup(string categoryValue, string text, GameObject notified)
    {
        if (label != null)
            label.text = text;
        value = categoryValue;
        target = notified;
    }

    public void Select()
    {
        if (highlight != null)
            highlight.gameObject.SetActive(true);
        if (label != null)
            label.color = selectedColour;
        if (target != null)
            target.SendMessage(SelectedMessage, gameObject, SendMessageOptions.DontRequireReceiver);
    }

    // The button's click.
    public void OnWidgetClick()
    {
        Select();
    }

    public void Deselect()
    {
        if (highlight != null)
            highlight.gameObject.SetActive(false);
        if (label != null)
            label.color = normalColour;
    }
}
