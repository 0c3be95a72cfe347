using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Text;
using NUnit.Framework;

namespace VeltoEngine.Testing
{
// The managed half of the test runner. The native half lists the tests, makes one of its own tests of each, and runs
// one like this: Start, then a frame of the engine and Step for as long as they answer true, then Finish. A test is
// a public method with [Test] or [PlayTest] of a class in a test assembly (this one, and each loaded assembly whose name
// ends in ".Tests", such as the game's), or one case of a method with [TestCase]s,
// named "Method/N" for its Nth case; each run gets a new instance of the class, with NUnit's [SetUp] and [TearDown]
// methods around it. Main thread only.
public static class TestRunner
{
    const string kTestAssemblyEnding = ".Tests";
    static object fixture;
    static MethodInfo testMethod;
    static TestCaseAttribute testCase;
    static IEnumerator frames;
    static TestHost host;
    static int framesLeft;
    static string failure;

    // Names of the form "Namespace.Class.Method", or "Namespace.Class.Method/N" for a case, in name order.
    public static string[] ListTests()
    {
        var names = new List<string>();
        foreach (Type type in TestTypes())
        {
            foreach (MethodInfo method in type.GetMethods(BindingFlags.Public | BindingFlags.Instance))
            {
                if (IsTest(method))
                    names.Add(type.FullName + "." + method.Name);
                TestCaseAttribute[] cases = GetTestCases(method);
                for (int i = 0; i < cases.Length; ++i)
                    names.Add(type.FullName + "." + method.Name + "/" + i);
            }
        }
        names.Sort(string.CompareOrdinal);
        return names.ToArray();
    }

    static List<Assembly> TestAssemblies()
    {
        var assemblies = new List<Assembly> { typeof(TestRunner).Assembly };
        foreach (Assembly assembly in AppDomain.CurrentDomain.GetAssemblies())
        {
            if (assembly != assemblies[0] && assembly.GetName().Name.EndsWith(kTestAssemblyEnding, StringComparison.Ordinal))
                assemblies.Add(assembly);
        }
        return assemblies;
    }

    static List<Type> TestTypes()
    {
        var types = new List<Type>();
        foreach (Assembly assembly in TestAssemblies())
            types.AddRange(assembly.GetTypes());
        return types;
    }

    static Type FindTestType(string fullName)
    {
        foreach (Assembly assembly in TestAssemblies())
        {
            Type type = assembly.GetType(fullName);
            if (type != null)
                return type;
        }
        return null;
    }

    // Runs the test up to its first frame; true when it waits for one.
    public static bool Start(string name)
    {
        fixture = null;
        testMethod = null;
        testCase = null;
        frames = null;
        failure = null;
        int split = name.LastIndexOf('.');
        Type type = split > 0 ? FindTestType(name.Substring(0, split)) : null;
        string methodName = split > 0 ? name.Substring(split + 1) : name;
        int caseIndex = -1;
        int caseSplit = methodName.IndexOf('/');
        if (caseSplit > 0 && int.TryParse(methodName.Substring(caseSplit + 1), out caseIndex))
            methodName = methodName.Substring(0, caseSplit);
        testMethod = type != null ? type.GetMethod(methodName) : null;
        if (testMethod != null && caseIndex >= 0)
        {
            TestCaseAttribute[] cases = GetTestCases(testMethod);
            testCase = caseIndex < cases.Length ? cases[caseIndex] : null;
        }
        if (testMethod == null || (testCase == null && !IsTest(testMethod)))
        {
            failure = "There is no test " + name;
            return false;
        }

        try
        {
            fixture = Activator.CreateInstance(type);
            RunSetUps();
            object result = testCase != null ? RunCase() : testMethod.Invoke(fixture, null);
            PlayTestAttribute play = GetPlayTest(testMethod);
            if (play == null)
                return false;
            frames = result as IEnumerator;
            if (frames == null)
                throw new InvalidOperationException("A [PlayTest] returns IEnumerator");
            framesLeft = play.MaxFrames;
            Wait.TakeFramesWaited();
            return Advance(true);
        }
        catch (Exception exception)
        {
            Fail(exception);
            return false;
        }
    }

    // After one frame: goes on to the next wait; true while the test waits.
    public static bool Step()
    {
        if (frames == null)
            return false;
        try
        {
            framesLeft -= 1 - Wait.TakeFramesWaited();
            if (framesLeft < 0)
                throw new AssertionException("Still running after " + GetPlayTest(testMethod).MaxFrames + " frames");
            return Advance(false);
        }
        catch (Exception exception)
        {
            Fail(exception);
            return false;
        }
    }

    // Null when the test passed; else what failed and where.
    public static string Finish()
    {
        if (fixture != null)
            RunTearDowns();
        fixture = null;
        frames = null;
        host = null;
        return failure;
    }

    // A [PlayTest] runs as a coroutine of a behaviour of the runner, so that it can wait for anything a coroutine can.
    // True while it waits.
    static bool Advance(bool starting)
    {
        if (starting)
        {
            host = (TestHost)Play.AddScript("Test Host", typeof(TestHost));
            host.StartCoroutine(host.Run(frames));
        }
        if (host.failure != null)
        {
            frames = null;
            Fail(host.failure);
            return false;
        }
        if (!host.finished && host == null)
            throw new InvalidOperationException("The test destroyed its host");
        if (host.finished)
            frames = null;
        return frames != null;
    }

