using System;

namespace VeltoEngine
{
// Marks a script that belongs to the editor, which the player does not run.
[AttributeUsage(AttributeTargets.Class)]
public sealed class EditorScriptAttribute : Attribute
{
}
}
