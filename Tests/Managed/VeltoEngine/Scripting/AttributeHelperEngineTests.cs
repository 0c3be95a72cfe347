using System;
using System.Reflection;
using System.Runtime.Serialization;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
[RequiredComponent(typeof(Component))]
public class NeedsOne : MonoBehaviour
{
}

[RequiredComponent(typeof(Component))]
[RequiredComponent(typeof(Behaviour))]
public class NeedsTwo : MonoBehaviour
{
}

public class InheritsNeed : NeedsOne
{
}

[RequiredComponent(typeof(Behaviour))]
public class NeedsMoreThanItsBase : NeedsOne
{
}

[EditorScript]
public class EditorTool : MonoBehaviour
{
}

public class DerivedEditorTool : EditorTool
{
}

public class AttributeHelperEngineTests
{
    [Test]
    public void AScriptRightBelowMonoBehaviourWithOneAttributeGetsItsThreeFields()
    {
        Assert.AreEqual(new Type[] {typeof(Component), null, null},
                        AttributeHelperEngine.GetRequiredComponents(typeof(NeedsOne)));
    }

    [Test]
    public void SeveralAttributesOrAnInheritedOneGiveOnlyTheTypesGiven()
    {
        Type[] two = AttributeHelperEngine.GetRequiredComponents(typeof(NeedsTwo));
        Assert.AreEqual(2, two.Length);
        CollectionAssert.AreEquivalent(new[] {typeof(Component), typeof(Behaviour)}, two);
        Assert.AreEqual(new[] {typeof(Component)}, AttributeHelperEngine.GetRequiredComponents(typeof(InheritsNeed)));
        Assert.AreEqual(new[] {typeof(Behaviour), typeof(Component)},
                        AttributeHelperEngine.GetRequiredComponents(typeof(NeedsMoreThanItsBase)),
                        "a class's own requirements come before its base's");
    }

    [TestCase(typeof(MonoBehaviour))]
    [TestCase(typeof(EditorTool))]
    public void AClassWithoutTheAttributeRequiresNothing(Type script)
    {
        Assert.IsNull(AttributeHelperEngine.GetRequiredComponents(script));
    }

    [Test]
    public void AnEditorScriptIsKnownThroughItsBases()
    {
        Assert.IsTrue(AttributeHelperEngine.CheckIsEditorScript(typeof(EditorTool)));
        Assert.IsTrue(AttributeHelperEngine.CheckIsEditorScript(typeof(DerivedEditorTool)));
        Assert.IsFalse(AttributeHelperEngine.CheckIsEditorScript(typeof(NeedsOne)));
        Assert.IsFalse(AttributeHelperEngine.CheckIsEditorScript(typeof(MonoBehaviour)));
    }
}

public class VeltoExceptionTests
{
    [Test]
    public void EveryConstructorGivesTheEnginesResultCode()
    {
        var inner = new InvalidOperationException("inner");
        foreach (var exception in new[] {new VeltoException(), new VeltoException("x"), new VeltoException("x", inner)})
            Assert.AreEqual(unchecked((int)0x80004003), exception.HResult);
        Assert.AreEqual("x", new VeltoException("x").Message);
        Assert.AreSame(inner, new VeltoException("x", inner).InnerException);
    }

    // One made again from its stored data keeps the code stored with it.
    [Test]
    public void AnExceptionReadFromItsDataKeepsTheStoredResultCode()
    {
        var stored = new SerializationInfo(typeof(VeltoException), new FormatterConverter());
        new VeltoException("x").GetObjectData(stored, new StreamingContext());
        var changed = new SerializationInfo(typeof(VeltoException), new FormatterConverter());
        foreach (SerializationEntry entry in stored)
            changed.AddValue(entry.Name, entry.Name == "HResult" ? 5 : entry.Value, entry.ObjectType);

        var read = (VeltoException)Activator.CreateInstance(typeof(VeltoException),
                                                            BindingFlags.NonPublic | BindingFlags.Instance, null,
                                                            new object[] {changed, new StreamingContext()}, null);

        Assert.AreEqual(5, read.HResult);
        Assert.AreEqual("x", read.Message);
    }
}

public class UnhandledExceptionHandlerTests
{
    // Once the assemblies are loaded the engine listens to the domain for exceptions that no script caught.
    [Test]
    public void TheEngineHearsExceptionsThatNoScriptCaught()
    {
        FieldInfo field =
            typeof(AppDomain).GetField("UnhandledException", BindingFlags.NonPublic | BindingFlags.Instance);
        Assert.IsNotNull(field);
        var handlers = field.GetValue(AppDomain.CurrentDomain) as Delegate;
        Assert.IsNotNull(handlers, "nothing listens");
        bool heard = false;
        foreach (Delegate each in handlers.GetInvocationList())
            heard |= each.Method.DeclaringType == typeof(UnhandledExceptionHandler) &&
                     each.Method.Name == "HandleUnhandledException";
        Assert.IsTrue(heard);
    }

    // Only the main thread stops the player; on another thread the handler returns.
    [Test]
    public void AnExceptionNoScriptCaughtOnAnotherThreadLeavesThePlayerRunning()
    {
        MethodInfo handler = typeof(UnhandledExceptionHandler)
                                 .GetMethod("HandleUnhandledException", BindingFlags.NonPublic | BindingFlags.Static);
        var arguments = new UnhandledExceptionEventArgs(new InvalidOperationException("lost"), false);
        bool returned = false;
        var worker = new System.Threading.Thread(() =>
        {
            handler.Invoke(null, new object[] {null, arguments});
            returned = true;
        });
        worker.Start();
        Assert.IsTrue(worker.Join(60000), "the handler came back");
        Assert.IsTrue(returned);
    }
}
}
