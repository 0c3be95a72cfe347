using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

// One texture page cut into named sprites, with the material that draws it. An atlas given a replacement answers
// everything from the end of its chain of replacements, so that a whole interface changes skin through one
// reference; the users of every atlas related to a changed one are rebuilt. Main thread only.
public class UIImageAtlas : MonoBehaviour
{
    [SerializeField] Material atlasMaterial;
    [SerializeField] List<UIAtlasSprite> atlasSprites = new List<UIAtlasSprite>();
    [SerializeField] UIImageAtlas atlasReplacement;
    [SerializeField] UIAtlasCoordinates atlasCoordinates = UIAtlasCoordinates.Pixels;
    [SerializeField] float atlasPixelScale = 1f;

    [System.NonSerialized] int premultipliedState = -1;

    // The atlas that answers for this one: the last of the chain of replacements. A chain that leads back into itself
    // (only loaded data can hold one) ends before the atlas it would meet again.
    UIImageAtlas answering
    {
        get
        {
            UIImageAtlas current = this;
            List<UIImageAtlas> seen = null;
            while (current.atlasReplacement != null)
            {
                UIImageAtlas next = current.atlasReplacement;
                if (next == this)
                    break;
                if (seen == null)
                    seen = new List<UIImageAtlas>();
                if (seen.Contains(next))
                    break;
                seen.Add(next);
                current = next;
            }
            return current;
        }
    }

    public Material material
    {
        get { return answering.atlasMaterial; }
        set { answering.SetOwnMaterial(value); }
    }

    void SetOwnMaterial(Material value)
    {
        if (atlasMaterial == null)
        {
            // The shader of the first material is looked at when first asked.
            atlasMaterial = value;
            premultipliedState = -1;
            return;
        }
        RefreshUsers();
        premultipliedState = -1;
        atlasMaterial = value;
        RefreshUsers();
    }

    public bool premultiplied
    {
        get
        {
            UIImageAtlas target = answering;
            if (target.premultipliedState == -1)
                target.premultipliedState = IsPremultiplied(target.atlasMaterial) ? 1 : 0;
            return target.premultipliedState == 1;
        }
    }

    // Whether the material's shader expects colours already multiplied by their alpha.
    public static bool IsPremultiplied(Material material)
    {
        if (material == null)
            return false;
        Shader shader = material.shader;
        return shader != null && shader.name != null && shader.name.Contains(UIKitLiterals.kPremultipliedShaderMark);
    }

    public List<UIAtlasSprite> sprites
    {
        get { return answering.atlasSprites; }
        set
        {
            UIImageAtlas target = answering;
            target.atlasSprites = value;
        }
    }

    public Texture texture
    {
        get
        {
            Material current = answering.atlasMaterial;
            return current != null ? current.mainTexture : null;
        }
    }

    public UIAtlasCoordinates coordinates
    {
        get { return answering.atlasCoordinates; }
        set { answering.SetOwnCoordinates(value); }
    }

    void SetOwnCoordinates(UIAtlasCoordinates value)
    {
        if (atlasCoordinates == value)
            return;
        if (atlasMaterial == null || atlasMaterial.mainTexture == null)
        {
            DebugLog.LogError(UIKitLiterals.kAtlasUnitWithoutTextureError);
            return;
        }
        atlasCoordinates = value;
        Texture page = atlasMaterial.mainTexture;
        int width = page.width;
        int height = page.height;
        foreach (UIAtlasSprite record in atlasSprites)
        {
            if (record == null)
                continue;
            if (value == UIAtlasCoordinates.Normalized)
            {
                record.outer = UIKitMath.PixelsToUV(record.outer, width, height);
                record.inner = UIKitMath.PixelsToUV(record.inner, width, height);
            }
            else
            {
                record.outer = UIKitMath.UVToPixels(record.outer, width, height, true);
                record.inner = UIKitMath.UVToPixels(record.inner, width, height, true);
            }
        }
    }

    public float pixelScale
    {
        get { return answering.atlasPixelScale; }
        set { answering.SetOwnPixelScale(value); }
    }

    void SetOwnPixelScale(float value)
    {
        float clamped = Mathf.Clamp(value, 0.25f, 4f);
        if (atlasPixelScale == clamped)
            return;
        atlasPixelScale = clamped;
        RefreshUsers();
    }

