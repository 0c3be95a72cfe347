using VeltoEngine;

// One cell of a card grid: an owned card, or nothing for an empty slot of the card box. It shows a badge for a card
// received during this run and a mark while the card is chosen.
public class CardItem : MonoBehaviour
{
    public UIWidget newBadge;
    public UIWidget selectionMark;
    [System.NonSerialized] public UserInfo.MyCard card;

    public UserInfo.MyCard Card
    {
        get { return card; }
        set { card = value; }
    }

    public void SetCard(UserInfo.MyCard value)
    {
        card = value;
        if (newBadge != null)
            newBadge.gameObject.SetActive(value != null && NewCardRegistry.Instance.Contains(value.uid));
        SetMarked(false);
    }

    public void SetMarked(bool on)
    {
        if (selectionMark != null)
            selectionMark.gameObject.SetActive(on);
    }
}
