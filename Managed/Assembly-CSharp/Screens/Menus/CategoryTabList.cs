using VeltoEngine;

// Makes the entries of a row of categories from a prefab, on its grid.
public class CategoryTabList : MonoBehaviour
{
    public GameObject tabPrefab;
    public UIMomentumScroller scrollTarget;

    public GameObject AddTab(string value, string text, GameObject target)
    {
        UIGridLayout grid = GetComponent<UIGridLayout>();
        Transform parent = grid != null ? grid.transform : transform;
        var tab = (GameObject)Instantiate(tabPrefab);
        tab.transform.parent = parent;
        tab.transform.localPosition = Vector3.zero;
        tab.transform.localScale = Vector3.one;
        tab.SetActive(true);
        CategoryTab entry = tab.GetComponent<CategoryTab>();
        if (entry != null)
            entry.Setup(value, text, target);
        UIScrollRelay relay = tab.GetComponent<UIScrollRelay>();
        if (relay != null)
            relay.targetScroller = scrollTarget;
        if (grid != null)
            grid.Reposition();
        return tab;
    }

    public void Clear()
    {
        GameUtil.DestroyDescendants(gameObject);
    }
}
