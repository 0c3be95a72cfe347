using VeltoEngine;

// The rectangle that the screen anchor and stretch follow, from the first reference set: a panel's clip area (or the
// screen round the panel's origin when it does not clip), a widget's rectangle in its parent's space, or a camera's
// pixel rectangle.
public static class UIScreenRect
{
    public enum Space
    {
        None,
        Panel,
        Widget,
        Camera,
    }

    // `panelScreenShare`: the share of the screen's size that half the rectangle of a panel without clipping takes.
    public static Space Find(UIPanelClip panel, UIWidget widget, Camera camera, float panelScreenShare, out Rect area)
    {
        if (panel != null)
        {
            if (panel.clipMode != UIDrawBatch.ClipMode.ClipNone)
            {
                Vector4 clip = panel.clipRect;
                area = new Rect(clip.x - clip.z / 2f, clip.y - clip.w / 2f, clip.z, clip.w);
            }
            else
            {
                float halfWidth = Screen.width * panelScreenShare;
                float halfHeight = Screen.height * panelScreenShare;
                area = new Rect(-halfWidth, -halfHeight, halfWidth * 2f, halfHeight * 2f);
            }
            return Space.Panel;
        }
        if (widget != null)
        {
            Transform t = widget.cachedTransform;
            Vector3 scale = t.localScale;
            Vector2 size = widget.unitSize;
            Vector2 shift = widget.pivotShift;
            shift.y -= 1f;
            Vector3 position = t.localPosition;
            area = new Rect(position.x + shift.x * size.x * scale.x, position.y + shift.y * size.y * scale.y,
                            size.x * scale.x, size.y * scale.y);
            return Space.Widget;
        }
        if (camera != null)
        {
            area = camera.pixelRect;
            return Space.Camera;
        }
        area = new Rect();
        return Space.None;
    }

    // An animation playing on the object holds the layout still.
    public static bool IsAnimating(Animation animation, bool onlyWhenEnabled)
    {
        return animation != null && (!onlyWhenEnabled || animation.enabled) && animation.isPlaying;
    }
}
