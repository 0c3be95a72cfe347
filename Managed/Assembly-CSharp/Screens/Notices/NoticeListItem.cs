using VeltoEngine;

// One notice of the list; an unread one shows its button's second look.
public class NoticeListItem : MonoBehaviour
{
    public GameObject readLook;
    public GameObject unreadLook;
    [System.NonSerialized] NoticeEntry notice;
    [System.NonSerialized] bool unread;

    public NoticeEntry Notice
    {
        get { return notice; }
        set { notice = value; }
    }

    public bool Unread
    {
        get { return unread; }
    }

    public void SetUnread(bool flag)
    {
        unread = flag;
        if (readLook != null)
            readLook.SetActive(!flag);
        if (unreadLook != null)
            unreadLook.SetActive(flag);
    }
}