    static bool IsTest(MethodInfo method)
    {
        return method.GetParameters().Length == 0 &&
               (method.IsDefined(typeof(TestAttribute), false) || GetPlayTest(method) != null);
    }

    // Listing and running read the cases in the same order, so an index names one case.
    static TestCaseAttribute[] GetTestCases(MethodInfo method)
    {
        return (TestCaseAttribute[])method.GetCustomAttributes(typeof(TestCaseAttribute), false);
    }

    // Arguments are converted to the parameters' types as NUnit does, an int for a float parameter say, and a
    // case with an ExpectedResult compares it with what the method returned. Answers what the method returned: the
    // frames of a case of a [PlayTest], which run as that test's do.
    static object RunCase()
    {
        ParameterInfo[] parameters = testMethod.GetParameters();
        object[] given = testCase.Arguments;
        if (given.Length != parameters.Length)
            throw new InvalidOperationException("A case of " + testMethod.Name + " has " + given.Length +
                                                " arguments for " + parameters.Length + " parameters");
        object[] arguments = new object[given.Length];
        for (int i = 0; i < given.Length; ++i)
            arguments[i] = ConvertArgument(given[i], parameters[i].ParameterType);
        object result;
        try
        {
            result = testMethod.Invoke(fixture, arguments);
        }
        catch (TargetInvocationException exception)
        {
            throw new TestCaseFailure(DescribeCase(arguments), exception.InnerException);
        }
        if (!testCase.HasExpectedResult)
            return result;
        try
        {
            Assert.AreEqual(ConvertArgument(testCase.ExpectedResult, testMethod.ReturnType), result);
        }
        catch (AssertionException exception)
        {
            throw new TestCaseFailure(DescribeCase(arguments), exception);
        }
        return result;
    }

    static object ConvertArgument(object value, Type type)
    {
        if (value == null || type.IsInstanceOfType(value) || !(value is IConvertible))
            return value;
        return Convert.ChangeType(value, type, System.Globalization.CultureInfo.InvariantCulture);
    }

    static string DescribeCase(object[] arguments)
    {
        var text = new StringBuilder(testMethod.Name).Append('(');
        for (int i = 0; i < arguments.Length; ++i)
        {
            if (i > 0)
                text.Append(", ");
            text.Append(arguments[i] == null ? "null" : arguments[i].ToString());
        }
        return text.Append(')').ToString();
    }

    // Carries the failure of one case with the arguments that made it.
    sealed class TestCaseFailure : Exception
    {
        public TestCaseFailure(string description, Exception inner) : base(description, inner)
        {
        }
    }

    static PlayTestAttribute GetPlayTest(MethodInfo method)
    {
        object[] attributes = method.GetCustomAttributes(typeof(PlayTestAttribute), false);
        return attributes.Length > 0 ? (PlayTestAttribute)attributes[0] : null;
    }

    // As NUnit orders them: the set-ups of a base class before those of the class derived from it; the first that
    // throws ends the set-up (the tear-downs still run).
    static void RunSetUps()
    {
        foreach (MethodInfo method in Marked(typeof(SetUpAttribute), true))
            method.Invoke(fixture, null);
    }

    // The tear-downs of a derived class before those of its base, each run even when one before it threw, so that
    // a base's tear-down still puts back what its set-up changed; the first failure is the one reported.
    static void RunTearDowns()
    {
        foreach (MethodInfo method in Marked(typeof(TearDownAttribute), false))
        {
            try
            {
                method.Invoke(fixture, null);
            }
            catch (Exception exception)
            {
                Fail(exception);
            }
        }
    }

    // The fixture's methods with the attribute, class by class (the base's first or last), each class's in the order
    // reflection gives them. A virtual method is taken once, where it is first declared.
    static List<MethodInfo> Marked(Type attribute, bool baseFirst)
    {
        var levels = new List<List<MethodInfo>>();
        for (Type level = fixture.GetType(); level != null; level = level.BaseType)
        {
            var marked = new List<MethodInfo>();
            foreach (MethodInfo method in level.GetMethods(BindingFlags.Public | BindingFlags.Instance |
                                                           BindingFlags.DeclaredOnly))
            {
                if (method.GetBaseDefinition().DeclaringType == level && method.IsDefined(attribute, true))
                    marked.Add(method);
            }
            levels.Add(marked);
        }
        if (baseFirst)
            levels.Reverse();
        var methods = new List<MethodInfo>();
        foreach (List<MethodInfo> level in levels)
            methods.AddRange(level);
        return methods;
    }

    static void Fail(Exception exception)
    {
        while (exception is TargetInvocationException && exception.InnerException != null)
            exception = exception.InnerException;
        if (failure != null)
            return;
        var text = new StringBuilder();
        if (exception is TestCaseFailure)
        {
            text.Append(exception.Message).Append(": ");
            exception = exception.InnerException;
        }
        if (!(exception is AssertionException))
            text.Append(exception.GetType().FullName).Append(": ");
        text.Append(exception.Message.Trim()).Append('\n').Append(exception.StackTrace);
        failure = text.ToString();
    }
}
}
