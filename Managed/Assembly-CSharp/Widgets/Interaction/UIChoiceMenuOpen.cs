using System.Collections.Generic;
using VeltoEngine;

// Building the open menu beside its owner, and its entry animations.
public partial class UIChoiceMenu
{
    const float kOpensUpBelow = 0.5f;

    // A click on an open menu, or one that cannot open, closes it.
    public void Open()
    {
        if (menuObject != null || menuAtlas == null || itemFont == null || choices.Count == 0)
        {
            Close(false);
            return;
        }
        itemLabels.Clear();
        handlesKeys = true;
        if (ownerPanel == null)
            ownerPanel = UIPanelClip.Find(transform);
        Transform owner = transform;
        Transform parent = owner.parent;
        Bounds bounds = UIKitMath.CalculateRelativeBounds(parent != null ? parent : owner, owner);

        menuObject = new GameObject(UIKitLiterals.kChoiceMenuObjectName);
        menuObject.layer = gameObject.layer;
        Transform menu = menuObject.transform;
        menu.parent = parent;
        menu.localPosition = bounds.min;
        menu.localRotation = Quaternion.identity;
        menu.localScale = Vector3.one;

        background = UIKitTools.AddSpriteWidget(menuObject, menuAtlas, backgroundSpriteName);
        background.pivot = UIWidget.PivotPoint.PinTopLeft;
        background.depth = ownerPanel != null ? UIKitTools.NextFreeDepth(ownerPanel.gameObject) : background.depth;
        background.color = backgroundTint;
        Vector4 border = background.sliceBorder;
        float bx = border.x;
        float by = border.y;
        backgroundInset = by;
        background.cachedTransform.localPosition = new Vector3(0f, by, 0f);

        highlight = UIKitTools.AddSpriteWidget(menuObject, menuAtlas, highlightSpriteName);
        highlight.pivot = UIWidget.PivotPoint.PinTopLeft;
        highlight.color = highlightTint;
        UIAtlasSprite record = highlight.ResolveSprite();
        if (record == null)
            return;
        float hx = record.inner.x - record.outer.x;
        float hy = record.inner.y - record.outer.y;

        float h = itemFont.size * itemFont.pixelScale * labelScale;
        float w = 0f;
        float y = -itemPadding.y;
        var labels = new List<UITextWidget>();
        foreach (string s in choices)
        {
            UITextWidget label = UIKitTools.AddWidget<UITextWidget>(menuObject);
            label.pivot = UIWidget.PivotPoint.PinTopLeft;
            label.font = itemFont;
            label.text = ItemText(s);
            label.color = labelColor;
            label.cachedTransform.localPosition = new Vector3(bx + itemPadding.x, y, -1f);
            label.SnapToPixels();
            if (labelScale != 1f)
                label.cachedTransform.localScale *= labelScale;
            y -= h + itemPadding.y;
            w = Mathf.Max(w, label.unitSize.x * h);
            UIEventRelay relay = UIEventRelay.GetOrAdd(label.gameObject);
            relay.whenHovered = ItemHovered;
            relay.whenPressed = ItemPressed;
            relay.payload = s;
            if (string.Equals(s, choiceText, System.StringComparison.Ordinal))
                HighlightItem(label, true);
            itemLabels.Add(label);
            labels.Add(label);
        }
        // Never narrower than the owner.
        w = Mathf.Max(w, bounds.size.x - 2f * (bx + itemPadding.x));
        // A font of no size gives rows of no height, which no collider can be fitted to.
        if (h > 0f)
        {
            foreach (UITextWidget label in labels)
            {
                BoxCollider box = UIKitTools.FitTouchCollider(label.gameObject);
                box.center = new Vector3(w * 0.5f / h, -0.5f, box.center.z);
                box.size = new Vector3(w / h, (h + itemPadding.y) / h, 1f);
            }
        }
        w += 2f * (bx + itemPadding.x);
        y -= by;
        background.cachedTransform.localScale = new Vector3(w, -y + by, 1f);
        float p = menuAtlas.pixelScale;
        highlight.cachedTransform.localScale =
            new Vector3(w - 2f * (bx + itemPadding.x) + 2f * hx * p, h + 2f * hy * p, 1f);

        bool up = OpensUp();
        if (animated)
        {
            float bottom = y + h;
            AnimateEntry(highlight, up, bottom);
            foreach (UITextWidget label in labels)
                AnimateEntry(label, up, bottom);
            FadeIn(background);
            GrowIn(background, up, bottom);
        }
        if (up)
            menu.localPosition = new Vector3(bounds.min.x, bounds.max.y - y - by, bounds.min.z);
    }

    string ItemText(string s)
    {
        if (!localized)
            return s;
        LanguageTable table = LanguageTable.instance;
        return table != null ? table.Get(s) : s;
    }

    // Automatically: upwards when the owner sits in the lower half of its event camera's view.
    bool OpensUp()
    {
        if (placement == Placement.OpensUp)
            return true;
        if (placement != Placement.Automatic)
            return false;
        UICamera eventCamera = UICamera.FindForLayer(gameObject.layer);
        if (eventCamera == null || eventCamera.attachedCamera == null)
            return false;
        return eventCamera.attachedCamera.WorldToViewportPoint(transform.position).y < kOpensUpBelow;
    }

    public void FadeIn(UIWidget widget)
    {
        Color full = widget.color;
        Color faded = full;
        faded.a = 0f;
        widget.color = faded;
        UIColorTween.Begin(widget.gameObject, kAnimationSeconds, full).easing = UITweenEasing.SineOut;
    }

    public void SlideIn(UIWidget widget, bool up, float bottom)
    {
        Transform t = widget.cachedTransform;
        Vector3 target = t.localPosition;
        t.localPosition = new Vector3(target.x, up ? bottom : 0f, target.z);
        UIPositionTween.Begin(widget.gameObject, kAnimationSeconds, target).easing = UITweenEasing.SineOut;
    }

    // The background grows from the height of one row; opening up, from its bottom edge.
    public void GrowIn(UIWidget widget, bool up, float bottom)
    {
        float m = itemFont.size * labelScale + 2f * backgroundInset;
        Transform t = widget.cachedTransform;
        Vector3 targetScale = t.localScale;
        t.localScale = new Vector3(targetScale.x, m, targetScale.z);
        UIScaleTween.Begin(widget.gameObject, kAnimationSeconds, targetScale).easing = UITweenEasing.SineOut;
        if (!up)
            return;
        Vector3 target = t.localPosition;
        t.localPosition = new Vector3(target.x, target.y - targetScale.y + m, target.z);
        UIPositionTween.Begin(widget.gameObject, kAnimationSeconds, target).easing = UITweenEasing.SineOut;
    }

    public void AnimateEntry(UIWidget widget, bool up, float bottom)
    {
        FadeIn(widget);
        SlideIn(widget, up, bottom);
    }
}
