// What the sprite and texture widgets read of the base: the changed flag, and the panel without attaching to one.
public partial class UIWidget
{
    protected bool geometryChanged
    {
        get { return changed; }
    }

    protected UIPanelClip attachedPanelOrNull
    {
        get { return attachedPanel; }
    }
}
