using System;

namespace VeltoEngine.Tests
{
// What a script writes to the console, for the native test of the engine's console writer.
public static class ConsoleWriter
{
    public static void WriteSome()
    {
        Console.Write("two\nlines");
        Console.Write((string)null);
        Console.Write('!');
        Console.Write('\n');
        Console.WriteLine("end");
    }
}
}
