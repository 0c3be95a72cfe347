using VeltoEngine;

// The kit's operations on sprites.
public static partial class UIKitMath
{
    // For a nine-slice sprite the rectangle inside its border, else the bounds of its widgets, in `root`'s space.
    public static Bounds CalculateInnerBounds(Transform root, UISpriteWidget sprite)
    {
        if (sprite.kind != UISpriteKind.NineSlice)
            return CalculateRelativeBounds(root, sprite.cachedTransform);
        Vector2 size = sprite.unitSize;
        Vector2 shift = sprite.pivotShift;
        var center = new Vector2((shift.x + 0.5f) * size.x, (shift.y - 0.5f) * size.y);
        Vector2 half = size * 0.5f;
        Transform t = sprite.cachedTransform;
        Vector3 scale = t.localScale;
        Vector4 border = sprite.sliceBorder;
        if (scale.x != 0f)
        {
            border.x /= scale.x;
            border.z /= scale.x;
        }
        if (scale.y != 0f)
        {
            border.y /= scale.y;
            border.w /= scale.y;
        }
        float xMin = center.x - half.x + border.x;
        float xMax = center.x + half.x - border.z;
        float yMin = center.y - half.y + border.y;
        float yMax = center.y + half.y - border.w;
        Matrix4x4 toRoot = root.worldToLocalMatrix;
        var bounds = new Bounds(toRoot.MultiplyPoint3x4(t.TransformPoint(xMin, yMin, 0f)), Vector3.zero);
        bounds.Encapsulate(toRoot.MultiplyPoint3x4(t.TransformPoint(xMin, yMax, 0f)));
        bounds.Encapsulate(toRoot.MultiplyPoint3x4(t.TransformPoint(xMax, yMax, 0f)));
        bounds.Encapsulate(toRoot.MultiplyPoint3x4(t.TransformPoint(xMax, yMin, 0f)));
        return bounds;
    }
}

public static partial class UIKitTools
{
    // A sprite widget below the parent, nine-sliced when its sprite has a border.
    public static UISpriteWidget AddSpriteWidget(GameObject parent, UIImageAtlas atlas, string spriteName)
    {
        UIAtlasSprite record = atlas != null ? atlas.FindSprite(spriteName) : null;
        UISpriteWidget sprite = AddWidget<UISpriteWidget>(parent);
        sprite.kind = record != null && record.inner != record.outer ? UISpriteKind.NineSlice : UISpriteKind.Simple;
        sprite.atlas = atlas;
        sprite.spriteName = spriteName;
        return sprite;
    }
}
