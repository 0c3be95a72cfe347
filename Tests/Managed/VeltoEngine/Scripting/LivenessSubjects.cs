using System;
using System.IO;
using System.Threading;

namespace VeltoEngine.Tests
{
// Object graphs for the native tests of the managed-heap walk. Each made Object is a wrapper without an engine
// object, which is all the walk looks for.
public static class LivenessSubjects
{
    public struct Pair
    {
        public int weight;
        public Object target;
    }

    public class Holder
    {
        public Pair pair;
        public object[] list;
    }

    public static object[] MakeArray(int count)
    {
        var objects = new object[count];
        for (int i = 0; i < count; ++i)
            objects[i] = new Object();
        return objects;
    }

    public static Holder MakeHolder()
    {
        return new Holder {pair = new Pair {weight = 1, target = new Object()}};
    }

    // A wrapper behind a list that the walk passes through.
    public static Holder MakeHolderOfList()
    {
        return new Holder {pair = new Pair {target = null}, list = new object[] {new Object()}};
    }

    static Object s_Kept;
    static TextWriter s_Console;

    // A writer of the script's own, which holds a wrapper.
    class HoldingWriter : StringWriter
    {
        public Object held;
    }

    public static Object KeepInAStatic()
    {
        s_Kept = new Object();
        return s_Kept;
    }

    // A wrapper that only a static of the core library reaches: through the console's writer.
    public static Object HideBehindTheConsole()
    {
        s_Console = Console.Out;
        var held = new Object();
        Console.SetOut(new HoldingWriter {held = held});
        return held;
    }

    public static void ForgetTheStatics()
    {
        if (s_Console != null)
            Console.SetOut(s_Console);
        s_Console = null;
        s_Kept = null;
    }

    // A thread of the script's own, which counts and makes garbage until it is told to stop.
    static int s_Counted;
    static volatile bool s_Stop;
    static Thread s_Counter;

    public static void StartCounting()
    {
        s_Stop = false;
        s_Counted = 0;
        s_Counter = new Thread(() =>
        {
            while (!s_Stop)
            {
                GC.KeepAlive(new object[8]);
                Interlocked.Increment(ref s_Counted);
            }
        });
        s_Counter.IsBackground = true;
        s_Counter.Start();
    }

    public static void StopCounting()
    {
        s_Stop = true;
        s_Counter.Join();
        s_Counter = null;
    }

    // Two lists that share their one object.
    public static object[] MakeSharing()
    {
        var shared = new Object();
        return new object[] {new object[] {shared, "text"}, new object[] {shared}};
    }
}
}
