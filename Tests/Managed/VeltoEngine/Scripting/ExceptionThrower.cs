using System;
using System.Runtime.CompilerServices;

namespace VeltoEngineTests
{
// A script method for native tests to call: it fails inside a handler, which wraps the failure.
public static class ExceptionThrower
{
    public static void ThrowWrapped()
    {
        try
        {
            Fail();
        }
        catch (Exception e)
        {
            throw new ApplicationException("while playing", e);
        }
    }

    [MethodImpl(MethodImplOptions.NoInlining)]
    static void Fail()
    {
        throw new InvalidOperationException("the note is gone");
    }

    // Fails inside the class library, frames below the script.
    public static int ReadPastTheEnd()
    {
        return new System.Collections.Generic.List<int>()[3];
    }
}
}
