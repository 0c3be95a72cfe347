using System;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
public class MiddleException : Exception
{
    public MiddleException(string message, Exception inner) : base(message, inner)
    {
    }
}

[TestFixture]
public class StackTraceUtilityTests
{
    private string m_SourceFolder;

    [SetUp]
    public void SetUp()
    {
        m_SourceFolder = Path.GetDirectoryName(SourceFile()) + "/";
        StackTraceUtility.SetProjectFolder(m_SourceFolder);
    }

    [TearDown]
    public void TearDown()
    {
        StackTraceUtility.SetProjectFolder("");
    }

    private static string SourceFile([CallerFilePath] string path = "")
    {
        return path;
    }

    private static int Line([CallerLineNumber] int line = 0)
    {
        return line;
    }

    private static int s_ThrowLine;

    [MethodImpl(MethodImplOptions.NoInlining)]
    private static void Throw(int count, string text)
    {
        s_ThrowLine = Line(); throw new InvalidOperationException("inner " + text + count);
    }

    [MethodImpl(MethodImplOptions.NoInlining)]
    private static void Wrap(int depth)
    {
        try
        {
            if (depth == 1)
                Throw(1, "x");
            else
                Wrap(depth - 1);
        }
        catch (Exception e)
        {
            if (depth == 1)
                throw new MiddleException("middle", e);
            throw new ApplicationException("outer", e);
        }
    }

    private static Exception Caught(Action action)
    {
        try
        {
            action();
        }
        catch (Exception e)
        {
            return e;
        }
        throw new AssertionException("nothing was thrown");
    }

    [Test]
    public void FormatsAFrameWithItsFileCutToTheProject()
    {
        Exception e = Caught(() => Throw(7, "y"));
        string text = StackTraceUtility.ExtractFormattedStackTrace(new StackTrace(e, true));
        string expected = "VeltoEngineTests.StackTraceUtilityTests:Throw(Int32, String) " +
                          "(at StackTraceUtilityTests.cs:" + s_ThrowLine + ")\n";
        StringAssert.StartsWith(expected, text);
    }

    [Test]
    public void ExtractStackTraceStartsAtItsCaller()
    {
        int line = Line(); string trace = StackTraceUtility.ExtractStackTrace();
        StringAssert.StartsWith("VeltoEngineTests.StackTraceUtilityTests:ExtractStackTraceStartsAtItsCaller() (at " +
                                    "StackTraceUtilityTests.cs:" + line + ")\n",
                                trace);
    }

    [Test]
    public void AChainReadsFromTheInnermostOutward()
    {
        Exception e = Caught(() => Wrap(2));
        string message;
        string trace;
        StackTraceUtility.ExtractStringFromExceptionInternal(e, out message, out trace);
        Assert.AreEqual("InvalidOperationException: inner x1", message);

        int inner = trace.IndexOf("StackTraceUtilityTests.Throw", StringComparison.Ordinal);
        int middle = trace.IndexOf("Rethrow as MiddleException: middle\n", StringComparison.Ordinal);
        int outer = trace.IndexOf("Rethrow as ApplicationException: outer\n", StringComparison.Ordinal);
        int current = trace.IndexOf("VeltoEngineTests.StackTraceUtilityTests:AChainReadsFromTheInnermostOutward()",
                                    StringComparison.Ordinal);
        Assert.That(inner, Is.GreaterThanOrEqualTo(0));
        Assert.That(middle, Is.GreaterThan(inner));
        Assert.That(outer, Is.GreaterThan(middle));
        Assert.That(current, Is.GreaterThan(outer));
        StringAssert.StartsWith(message + "\n" + trace.Substring(0, current),
                                StackTraceUtility.ExtractStringFromException(e));
    }

    [Test]
    public void ASingleExceptionGivesItsTraceThenTheCurrentFrames()
    {
        Exception e = Caught(() => Throw(2, "z"));
        string message;
        string trace;
        StackTraceUtility.ExtractStringFromExceptionInternal(e, out message, out trace);
        Assert.AreEqual("InvalidOperationException: inner z2", message);
        StringAssert.StartsWith(e.StackTrace + "\n", trace);
        StringAssert.DoesNotContain("Rethrow as", trace);
        StringAssert.Contains("StackTraceUtilityTests:ASingleExceptionGivesItsTraceThenTheCurrentFrames()", trace);
    }

