using System;

namespace VeltoEngine
{
// Thrown by GUIUtility.ExitGUI to leave a GUI pass at once; the pass ends without an error.
public sealed class ExitGUIException : Exception
{
}
}
