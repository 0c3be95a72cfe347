using System.Collections.Generic;
using System.Text;
using VeltoEngine;

public enum UITextLogOrder
{
    // Lines from the scroll position downwards, oldest first.
    FromTop = 0,
    // Anchored at the newest line; the scroll position counts back from the end.
    FromBottom = 1,
}

// One added text and its wrapped lines (null until wrapped).
public class UITextLogParagraph
{
    public string text;
    public string[] lines;
}

// Turns a label into a scrolling log: each added text is wrapped once with the label's font, the most recent ones
// are kept, and the label shows the lines that fit its height from the scroll position, which the wheel moves while
// the log is selected.
public class UITextLog : MonoBehaviour
{
    const int kUnlimitedLines = 100000;
    const float kLinesPerScrollStep = 10f;

    public UITextWidget label;
    public char[] lineBreaks = { '\n' };
    [System.NonSerialized] public List<UITextLogParagraph> paragraphs = new List<UITextLogParagraph>();
    public UITextLogOrder order = UITextLogOrder.FromTop;
    // In label units; 0 or less at start: from the collider.
    public float maxWidth;
    public float maxHeight;
    public int maxEntries = 50;
    public bool scrollEnabled = true;
    public float scroll;
    [System.NonSerialized] public bool selected;
    [System.NonSerialized] public int totalLines;

    // The label does not wrap itself; the sizes come from the collider's box, in the object's own scale.
    void Start()
    {
        if (label == null)
            label = GetComponentInChildren<UITextWidget>();
        if (label != null)
            label.maxLineWidth = 0;
        Collider box = GetComponent<Collider>();
        if (box == null)
            return;
        Bounds bounds = box.bounds;
        Vector3 scale = transform.lossyScale;
        if (maxHeight <= 0f && scale.y != 0f)
            maxHeight = bounds.size.y / scale.y;
        if (maxWidth <= 0f && scale.x != 0f)
            maxWidth = bounds.size.x / scale.x;
    }

    public void Add(string text)
    {
        Add(text, true);
    }

    // A log that keeps no entries stores nothing.
    public void Add(string text, bool refresh)
    {
        if (maxEntries < 1)
            return;
        UITextLogParagraph paragraph;
        if (paragraphs.Count < maxEntries)
        {
            paragraph = new UITextLogParagraph();
        }
        else
        {
            paragraph = paragraphs[0];
            paragraphs.RemoveAt(0);
        }
        paragraph.text = text;
        paragraphs.Add(paragraph);
        UIBitmapFont font = label != null ? label.font : null;
        if (font != null)
        {
            float scaleY = label.cachedTransform.localScale.y;
            float width = scaleY != 0f ? maxWidth / scaleY : 0f;
            string wrapped = font.WrapText(text ?? "", width, label.maxLineCount, label.supportEncoding,
                                           label.symbolStyle);
            paragraph.lines = wrapped.Split(lineBreaks);
            totalLines = 0;
            for (int i = 0; i < paragraphs.Count; ++i)
            {
                if (paragraphs[i].lines != null)
                    totalLines += paragraphs[i].lines.Length;
            }
        }
        if (refresh)
            RefreshVisibleText();
    }

    public void Clear()
    {
        paragraphs.Clear();
        RefreshVisibleText();
    }

    void OnWidgetSelect(bool isSelected)
    {
        selected = isSelected;
    }

    void OnWidgetScroll(float delta)
    {
        if (!selected || !scrollEnabled)
            return;
        scroll = order == UITextLogOrder.FromBottom ? Mathf.Max(0f, scroll + delta * kLinesPerScrollStep)
                                                    : Mathf.Max(0f, scroll - delta * kLinesPerScrollStep);
        RefreshVisibleText();
    }

    public void RefreshVisibleText()
    {
        if (label == null || label.font == null)
            return;
        float scaleY = label.cachedTransform.localScale.y;
        int window = maxHeight > 0f && scaleY != 0f ? Mathf.FloorToInt(maxHeight / scaleY) : kUnlimitedLines;
        int offset = Mathf.RoundToInt(scroll);
        if (offset + window > totalLines)
        {
            offset = Mathf.Max(0, totalLines - window);
            scroll = offset;
        }
        if (order == UITextLogOrder.FromBottom)
            offset = Mathf.Max(0, totalLines - window - offset);

        var shown = new StringBuilder();
        int skipped = 0;
        int written = 0;
        for (int p = 0; p < paragraphs.Count && written < window; ++p)
        {
            string[] lines = paragraphs[p].lines;
            if (lines == null)
                continue;
            for (int i = 0; i < lines.Length && written < window; ++i)
            {
                if (skipped < offset)
                {
                    ++skipped;
                    continue;
                }
                if (shown.Length > 0)
                    shown.Append(UIKitLiterals.kLineBreakText);
                shown.Append(lines[i]);
                ++written;
            }
        }
        label.text = shown.ToString();
    }
}