    [TestCase("   ", "Exception")]
    [TestCase("", "Exception")]
    [TestCase(" padded ", "Exception:  padded ")]
    public void ABlankMessageLeavesTheTypeNameAlone(string text, string expected)
    {
        string message;
        string trace;
        StackTraceUtility.ExtractStringFromExceptionInternal(new Exception(text), out message, out trace);
        Assert.AreEqual(expected, message);
    }

    [Test]
    public void OnlyExceptionsAreAccepted()
    {
        string message;
        string trace;
        Assert.Throws<ArgumentException>(
            () => StackTraceUtility.ExtractStringFromExceptionInternal(null, out message, out trace));
        Assert.Throws<ArgumentException>(
            () => StackTraceUtility.ExtractStringFromExceptionInternal("text", out message, out trace));
        Assert.Throws<InvalidCastException>(() => StackTraceUtility.IsSystemFrameLine(12));
    }

    [Test]
    public void FramesWithoutAMethodOrTypeAreLeftOutAndOnlyFilesGetALocation()
    {
        FakeTrace trace = new FakeTrace(
            new FakeFrame(null, "/any/File.cs", 1), new FakeFrame(new FakeMethod("Orphan", null), "/any/File.cs", 2),
            new FakeFrame(new FakeMethod("Run", new NamedType(null, "Global")), null, 0),
            new FakeFrame(new FakeMethod("Run", new NamedType("", "Loose")), null, 0),
            new FakeFrame(new FakeMethod("Log", new NamedType("VeltoEngine", "Debug")), m_SourceFolder + "Debug.cs", 3),
            new FakeFrame(new FakeMethod("Step", new NamedType("Game.Play", "Note"), typeof(float), typeof(Vector3)),
                          m_SourceFolder + "Play/Note.cs", 40),
            new FakeFrame(new FakeMethod("Other", new NamedType("Game", "Far")),
                          "/elsewhere" + m_SourceFolder + "Far.cs", 5),
            new FakeFrame(new FakeMethod("Log", new NamedType("Game", "Debug")), m_SourceFolder + "Debug.cs", 6));
        Assert.AreEqual("Global:Run()\n" + "Loose:Run()\n" + "VeltoEngine.Debug:Log()\n" +
                            "Game.Play.Note:Step(Single, Vector3) (at Play/Note.cs:40)\n" +
                            "Game.Far:Other() (at /elsewhere" + m_SourceFolder + "Far.cs:5)\n" +
                            "Game.Debug:Log() (at Debug.cs:6)\n",
                        StackTraceUtility.ExtractFormattedStackTrace(trace));
    }

    // The class library's trace text, put together by hand.
    private const string kRawTrace =
        "  at System.Collections.Generic.List`1[T].get_Item (System.Int32 index) [0x00009] in <0a1b2c3d>:0 \n" +
        "  at VeltoEngine.Transform.get_position () [0x00001] in <0a1b2c3d>:0 \n" +
        "  at Game.Player.Update () [0x0000c] in C:\\proj\\Assets\\Player.cs:14 \n" +
        "  at (wrapper managed-to-native) System.Reflection.RuntimeMethodInfo.InternalInvoke(object,object[])\n" +
        "--- End of stack trace from previous location where exception was thrown ---\n" +
        "\n" +
        "[0x00000] in <filename unknown>]\n" +
        "  at Game.Player.Start () [0x00000] in C:\\proj\\Assets\\Player.cs:3 \n" +
        "  at (wrapper synchronized) Game.Score.Add (System.Int32 n) [0x00002] in C:\\proj\\Assets\\Score.cs:8 \n" +
        "  at VeltoEngine.SetupCoroutine.InvokeMember (System.Object o, System.String n) [0x00010] in <ff>:0 \n" +
        "  at Game.Boot.Main () [0x00000] in C:\\proj\\Boot.cs:1 \n";

