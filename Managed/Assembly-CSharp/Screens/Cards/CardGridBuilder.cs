using VeltoEngine;

// On an album row: makes its card icons, cloned from a prefab onto the row's grid.
public class CardGridBuilder : MonoBehaviour
{
    public GameObject itemPrefab;

    public GameObject AddCard(int cardId)
    {
        UIGridLayout grid = GetComponentInChildren<UIGridLayout>();
        var icon = (GameObject)Instantiate(itemPrefab);
        icon.SetActive(true);
        icon.transform.parent = grid != null ? grid.transform : transform;
        // The icon's touches scroll the list: its relay needs the list's root.
        UIScrollRelay relay = icon.GetComponent<UIScrollRelay>();
        GameObject root = UIKitTools.GetTopmostObject(gameObject);
        if (relay != null && root != null)
            relay.targetScroller = root.GetComponentInChildren<UIMomentumScroller>();
        UIMessageTrigger tap = icon.GetComponent<UIMessageTrigger>();
        if (tap != null && tap.messageTarget == null)
            tap.messageTarget = root;
        ValueHolder holder = icon.GetComponent<ValueHolder>();
        if (holder != null)
            holder.Value = cardId;
        icon.transform.localScale = Vector3.one;
        icon.transform.localPosition = new Vector3(0f, 0f, -5f);
        if (grid != null)
            grid.Reposition();
        return icon;
    }
}
