using System.Collections;
using System.Reflection;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Hears a message in one of two overloads, and answers the engine's calls by name.
public class OverloadRecorder : MonoBehaviour
{
    public string heard = "";

    void Hear(int number) { heard += "int " + number + ";"; }
    void Hear(string text) { heard += "string " + text + ";"; }
    void Ping() { heard += "ping;"; }
    static int Twice(int value) { return value * 2; }
}

public class ScriptInvocationTests
{
    static object Call(string method, params object[] arguments)
    {
        MethodInfo entry = typeof(Camera).Assembly.GetType("VeltoEngine.SetupCoroutine")
                               .GetMethod(method, BindingFlags.Static | BindingFlags.NonPublic);
        return entry.Invoke(null, arguments);
    }

    // A message whose argument fits only the other overload reaches it through the reflection binder, whichever of
    // the two the engine found first.
    [Test]
    public void AMessageReachesTheOverloadThatTakesItsArgument()
    {
        var recorder = (OverloadRecorder)Play.AddScript("Overloads", typeof(OverloadRecorder));
        recorder.gameObject.SendMessage("Hear", "words");
        recorder.gameObject.SendMessage("Hear", 7);
        Assert.AreEqual("string words;int 7;", recorder.heard);
        Play.DestroyGameObject(recorder);
    }

    // By name, private methods included: an instance method with its argument or, without one, the one that takes
    // none; a static method of a type with its argument.
    [Test]
    public void InvokeMemberAndInvokeStaticCallPrivateMethodsByName()
    {
        var recorder = (OverloadRecorder)Play.AddScript("Overloads", typeof(OverloadRecorder));
        Call("InvokeMember", recorder, "Ping", null);
        Call("InvokeMember", recorder, "Hear", "more");
        Assert.AreEqual("ping;string more;", recorder.heard);
        Assert.AreEqual(42, Call("InvokeStatic", typeof(OverloadRecorder), "Twice", 21));
        var missing = Assert.Throws<TargetInvocationException>(() => Call("InvokeMember", recorder, "Twice", 1));
        Assert.IsInstanceOf<System.MissingMethodException>(missing.InnerException, "a static method is no instance method");
        Play.DestroyGameObject(recorder);
    }
}
}
