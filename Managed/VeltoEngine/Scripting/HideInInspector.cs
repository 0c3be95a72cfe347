using System;

namespace VeltoEngine
{
// Keeps a stored field of a script out of the inspector.
[AttributeUsage(AttributeTargets.Field)]
public sealed class HideInInspector : Attribute
{
}
}
