using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The game object's first GUI text, and on a game object its first GUI element of any kind, or null.
public partial class Component
{
    public extern GUIText guiText
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}

public sealed partial class GameObject
{
    public extern GUIText guiText
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern GUIElement guiElement
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
