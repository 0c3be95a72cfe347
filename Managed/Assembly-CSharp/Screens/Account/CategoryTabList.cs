using VeltoEngine;

// A grid of category tabs made from one prefab, scrolling with `scrollTarget`.
public class CategoryTabList : MonoBehaviour
{
    public GameObject tabPrefab;
    public UIMomentumScroller scrollTarget;

    public GameObject AddTab(string value, string text, GameObject target)
    {
        var tab = (GameObject)Instantiate(tabPrefab);
        tab.transform.parent = transform;
        var category = tab.GetComponent<CategoryTab>();
        if (category != null)
            category.Setup(value, text, target);
        tab.transform.localScale = Vector3.one;
        var relay = tab.GetComponent<UIScrollRelay>();
        if (relay != null)
            relay.targetScroller = scrollTarget;
        var grid = GetComponent<UIGridLayout>();
        if (grid != null)
            grid.Reposition();
        return tab;
    }

    public void Clear()
    {
        GameUtil.DestroyDescendants(gameObject);
    }
}
