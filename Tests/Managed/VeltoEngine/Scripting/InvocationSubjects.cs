using System;

namespace VeltoEngine.Tests
{
// Methods that the native tests of calls into managed code look up and call (Tests/Scripting).
public class InvocationBase
{
    public int Inherited()
    {
        return 1;
    }

    public virtual string Describe()
    {
        return "base";
    }
}

public class InvocationSubject : InvocationBase
{
    public override string Describe()
    {
        return "subject";
    }

    public void Overloaded()
    {
    }

    public static int Overloaded(int value)
    {
        return value * 2;
    }

    public static bool Answer(bool value)
    {
        return value;
    }

    public static string Join(string text, int number, float fraction, Object engineObject)
    {
        return text + " " + number + " " + fraction + " " + (engineObject != null ? engineObject.name : "none");
    }

    public static void Throw(string message)
    {
        throw new InvalidOperationException(message);
    }
}
}
