using VeltoEngine;

// One entry of a row of categories: selected, it lights up and tells its target, with itself as the argument.
public class CategoryTab : MonoBehaviour
{
    public const string SelectedMessage = "OnCategorySelected";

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

    public void Setup(string tabValue, string text, GameObject tabTarget)
    {
        if (label != null)
            label.text = text;
        value = tabValue;
        target = tabTarget;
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

    public void Deselect()
    {
        if (highlight != null)
            highlight.gameObject.SetActive(false);
        if (label != null)
            label.color = normalColour;
    }
}
