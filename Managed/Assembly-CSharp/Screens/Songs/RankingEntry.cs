using System.Collections.Generic;
using VeltoEngine;

// One line of a song's ranking: rank, name, value, two extra figures and the entrant's leader card.
public class RankingEntry : MonoBehaviour
{
    public UITextWidget nameLabel;
    public UITextWidget valueLabel;
    // The entrant's leader-card level.
    public UITextWidget extraLabelA;
    public UITextWidget rankLabel;
    // The entrant's rate.
    public UITextWidget extraLabelB;
    public UITextureWidget picture;
    public List<UIWidget> extraWidgets = new List<UIWidget>();
    public Color highlightColour = new Color(1f, 0.8f, 0.3f, 1f);

    public void Highlight()
    {
        Paint(highlightColour);
    }

    public void ResetColour()
    {
        Paint(Color.white);
    }

    void Paint(Color colour)
    {
        if (extraWidgets != null)
        {
            foreach (UIWidget widget in extraWidgets)
            {
                if (widget != null)
                    widget.color = colour;
            }
        }
        foreach (UITextWidget label in new[] { nameLabel, valueLabel, extraLabelA, rankLabel, extraLabelB })
        {
            if (label != null)
                label.color = colour;
        }
    }
}
