using System;

namespace VeltoEngine
{
// Makes a private field of a script stored and shown like a public one.
[AttributeUsage(AttributeTargets.Field)]
public sealed class SerializeField : Attribute
{
}
}
