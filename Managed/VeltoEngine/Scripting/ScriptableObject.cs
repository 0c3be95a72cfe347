namespace VeltoEngine
{
// The base of scripts that are assets of their own rather than components.
public class ScriptableObject : Object
{
}
}
