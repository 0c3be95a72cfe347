using System.Collections.Generic;
using VeltoEngine;

// The server's notices, newest first as the server sends them: title, the start of the body, the date and the unread
// look. Tapping one opens its detail screen.
public class NoticeListScreen : ScreenController
{
    public UIGridLayout grid;
    public DragCamera dragPanel;
    [System.NonSerialized] public List<NoticeEntry> notices = new List<NoticeEntry>();

    void Start()
    {
        APIClient.Instance.Request17(OnNotices, false, true);
    }

    void OnNotices(MorikAPIResponse reply)
    {
        if (ReplyCheck.Failed(reply))
            return;
        var list = (Request17Reply)reply;
        notices = list.items == null ? new List<NoticeEntry>() : new List<NoticeEntry>(list.items);
        BuildList();
    }

    public void BuildList()
    {
        var prefab = Resources.Load(NoticeTexts.ItemPrefabPath) as GameObject;
        if (prefab == null || grid == null)
            return;
        foreach (NoticeEntry entry in notices)
        {
            if (entry != null)
                AddItem(prefab, entry);
        }
        grid.Reposition();
    }

    void AddItem(GameObject prefab, NoticeEntry entry)
    {
        GameObject clone = ListRows.Add(prefab, grid.transform, dragPanel, gameObject, NoticeTexts.ItemClickedMessage);
        NoticeListItem item = clone.GetComponent<NoticeListItem>();
        if (item != null)
        {
            item.SetUnread(entry.read == 0);
            item.Notice = entry;
        }
        UITextWidget title = GameUtil.FindInChildren<UITextWidget>(clone, NoticeTexts.TitleLabelName);
        if (title != null)
            title.text = GameUtil.FitOneLine(title, entry.title, NoticeTexts.Ellipsis);
        UITextWidget body = GameUtil.FindInChildren<UITextWidget>(clone, NoticeTexts.BodyLabelName);
        if (body != null)
            body.text = entry.body ?? string.Empty;
        UITextWidget date = GameUtil.FindInChildren<UITextWidget>(clone, NoticeTexts.DateLabelName);
        if (date != null)
            date.text = NoticeTexts.DateText(entry.year, entry.month, entry.day, System.DateTime.Now);
    }

    public void OnItemClicked(GameObject clicked)
    {
        NoticeListItem item = clicked == null ? null : UIKitTools.FindInParents<NoticeListItem>(clicked);
        if (item == null || item.Notice == null)
            return;
        SaveData.SetSelectedEntryId(item.Notice.noticeId);
        Application.LoadLevel(NoticeTexts.DetailSceneName);
    }
}
