using VeltoEngine;

// Makes the section rows of the album: a title and a grid of icons each, cloned from a prefab onto its grid.
public class TextListBuilder : MonoBehaviour
{
    public GameObject rowPrefab;
    public GameObject clickTarget;

    public CardGridBuilder AddRow(string text)
    {
        var row = (GameObject)Instantiate(rowPrefab);
        row.SetActive(true);
        UITextWidget title = row.GetComponentInChildren<UITextWidget>();
        if (title != null)
            title.text = text;
        UIMessageTrigger tap = row.GetComponent<UIMessageTrigger>();
        if (tap != null)
            tap.messageTarget = clickTarget;
        row.transform.parent = transform;
        row.transform.localScale = Vector3.one;
        UIGridLayout grid = GetComponent<UIGridLayout>();
        if (grid != null)
            grid.Reposition();
        return row.GetComponent<CardGridBuilder>();
    }

    public void Clear()
    {
        GameUtil.DestroyDescendants(gameObject);
    }
}
