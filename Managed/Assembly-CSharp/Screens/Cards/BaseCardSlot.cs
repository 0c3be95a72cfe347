using VeltoEngine;

// The base card of the enhancement screen: its picture, level and experience.
public class BaseCardSlot : MonoBehaviour
{
    public UITextWidget levelLabel;
    public UIValueSlider progressSlider;
    public UITextureWidget picture;
    [System.NonSerialized] public UserInfo.MyCard card;

    public UserInfo.MyCard Card
    {
        get { return card; }
        set { card = value; }
    }

    public void Set(UserInfo.MyCard value, CardList.CardInfo cardInfo)
    {
        card = value;
        UITextureWidget frame = GetComponent<UITextureWidget>();
        if (frame != null)
            frame.enabled = true;
        if (levelLabel != null)
            levelLabel.text = value.level.ToString();
        if (progressSlider != null)
            progressSlider.value = value.Progress;
        if (picture != null)
            picture.enabled = false;
        AssetDownloader.Instance.LoadWithDefaultsA(OnPictureLoaded, value.cardId,
                                                   cardInfo != null ? cardInfo.pictureVersion : 0, null);
    }

    public void OnPictureLoaded(GameAssetBundleLoader.Result result)
    {
        var texture = result.asset as Texture2D;
        if (texture == null || picture == null || card == null)
            return;
        picture.texture = texture;
        picture.enabled = true;
    }

    public void Clear()
    {
        UITextureWidget frame = GetComponent<UITextureWidget>();
        if (frame != null)
            frame.enabled = false;
        if (picture != null)
            picture.enabled = false;
        if (levelLabel != null)
            levelLabel.text = string.Empty;
        if (progressSlider != null)
            progressSlider.value = 0f;
        card = null;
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
