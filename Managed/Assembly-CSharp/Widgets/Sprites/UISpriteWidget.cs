using VeltoEngine;

// How a sprite widget draws its sprite.
public enum UISpriteKind
{
    Simple,
    NineSlice,
    Repeated,
    Filling,
}

// How a filling sprite cuts its sprite (UISpriteWidgetFill.cs).
public enum UIFillMode
{
    Horizontal,
    Vertical,
    CornerRadial,
    HalfRadial,
    FullRadial,
}

// A widget that draws one sprite of an image atlas: as one quad, as a nine-slice frame, as a repeated pattern or
// partly filled (UISpriteWidgetSlices.cs, UISpriteWidgetFill.cs). It resolves its sprite's name to the atlas's record
// lazily, after each change of name or atlas, and draws with the atlas's material.
public partial class UISpriteWidget : UIWidget
{
    [SerializeField] UIImageAtlas spriteAtlas;
    [SerializeField] string spriteNameText;
    [SerializeField] bool spriteFillCenter = true;
    [SerializeField] UISpriteKind spriteKind = UISpriteKind.Simple;
    [SerializeField] UIFillMode spriteFillMode = UIFillMode.FullRadial;
    [SerializeField] float spriteAmount = 1f;
    [SerializeField] bool spriteInvertFill;

    [System.NonSerialized] UIAtlasSprite sprite;
    [System.NonSerialized] Rect innerRect;
    [System.NonSerialized] Rect outerRect;
    [System.NonSerialized] Rect innerUVRect;
    [System.NonSerialized] Rect outerUVRect;
    [System.NonSerialized] Vector3 lastScale = Vector3.one;
    [System.NonSerialized] bool spriteResolved;

    public UIImageAtlas atlas
    {
        get { return spriteAtlas; }
        set
        {
            if (spriteAtlas == value)
                return;
            spriteAtlas = value;
            spriteResolved = false;
            sprite = null;
            base.material = value != null ? value.material : null;
            if (string.IsNullOrEmpty(spriteNameText) && value != null && value.sprites.Count > 0)
            {
                AssignSprite(value.sprites[0]);
                spriteNameText = sprite != null ? sprite.name : spriteNameText;
            }
            if (!string.IsNullOrEmpty(spriteNameText))
            {
                string name = spriteNameText;
                spriteNameText = string.Empty;
                spriteName = name;
                FlagChanged();
                RefreshRects(true);
            }
        }
    }

    public string spriteName
    {
        get { return spriteNameText; }
        set
        {
            if (string.IsNullOrEmpty(value))
            {
                if (string.IsNullOrEmpty(spriteNameText))
                    return;
                spriteNameText = string.Empty;
                sprite = null;
                FlagChanged();
                spriteResolved = false;
                return;
            }
            if (string.CompareOrdinal(spriteNameText, value) == 0)
                return;
            spriteNameText = value;
            sprite = null;
            FlagChanged();
            spriteResolved = false;
            if (isValid)
                RefreshRects(true);
        }
    }

    public bool isValid
    {
        get { return ResolveSprite() != null; }
    }

    public virtual UISpriteKind kind
    {
        get { return spriteKind; }
        set
        {
            if (spriteKind == value)
                return;
            spriteKind = value;
            Invalidate();
        }
    }

    public bool fillCenter
    {
        get { return spriteFillCenter; }
        set
        {
            if (spriteFillCenter == value)
                return;
            spriteFillCenter = value;
            Invalidate();
        }
    }

    public UIFillMode fillMode
    {
        get { return spriteFillMode; }
        set
        {
            if (spriteFillMode == value)
                return;
            spriteFillMode = value;
            FlagChanged();
        }
    }

    public float amount
    {
        get { return spriteAmount; }
        set
        {
            float clamped = Mathf.Clamp01(value);
            if (spriteAmount == clamped)
                return;
            spriteAmount = clamped;
            FlagChanged();
        }
    }

    public bool invertFill
    {
        get { return spriteInvertFill; }
        set
        {
            if (spriteInvertFill == value)
                return;
            spriteInvertFill = value;
            FlagChanged();
        }
    }

    public Rect innerUV
    {
        get
        {
            RefreshRects(false);
            return innerUVRect;
        }
    }

