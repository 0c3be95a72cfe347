using System;

namespace VeltoEngine
{
// Names a component that the game object of a script must have; a script may carry several.
[AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
public sealed class RequiredComponentAttribute : Attribute
{
    internal Type firstType;
    internal Type secondType;
    internal Type thirdType;

    public RequiredComponentAttribute(Type requiredComponent)
    {
        firstType = requiredComponent;
    }
}
}