    [Test]
    public void StripModeKeepsTheEngineFrameThatGameCodeCalled()
    {
        StackTraceUtility.SetProjectFolder("C:\\proj\\");
        Assert.AreEqual("VeltoEngine.Transform.get_position ()\n" + "Game.Player.Update () (at Assets/Player.cs:14)\n" +
                            "Game.Player.Start () (at Assets/Player.cs:3)\n" +
                            "Game.Score.Add (System.Int32 n) (at Assets/Score.cs:8)\n",
                        StackTraceUtility.PostprocessStacktrace(kRawTrace, true));
    }

    [Test]
    public void FullModeRewritesEveryFrame()
    {
        StackTraceUtility.SetProjectFolder("C:\\proj\\");
        Assert.AreEqual(
            "System.Collections.Generic.List`1[T].get_Item (System.Int32 index) (at <0a1b2c3d>:0)\n" +
                "VeltoEngine.Transform.get_position () (at <0a1b2c3d>:0)\n" +
                "Game.Player.Update () (at Assets/Player.cs:14)\n" + "[0x00000] (at <filename unknown>])\n" +
                "Game.Player.Start () (at Assets/Player.cs:3)\n" +
                "Game.Score.Add (System.Int32 n) (at Assets/Score.cs:8)\n" +
                "VeltoEngine.SetupCoroutine.InvokeMember (System.Object o, System.String n) (at <ff>:0)\n" +
                "Game.Boot.Main () (at Boot.cs:1)\n",
            StackTraceUtility.PostprocessStacktrace(kRawTrace, false));
    }

    // One rule a case: a system frame on the last line has no next frame to yield to; the formatter's own
    // "Mono." frames collapse like the class library's; the wrappers' plumbing frames go in either mode; a line
    // that only opens with a bracket is a frame like any other.
    [TestCase("at Game.A () [0x1] in Game.cs:3\nat System.B () [0x2] in <x>:0", true,
              "Game.A () (at Game.cs:3)\nSystem.B () (at <x>:0)\n")]
    [TestCase("Mono.Runtime:Invoke()\nat System.C () [0x2] in <x>:0\nat Game.A () [0x1] in Game.cs:3\n", true,
              "System.C ()\nGame.A () (at Game.cs:3)\n")]
    [TestCase("at (wrapper delegate-invoke) <Module>.invoke_void ()\n" +
                  "at (wrapper runtime-invoke) object.runtime_invoke_void (object,intptr,intptr,intptr)\n" +
                  "at Game.A () [0x1] in Game.cs:3\n",
              false, "Game.A () (at Game.cs:3)\n")]
    [TestCase("[0x00000] in Game.cs:3\n", true, "[0x00000] (at Game.cs:3)\n")]
    public void EachLineRuleHolds(string raw, bool strip, string expected)
    {
        Assert.AreEqual(expected, StackTraceUtility.PostprocessStacktrace(raw, strip));
    }

    [Test]
    public void AnEmptyProjectFolderKeepsTheTrace()
    {
        StackTraceUtility.SetProjectFolder("");
        Assert.AreEqual("Game.Player.Update () (at C:/proj/Assets/Player.cs:14)\n",
                        StackTraceUtility.PostprocessStacktrace(
                            "  at Game.Player.Update () [0x0000c] in C:\\proj\\Assets\\Player.cs:14 ", true));
        Assert.AreEqual("", StackTraceUtility.PostprocessStacktrace(null, true));
    }

    [Test]
    public void ARealExceptionComesOutInTheLogsForm()
    {
        Exception e = Caught(() => Wrap(1));
        string message;
        string trace;
        StackTraceUtility.ExtractStringFromExceptionInternal(e, out message, out trace);
        string text = StackTraceUtility.PostprocessStacktrace(trace, true);
        string expected = "VeltoEngineTests.StackTraceUtilityTests.Throw (System.Int32 count, System.String text) " +
                          "(at StackTraceUtilityTests.cs:" + s_ThrowLine + ")\n";
        StringAssert.StartsWith(expected, text);
        StringAssert.Contains("Rethrow as MiddleException: middle\n", text);
        StringAssert.DoesNotContain(" [0x", text);
    }