    public Rect outerUV
    {
        get
        {
            RefreshRects(false);
            return outerUVRect;
        }
    }

    public UIAtlasSprite ResolveSprite()
    {
        if (!spriteResolved)
            sprite = null;
        if (sprite != null)
            return sprite;
        if (spriteAtlas == null)
            return null;
        if (!string.IsNullOrEmpty(spriteNameText))
        {
            UIAtlasSprite found = spriteAtlas.FindSprite(spriteNameText);
            if (found == null)
                return null;
            AssignSprite(found);
        }
        if (sprite == null && spriteAtlas.sprites.Count > 0)
        {
            UIAtlasSprite first = spriteAtlas.sprites[0];
            if (first == null)
                return null;
            AssignSprite(first);
            if (sprite == null)
            {
                DebugLog.LogError(spriteAtlas.name + UIKitLiterals.kFirstSpriteUnusableError);
                return null;
            }
            spriteNameText = sprite.name;
        }
        if (sprite != null)
        {
            base.material = spriteAtlas.material;
            RefreshRects(true);
        }
        return sprite;
    }

    public void AssignSprite(UIAtlasSprite record)
    {
        FlagChanged();
        spriteResolved = true;
        if (record != null)
        {
            sprite = record;
            spriteNameText = record.name;
        }
        else
        {
            spriteNameText = sprite != null ? sprite.name : string.Empty;
            sprite = null;
        }
    }

    public virtual void RefreshRects(bool force)
    {
        UISpriteKind drawn = kind;
        if (drawn == UISpriteKind.NineSlice || drawn == UISpriteKind.Repeated)
        {
            Vector3 scale = cachedTransform.localScale;
            if (scale != lastScale)
            {
                lastScale = scale;
                FlagChanged();
            }
        }
        if (!isValid || !force)
            return;
        Texture page = texture;
        if (page == null)
            return;
        innerRect = sprite.inner;
        outerRect = sprite.outer;
        innerUVRect = innerRect;
        outerUVRect = outerRect;
        if (spriteAtlas.coordinates == UIAtlasCoordinates.Pixels)
        {
            outerUVRect = UIKitMath.PixelsToUV(outerUVRect, page.width, page.height);
            innerUVRect = UIKitMath.PixelsToUV(innerUVRect, page.width, page.height);
        }
    }

    public override Material material
    {
        get
        {
            Material current = base.material;
            if (current != null)
                return current;
            current = spriteAtlas != null ? spriteAtlas.material : null;
            sprite = null;
            base.material = current;
            if (current != null)
                RefreshRects(true);
            return current;
        }
        set { base.material = value; }
    }

    public override bool isSliced
    {
        get { return kind == UISpriteKind.NineSlice; }
    }

    // Left, top, right and bottom border widths in pixels.
    public override Vector4 sliceBorder
    {
        get
        {
            if (kind != UISpriteKind.NineSlice)
                return base.sliceBorder;
            UIAtlasSprite record = ResolveSprite();
            if (record == null)
                return Vector4.zero;
            Rect outer = record.outer;
            Rect inner = record.inner;
            Texture page = texture;
            if (spriteAtlas.coordinates == UIAtlasCoordinates.Normalized && page != null)
            {
                outer = UIKitMath.UVToPixels(outer, page.width, page.height, true);
                inner = UIKitMath.UVToPixels(inner, page.width, page.height, true);
            }
            return new Vector4(inner.xMin - outer.xMin, inner.yMin - outer.yMin, outer.xMax - inner.xMax,
                               outer.yMax - inner.yMax) * spriteAtlas.pixelScale;
        }
    }

    public override Vector4 contentPadding
    {
        get
        {
            UIAtlasSprite record = kind == UISpriteKind.Simple ? ResolveSprite() : null;
            if (record == null)
                return base.contentPadding;
            return new Vector4(record.paddingLeft, record.paddingTop, record.paddingRight, record.paddingBottom);
        }
    }

