using System;

namespace VeltoEngine
{
// Makes every private field of a script stored.
[AttributeUsage(AttributeTargets.Class)]
public sealed class SerializePrivateVariables : Attribute
{
}
}