    [TestCase("VeltoEngine.Transform:get_position()", ExpectedResult = true)]
    [TestCase("at VeltoEngine.Transform.get_position ()", ExpectedResult = true)]
    [TestCase("System.String:Format(String, Object[])", ExpectedResult = true)]
    [TestCase("at System.String.Format ()", ExpectedResult = true)]
    [TestCase("at Mono.Runtime.Invoke ()", ExpectedResult = true)]
    [TestCase("VeltoEngineTests.Foo:Bar()", ExpectedResult = false)]
    [TestCase("at Game.Player.Update ()", ExpectedResult = false)]
    [TestCase("Systematic.Thing:Do()", ExpectedResult = false)]
    public bool SystemFramesAreTheEnginesAndTheClassLibrarys(string line)
    {
        return StackTraceUtility.IsSystemFrameLine(line);
    }

    private sealed class FakeTrace : StackTrace
    {
        private readonly StackFrame[] m_Frames;

        public FakeTrace(params StackFrame[] frames)
        {
            m_Frames = frames;
        }

        public override int FrameCount
        {
            get { return m_Frames.Length; }
        }

        public override StackFrame GetFrame(int index)
        {
            return m_Frames[index];
        }
    }

    private sealed class FakeFrame : StackFrame
    {
        private readonly MethodBase m_Method;
        private readonly string m_File;
        private readonly int m_Line;

        public FakeFrame(MethodBase method, string file, int line)
        {
            m_Method = method;
            m_File = file;
            m_Line = line;
        }

        public override MethodBase GetMethod()
        {
            return m_Method;
        }

        public override string GetFileName()
        {
            return m_File;
        }

        public override int GetFileLineNumber()
        {
            return m_Line;
        }
    }

    private sealed class NamedType : TypeDelegator
    {
        private readonly string m_Namespace;
        private readonly string m_Name;

        public NamedType(string ns, string name) : base(typeof(object))
        {
            m_Namespace = ns;
            m_Name = name;
        }

        public override string Namespace
        {
            get { return m_Namespace; }
        }

        public override string Name
        {
            get { return m_Name; }
        }
    }

    private sealed class FakeMethod : MethodInfo
    {
        private readonly string m_Name;
        private readonly Type m_DeclaringType;
        private readonly Type[] m_Parameters;

        public FakeMethod(string name, Type declaringType, params Type[] parameters)
        {
            m_Name = name;
            m_DeclaringType = declaringType;
            m_Parameters = parameters;
        }

        public override string Name
        {
            get { return m_Name; }
        }

        public override Type DeclaringType
        {
            get { return m_DeclaringType; }
        }

        public override ParameterInfo[] GetParameters()
        {
            return Array.ConvertAll(m_Parameters, t => (ParameterInfo) new FakeParameter(t));
        }

        public override Type ReflectedType
        {
            get { return m_DeclaringType; }
        }

        public override MethodAttributes Attributes
        {
            get { return MethodAttributes.Public | MethodAttributes.Static; }
        }

        public override RuntimeMethodHandle MethodHandle
        {
            get { throw new NotSupportedException(); }
        }

        public override ICustomAttributeProvider ReturnTypeCustomAttributes
        {
            get { throw new NotSupportedException(); }
        }

        public override MethodInfo GetBaseDefinition()
        {
            return this;
        }

        public override object[] GetCustomAttributes(bool inherit)
        {
            return new object[0];
        }

        public override object[] GetCustomAttributes(Type attributeType, bool inherit)
        {
            return new object[0];
        }

        public override bool IsDefined(Type attributeType, bool inherit)
        {
            return false;
        }

        public override MethodImplAttributes GetMethodImplementationFlags()
        {
            return MethodImplAttributes.IL;
        }

        public override object Invoke(object target, BindingFlags flags, Binder binder, object[] arguments,
                                      CultureInfo culture)
        {
            throw new NotSupportedException();
        }
    }

    private sealed class FakeParameter : ParameterInfo
    {
        public FakeParameter(Type type)
        {
            ClassImpl = type;
        }
    }
}
}