    public override void SnapToPixels()
    {
        UIAtlasSprite record = ResolveSprite();
        if (record == null)
            return;
        RefreshRects(false);
        Transform t = cachedTransform;
        UISpriteKind drawn = kind;
        if (drawn == UISpriteKind.NineSlice || drawn == UISpriteKind.Repeated)
        {
            Vector3 position = t.localPosition;
            t.localPosition = new Vector3(Mathf.RoundToInt(position.x), Mathf.RoundToInt(position.y),
                                          Mathf.RoundToInt(position.z));
            Vector3 size = t.localScale;
            t.localScale = drawn == UISpriteKind.NineSlice
                               ? new Vector3(2 * Mathf.RoundToInt(size.x * 0.5f), 2 * Mathf.RoundToInt(size.y * 0.5f), 1f)
                               : new Vector3(Mathf.RoundToInt(size.x), Mathf.RoundToInt(size.y), 1f);
            return;
        }
        Vector3 scale = t.localScale;
        Texture page = texture;
        if (page != null)
        {
            Rect pixels = UIKitMath.UVToPixels(outerUVRect, page.width, page.height, true);
            float pixelScale = spriteAtlas.pixelScale;
            scale = new Vector3(Mathf.RoundToInt(pixels.width * pixelScale) * SignOf(scale.x),
                                Mathf.RoundToInt(pixels.height * pixelScale) * SignOf(scale.y), 1f);
            t.localScale = scale;
        }
        int width = Mathf.RoundToInt(Mathf.Abs(scale.x) * (1f + record.paddingLeft + record.paddingRight));
        int height = Mathf.RoundToInt(Mathf.Abs(scale.y) * (1f + record.paddingTop + record.paddingBottom));
        Vector3 at = t.localPosition;
        at.x = Mathf.CeilToInt(at.x * 4f) >> 2;
        at.y = Mathf.CeilToInt(at.y * 4f) >> 2;
        at.z = Mathf.RoundToInt(at.z);
        PivotPoint point = pivot;
        if (width % 2 == 1 &&
            (point == PivotPoint.PinTop || point == PivotPoint.PinCenter || point == PivotPoint.PinBottom))
            at.x += 0.5f;
        if (height % 2 == 1 &&
            (point == PivotPoint.PinLeft || point == PivotPoint.PinCenter || point == PivotPoint.PinRight))
            at.y += 0.5f;
        t.localPosition = at;
    }

    static float SignOf(float value)
    {
        return value >= 0f ? 1f : -1f;
    }

    protected override void PrepareContent()
    {
        if (spriteAtlas != null)
            RefreshRects(true);
    }

    public override void Update()
    {
        base.Update();
        if (geometryChanged || !spriteResolved)
        {
            spriteResolved = true;
            sprite = null;
            FlagChanged();
            RefreshRects(true);
        }
        else
        {
            RefreshRects(false);
        }
    }

    protected override void BuildGeometry(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords,
                                          UIKitList<Color32> colors)
    {
        switch (kind)
        {
        case UISpriteKind.Simple:
            FillSimple(positions, texCoords, colors);
            break;
        case UISpriteKind.NineSlice:
            FillNineSlice(positions, texCoords, colors);
            break;
        case UISpriteKind.Repeated:
            FillRepeated(positions, texCoords, colors);
            break;
        case UISpriteKind.Filling:
            FillPartial(positions, texCoords, colors);
            break;
        }
    }

    // The widget's colour with the panel's alpha, premultiplied for a premultiplying atlas.
    Color32 VertexColor()
    {
        Color shown = color;
        shown.a = effectiveAlpha;
        if (spriteAtlas != null && spriteAtlas.premultiplied)
            shown = UIKitTools.PremultiplyColor(shown);
        return shown;
    }

    public void FillSimple(UIKitList<Vector3> positions, UIKitList<Vector2> texCoords, UIKitList<Color32> colors)
    {
        positions.Add(new Vector3(1f, 0f, 0f));
        positions.Add(new Vector3(1f, -1f, 0f));
        positions.Add(new Vector3(0f, -1f, 0f));
        positions.Add(new Vector3(0f, 0f, 0f));
        texCoords.Add(new Vector2(outerUVRect.xMax, outerUVRect.yMax));
        texCoords.Add(new Vector2(outerUVRect.xMax, outerUVRect.yMin));
        texCoords.Add(new Vector2(outerUVRect.xMin, outerUVRect.yMin));
        texCoords.Add(new Vector2(outerUVRect.xMin, outerUVRect.yMax));
        Color32 shown = VertexColor();
        for (int i = 0; i < 4; ++i)
            colors.Add(shown);
    }
}
