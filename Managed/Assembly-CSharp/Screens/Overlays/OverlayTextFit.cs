using VeltoEngine;

// Fits an overlay's text to its label: a text that needs more lines than the label has makes the label smaller, a
// unit of scale at a time and to half its own scale at most, and gives it the lines that fit the same height, so that
// none of the text is cut. The label's own scale and line count are taken at its first text; each text is fitted
// from them again. Measures in the font that prints the text.
public class OverlayTextFit
{
    const float kSmallestShare = 0.5f;

    Vector3 ownScale;
    int ownLines;

    // Shows `text` (with its written line breaks) in the label, broken between its words and fitted.
    public void Show(UITextWidget label, string text)
    {
        label.text = OverlayTexts.ForLabel(text);
        Fit(label);
        label.text = OverlayTexts.WrappedForLabel(label, text, label.transform.localScale.x);
    }

    void Fit(UITextWidget label)
    {
        if (ownLines == 0)
        {
            ownScale = label.transform.localScale;
            ownLines = label.maxLineCount;
        }
        if (ownLines < 1 || label.font == null || label.maxLineWidth <= 0 || ownScale.x <= 0f)
            return;
        float height = ownScale.x * ownLines;
        Vector3 scale = ownScale;
        int lines = ownLines;
        while (scale.x - 1f >= ownScale.x * kSmallestShare && WrappedLines(label, scale.x) > lines)
        {
            scale = new Vector3(scale.x - 1f, scale.y - 1f, scale.z);
            lines = Mathf.FloorToInt(height / scale.x);
        }
        label.maxLineCount = lines;
        label.transform.localScale = scale;
    }

    static int WrappedLines(UITextWidget label, float scale)
    {
        string wrapped = label.printFont.WrapText(label.text, label.maxLineWidth / scale, 0, label.supportEncoding);
        return wrapped.Split('\n').Length;
    }
}
