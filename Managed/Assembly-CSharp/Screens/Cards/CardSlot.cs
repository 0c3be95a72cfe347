using VeltoEngine;

// One material place of the enhancement screen: a card and its picture, hidden while empty.
public class CardSlot : MonoBehaviour
{
    [System.NonSerialized] public UITextureWidget picture;
    [System.NonSerialized] public UserInfo.MyCard card;

    public UserInfo.MyCard Card
    {
        get { return card; }
        set { card = value; }
    }

    void Awake()
    {
        picture = GetComponent<UITextureWidget>();
    }

    public void Set(UserInfo.MyCard value, Texture texture)
    {
        card = value;
        gameObject.SetActive(true);
        if (picture != null)
            picture.texture = texture;
    }

    public void Clear()
    {
        card = null;
        gameObject.SetActive(false);
    }

    public bool IsEmpty()
    {
        return card == null;
    }

    public bool Holds(int uid)
    {
        return card != null && card.uid == uid;
    }

    public Texture2D GetTexture()
    {
        return picture != null ? picture.texture as Texture2D : null;
    }
}
