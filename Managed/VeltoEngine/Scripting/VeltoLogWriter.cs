using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace VeltoEngine
{
// The console's standard output, so that what scripts write there reaches the engine's console as it was written.
public sealed class VeltoLogWriter : TextWriter
{
    public VeltoLogWriter()
    {
    }

    public override Encoding Encoding
    {
        get { return Encoding.UTF8; }
    }

    // Called once, after the assemblies are loaded.
    public static void Init()
    {
        Console.SetOut(new VeltoLogWriter());
    }

    public override void Write(char value)
    {
        WriteStringToVeltoLog(value.ToString());
    }

    public override void Write(string s)
    {
        WriteStringToVeltoLog(s);
    }

    // Null prints nothing; any other text is printed unchanged, without a line end of its own.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void WriteStringToVeltoLog(string s);
}
}
