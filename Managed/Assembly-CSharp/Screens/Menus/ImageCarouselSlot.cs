using VeltoEngine;

// One place of an image carousel: a picture over a backdrop, darkened unless it is the chosen one.
public class ImageCarouselSlot : MonoBehaviour
{
    public const string SlotShader = "Widgets/Unlit Colored";

    public UITextureWidget picture;
    public UITextureWidget backdrop;
    public bool altColours;
    // The highlighted picture's tint: A with the alternative colours, B without.
    public Color highlightColourA = new Color(0.2f, 0.2f, 0.2f, 1f);
    public Color highlightColourB = new Color(0.15f, 0.15f, 0.15f, 1f);
    [System.NonSerialized] public bool shownHighlight;

    public void Show(Texture texture, bool highlight)
    {
        if (texture == null || picture == null)
            return;
        if (highlight == shownHighlight && picture.texture == texture)
            return;
        Shader shader = Shader.Find(SlotShader);
        if (shader != null)
        {
            picture.shader = shader;
            if (backdrop != null)
                backdrop.shader = shader;
        }
        if (altColours)
        {
            if (highlight)
                picture.color = highlightColourA;
            else
                SetColours(Color.white);
        }
        else
        {
            if (highlight)
                picture.color = highlightColourB;
            else
                SetColours(new Color(0.25f, 0.25f, 0.25f, 1f));
        }
        if (backdrop != null)
            backdrop.texture = texture;
        picture.texture = texture;
        shownHighlight = highlight;
    }

    void SetColours(Color pictureColour)
    {
        picture.color = pictureColour;
        if (backdrop != null)
            backdrop.color = Color.black;
    }

    public void Clear()
    {
        if (backdrop != null)
            backdrop.texture = null;
        if (picture != null)
            picture.texture = null;
    }
}