    public UIImageAtlas replacement
    {
        get { return atlasReplacement; }
        set
        {
            UIImageAtlas r = value == this ? null : value;
            if (atlasReplacement == r)
                return;
            if (r != null && r.atlasReplacement == this)
                r.atlasReplacement = null;
            // A longer loop would make every answer go round it: refused.
            if (r != null && r.DependsOn(this))
            {
                DebugLog.LogError(UIKitLiterals.kReplacementCycleError);
                return;
            }
            if (atlasReplacement != null)
                RefreshUsers();
            atlasReplacement = r;
            RefreshUsers();
        }
    }

    public UIAtlasSprite FindSprite(string name)
    {
        if (string.IsNullOrEmpty(name))
            return null;
        foreach (UIAtlasSprite record in answering.atlasSprites)
        {
            if (record != null && !string.IsNullOrEmpty(record.name) && string.CompareOrdinal(record.name, name) == 0)
                return record;
        }
        return null;
    }

    public List<string> GetSpriteNames()
    {
        var names = new List<string>();
        foreach (UIAtlasSprite record in answering.atlasSprites)
        {
            if (record != null && !string.IsNullOrEmpty(record.name))
                names.Add(record.name);
        }
        return names;
    }

    // An exact match ignoring case wins; otherwise the names holding every word of the filter, ignoring case.
    public List<string> GetSpriteNames(string filter)
    {
        if (string.IsNullOrEmpty(filter))
            return GetSpriteNames();
        List<UIAtlasSprite> records = answering.atlasSprites;
        var names = new List<string>();
        foreach (UIAtlasSprite record in records)
        {
            if (record != null && !string.IsNullOrEmpty(record.name) &&
                string.Equals(record.name, filter, System.StringComparison.OrdinalIgnoreCase))
            {
                names.Add(record.name);
                return names;
            }
        }
        TextInfo casing = CultureInfo.InvariantCulture.TextInfo;
        var words = new List<string>();
        foreach (string piece in filter.Split(' '))
        {
            if (piece.Length > 0)
                words.Add(casing.ToLower(piece));
        }
        foreach (UIAtlasSprite record in records)
        {
            if (record == null || string.IsNullOrEmpty(record.name))
                continue;
            string lower = casing.ToLower(record.name);
            bool all = true;
            foreach (string word in words)
            {
                if (!lower.Contains(word))
                {
                    all = false;
                    break;
                }
            }
            if (all)
                names.Add(record.name);
        }
        return names;
    }

    // A null b counts as smaller than any a.
    public static int CompareNames(string a, string b)
    {
        return string.Compare(a, b, System.StringComparison.InvariantCulture);
    }

    public bool DependsOn(UIImageAtlas other)
    {
        if (other == null)
            return false;
        UIImageAtlas current = this;
        var seen = new List<UIImageAtlas>();
        while (current != null && !seen.Contains(current))
        {
            if (current == other)
                return true;
            seen.Add(current);
            current = current.atlasReplacement;
        }
        return false;
    }

    public static bool AreRelated(UIImageAtlas a, UIImageAtlas b)
    {
        if (a == null || b == null)
            return false;
        return a == b || a.DependsOn(b) || b.DependsOn(a);
    }

    // The atlas cannot tell who draws with it, so every active sprite widget of a related atlas is given its atlas
    // again, which rebuilds it.
    public void RefreshUsers()
    {
        if (atlasReplacement != null && !atlasReplacement.DependsOn(this))
            atlasReplacement.RefreshUsers();
        foreach (UISpriteWidget widget in UIKitTools.FindAllOfType<UISpriteWidget>())
        {
            UIImageAtlas used = widget.atlas;
            if (AreRelated(this, used))
            {
                widget.atlas = null;
                widget.atlas = used;
            }
        }
        foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(UIBitmapFont)))
        {
            var font = found as UIBitmapFont;
            if (font == null)
                continue;
            UIImageAtlas used = font.atlas;
            if (used != null && AreRelated(this, used))
            {
                font.atlas = null;
                font.atlas = used;
            }
        }
        foreach (UITextWidget label in UIKitTools.FindAllOfType<UITextWidget>())
        {
            UIBitmapFont labelFont = label.font;
            if (labelFont != null && UIKitTools.GetActive(label.gameObject) && AreRelated(this, labelFont.atlas))
            {
                label.font = null;
                label.font = labelFont;
            }
        }
    }
}
