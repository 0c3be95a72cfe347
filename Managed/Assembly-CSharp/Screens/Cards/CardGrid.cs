using System.Collections.Generic;
using VeltoEngine;

// The owned cards as a grid of items cloned from a prefab. Marks are kept by card uid, so a rebuilt grid shows the
// chosen cards marked again.
public class CardGrid : MonoBehaviour
{
    public GameObject itemPrefab;
    public GameObject clickTarget;
    readonly Dictionary<int, CardItem> itemsById = new Dictionary<int, CardItem>();
    readonly List<int> markedIds = new List<int>();

    Transform GridTransform
    {
        get
        {
            UIGridLayout grid = GetComponent<UIGridLayout>();
            return grid != null ? grid.transform : transform;
        }
    }

    public GameObject AddCard(UserInfo.MyCard card)
    {
        var item = (GameObject)Instantiate(itemPrefab);
        item.transform.parent = GridTransform;
        item.transform.localPosition = Vector3.zero;
        item.SetActive(true);
        UIMessageTrigger tap = item.GetComponent<UIMessageTrigger>();
        if (tap != null)
            tap.messageTarget = UIKitTools.GetTopmostObject(gameObject);
        CardItem cell = item.GetComponent<CardItem>();
        if (cell != null)
            cell.SetCard(card);
        item.transform.localScale = Vector3.one;
        if (card == null)
        {
            Collider box = item.GetComponent<Collider>();
            if (box != null)
                box.enabled = false;
        }
        Reposition();
        if (card != null && cell != null)
        {
            itemsById[card.uid] = cell;
            foreach (int id in markedIds)
                SetMarked(id, true);
        }
        return item;
    }

    void Reposition()
    {
        UIGridLayout grid = GetComponent<UIGridLayout>();
        if (grid != null)
            grid.Reposition();
    }

    public void Clear()
    {
        GameUtil.DestroyDescendants(GridTransform.gameObject);
        itemsById.Clear();
    }

    public void Mark(int id)
    {
        SetMarked(id, true);
        markedIds.Add(id);
    }

    public void ClearMarks()
    {
        foreach (int id in markedIds)
            SetMarked(id, false);
        markedIds.Clear();
    }

    public bool IsMarked(int id)
    {
        CardItem item;
        return itemsById.TryGetValue(id, out item) && item.selectionMark != null &&
               item.selectionMark.gameObject.activeSelf;
    }

    void SetMarked(int id, bool on)
    {
        CardItem item;
        if (itemsById.TryGetValue(id, out item) && item != null)
            item.SetMarked(on);
    }
}
