using System;
using System.Runtime.CompilerServices;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
// Internal calls of the tests' own, whose native side is Tests/Scripting/InternalCallProbe.cpp.
public static class InternalCallProbe
{
    public struct Reading
    {
        public int count;
        public float level;
        public double precise;
    }

    // Raises an ArgumentException with the text while it holds a lock and a guard object.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void RaiseWhileLocked(string text);

    // Raises, by kind: 0 an InvalidOperationException named by its class, 1 a NullReferenceException, 2 an
    // IndexOutOfRangeException, 3 a SecurityException and 4 a VeltoException, each with the text and the kind as
    // message; any other kind a NullReferenceException without message.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Raise(int kind, string text);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern int CountReleasedGuards();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool IsLockFree();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern Reading MakeReading(int count, float level);

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void Scale(ref Reading reading, float factor);

    // Logs the text on a native thread of its own and waits for it.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void LogFromNativeThread(string text);

    // Sets the build settings' debug-build flag.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetDebugBuild(bool isDebugBuild);

    // Sets the build settings' flag that the scripts have mouse messages.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetUsesOnMouseEvents(bool usesOnMouseEvents);

    // Gives the game object the tag number as it is, whether a name stands for it or not.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern void SetTagNumber(GameObject gameObject, int tag);
}

public class InternalCallTests
{
    [Test]
    public void ARaisedExceptionArrivesAfterTheNativeSideUnwound()
    {
        int released = InternalCallProbe.CountReleasedGuards();

        ArgumentException raised = Assert.Throws<ArgumentException>(() => InternalCallProbe.RaiseWhileLocked("bad lane"));

        Assert.AreEqual("bad lane", raised.Message);
        Assert.AreEqual(released + 1, InternalCallProbe.CountReleasedGuards());
        Assert.IsTrue(InternalCallProbe.IsLockFree());
    }

    [TestCase(0, typeof(InvalidOperationException), "lane 0")]
    [TestCase(1, typeof(NullReferenceException), "lane 1")]
    [TestCase(2, typeof(IndexOutOfRangeException), "lane 2")]
    [TestCase(3, typeof(System.Security.SecurityException), "lane 3")]
    [TestCase(4, typeof(VeltoException), "lane 4")]
    [TestCase(5, typeof(NullReferenceException), "")]
    public void EachRaiseArrivesAsItsOwnExceptionWithItsFormattedMessage(int kind, Type type, string message)
    {
        Exception raised = Assert.Throws(type, () => InternalCallProbe.Raise(kind, "lane"));

        Assert.AreEqual(message, raised.Message);
    }

    [Test]
    public void ValueTypesTravelByValueAndByReference()
    {
        InternalCallProbe.Reading reading = InternalCallProbe.MakeReading(3, 0.25f);

        Assert.AreEqual(3, reading.count);
        Assert.AreEqual(0.25f, reading.level);
        Assert.AreEqual(0.75, reading.precise);

        InternalCallProbe.Scale(ref reading, 2.0f);

        Assert.AreEqual(6, reading.count);
        Assert.AreEqual(0.5f, reading.level);
    }
}
}
