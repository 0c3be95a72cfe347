using VeltoEngine;

// Shows one object of several and hides the rest.
public class OneOfSwitcher : MonoBehaviour
{
    public Component[] items;
    public int defaultIndex;

    void Start()
    {
        if (items == null)
            return;
        HideAll();
        Show(defaultIndex);
    }

    public void Show(int index)
    {
        if (items == null || index < 0 || index >= items.Length)
            return;
        HideAll();
        if (items[index] != null)
            items[index].gameObject.SetActive(true);
    }

    public void HideAll()
    {
        if (items == null)
            return;
        foreach (Component item in items)
        {
            if (item != null)
                item.gameObject.SetActive(false);
        }
    }
}
