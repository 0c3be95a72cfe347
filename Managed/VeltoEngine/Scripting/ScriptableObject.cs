using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The base of script classes whose objects are data of their own, with a native object but no game object.
public class ScriptableObject : Object
{
    public ScriptableObject()
    {
        Internal_CreateScriptableObject(this);
    }

    // Gives an object made with `new` its native object, with a warning; nothing for one that has it already.
    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void Internal_CreateScriptableObject(ScriptableObject self);
}
}
