using System;
using System.Reflection;
using NUnit.Framework;
using VeltoEngineInternal;

namespace VeltoEngine.Tests
{
public class PointerReferenceTests
{
    sealed class Handle : PointerReference
    {
        public Handle(long pointer)
        {
            typeof(PointerReference).GetField("pointer", BindingFlags.Instance | BindingFlags.NonPublic)
                .SetValue(this, new IntPtr(pointer));
        }
    }

    [Test]
    public void AHandleWhoseObjectIsGoneEqualsNull()
    {
        var gone = new Handle(0);

        Assert.IsTrue(gone == null);
        Assert.IsFalse(gone);
        Assert.IsTrue(gone.Equals(null));
        Assert.IsTrue(gone.Equals("another type"), "Another type compares as null");
    }

    [Test]
    public void HandlesOfOneObjectAreEqualAndHashAlike()
    {
        var first = new Handle(0x1234_5678_9abc);
        var second = new Handle(0x1234_5678_9abc);

        Assert.IsTrue(first == second);
        Assert.IsTrue(first.Equals(second));
        Assert.AreEqual(first.GetHashCode(), second.GetHashCode());
        Assert.IsTrue(first);
        Assert.IsFalse(first == new Handle(0x1234_5678_9abd));
        Assert.IsFalse(first.Equals("another type"));
    }

    [Test]
    public void ARuleAttributeTellsTheRulesName()
    {
        Assert.AreEqual("ArrayOfArgument", new ResultTypeRuleAttribute(ResultTypeRule.ArrayOfArgument).ToString());
        Assert.AreEqual("any text", new ResultTypeRuleAttribute("any text").ToString());
    }

    [Test]
    public void WaitForSecondsKeepsWhatItIsGiven()
    {
        FieldInfo seconds = typeof(WaitForSeconds).GetField("seconds", BindingFlags.Instance | BindingFlags.NonPublic);

        Assert.AreEqual(0f, seconds.GetValue(new WaitForSeconds(0f)));
        Assert.AreEqual(-1f, seconds.GetValue(new WaitForSeconds(-1f)));
    }
}
}
