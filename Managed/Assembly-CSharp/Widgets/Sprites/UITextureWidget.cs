using VeltoEngine;

// A widget that draws a rectangle of a whole texture (a photo, a downloaded image, a render target) with a material
// it makes and owns for that texture, kept when the widget leaves its panel.
public class UITextureWidget : UIWidget
{
    [SerializeField] Shader textureShader;
    [SerializeField] Texture textureShown;
    [SerializeField] Rect textureUVRect = new Rect(0f, 0f, 1f, 1f);

    [System.NonSerialized] Material ownMaterial;
    [System.NonSerialized] bool creatingMaterial;
    [System.NonSerialized] int premultipliedState = -1;

    const HideFlags kOwnMaterialFlags = (HideFlags)4;

    public Rect uvRect
    {
        get { return textureUVRect; }
        set
        {
            if (textureUVRect != value)
            {
                textureUVRect = value;
                Invalidate();
            }
        }
    }

    public Shader shader
    {
        get
        {
            if (textureShader == null)
            {
                Material current = material;
                if (current != null)
                    textureShader = current.shader;
                if (textureShader == null)
                    textureShader = Shader.Find(UIKitLiterals.kTextureWidgetShaderName);
            }
            return textureShader;
        }
        set
        {
            if (textureShader == value)
                return;
            textureShader = value;
            Material current = base.material;
            if (current != null)
                current.shader = value;
            premultipliedState = -1;
        }
    }

    public bool hasOwnMaterial
    {
        get { return ownMaterial != null; }
    }

    public bool premultiplied
    {
        get
        {
            if (premultipliedState == -1)
                premultipliedState = UIImageAtlas.IsPremultiplied(material) ? 1 : 0;
            return premultipliedState == 1;
        }
    }

    public override bool ownsMaterial
    {
        get { return true; }
    }

    public override Texture texture
    {
        get { return textureShown != null ? textureShown : base.texture; }
        set
        {
            if (attachedPanelOrNull != null && base.material != null)
                attachedPanelOrNull.UnregisterWidget(this);
            if (base.material == null)
            {
                // Finding the shader may ask for the material, which then makes the widget's own one already.
                Shader wanted = shader;
                if (base.material == null)
                {
                    ownMaterial = NewMaterial(wanted);
                    base.material = ownMaterial;
                }
            }
            panel = null;
            textureShown = value;
            base.material.mainTexture = value;
            if (enabled)
                AttachToPanel();
        }
    }

    public override Material material
    {
        get
        {
            if (creatingMaterial)
                return base.material;
            if (base.material == null)
            {
                creatingMaterial = true;
                Texture shown = texture;
                if (shown != null)
                {
                    if (textureShader == null)
                        textureShader = Shader.Find(UIKitLiterals.kTextureWidgetShaderName);
                    ownMaterial = NewMaterial(textureShader);
                    ownMaterial.mainTexture = shown;
                    base.material = ownMaterial;
                    // Its shader is looked at when first asked.
                    premultipliedState = -1;
                }
                creatingMaterial = false;
            }
            return base.material;
        }
        set
        {
            if (value != ownMaterial && ownMaterial != null)
            {
                UIKitTools.Destroy(ownMaterial);
                ownMaterial = null;
            }
            base.material = value;
            premultipliedState = -1;
        }
    }

    static Material NewMaterial(Shader shader)
    {
        var made = new Material(shader);
        made.hideFlags = kOwnMaterialFlags;
        return made;
    }

    public override void SnapToPixels()
    {
        Texture shown = texture;
        if (shown != null)
            cachedTransform.localScale = new Vector3(shown.width * textureUVRect.width,
                                                     shown.height * textureUVRect.height, 1f);
        base.SnapToPixels();
    }

    protected override void BuildGeometry(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords,
                                          UIKitList<Color32> colors)
    {
        Color shown = color;
        shown.a = effectiveAlpha;
        if (premultiplied)
            shown = UIKitTools.PremultiplyColor(shown);
        Color32 vertex = shown;
        positions.Add(new Vector3(1f, 0f, 0f));
        positions.Add(new Vector3(1f, -1f, 0f));
        positions.Add(new Vector3(0f, -1f, 0f));
        positions.Add(new Vector3(0f, 0f, 0f));
        texCoords.Add(new Vector2(textureUVRect.xMax, textureUVRect.yMax));
        texCoords.Add(new Vector2(textureUVRect.xMax, textureUVRect.yMin));
        texCoords.Add(new Vector2(textureUVRect.xMin, textureUVRect.yMin));
        texCoords.Add(new Vector2(textureUVRect.xMin, textureUVRect.yMax));
        for (int i = 0; i < 4; ++i)
            colors.Add(vertex);
    }

    protected override void OnDestroy()
    {
        base.OnDestroy();
        if (ownMaterial != null)
            UIKitTools.Destroy(ownMaterial);
        ownMaterial = null;
    }
}
