using VeltoEngine;

// One song of the record list: jacket, title and the player's best value.
public class SongRecordItem : MonoBehaviour
{
    public UITextWidget titleLabel;
    public UITextWidget valueLabel;
    public UITextureWidget picture;
    [SerializeField] int songId;

    public int SongId
    {
        get { return songId; }
        set { songId = value; }
    }
}
