using System;

namespace VeltoEngine
{
// Runs an image effect before the transparent geometry renders.
[AttributeUsage(AttributeTargets.Method)]
public sealed class ImageEffectOpaque : Attribute
{
}
}
