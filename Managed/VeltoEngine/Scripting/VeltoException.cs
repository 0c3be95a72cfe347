using System;
using System.Runtime.Serialization;

namespace VeltoEngine
{
// The engine's own exception: the script API throws it for misuse, and internal calls raise it when they fail in a
// way that scripts should see.
[Serializable]
public class VeltoException : Exception
{
    const int Result = unchecked((int)0x80004003);

    public VeltoException() : base("A Velto engine call failed.")
    {
        HResult = Result;
    }

    public VeltoException(string message) : base(message)
    {
        HResult = Result;
    }

    public VeltoException(string message, Exception innerException) : base(message, innerException)
    {
        HResult = Result;
    }

    protected VeltoException(SerializationInfo info, StreamingContext context) : base(info, context)
    {
    }
}
}
