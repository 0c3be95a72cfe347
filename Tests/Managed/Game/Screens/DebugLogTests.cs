using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;
using VeltoEngine.Tests;

namespace Game.Tests.Screens
{
public class DebugLogTests : ScreenTest
{
    readonly List<string> heard = new List<string>();

    [SetUp]
    public void Listen()
    {
        heard.Clear();
        Application.RegisterLogCallback((message, stack, type) => heard.Add(type + ": " + message));
    }

    [TearDown]
    public void StopListening()
    {
        Application.RegisterLogCallback(null);
        InternalCallProbe.SetDebugBuild(true);
    }

    // Every form once, with and without a context object.
    static void WriteEveryForm(Object context)
    {
        DebugLog.Log("told");
        DebugLog.LogWithObject("told with", context);
        DebugLog.LogWarning("warned alone");
        DebugLog.LogWarningWithObject("warned", context);
        DebugLog.LogError("failed alone");
        DebugLog.LogErrorWithObject("failed with", context);
        DebugLog.Log(null);
        DebugLog.LogError(null);
        DebugLog.LogException(new System.InvalidOperationException("thrown"));
        DebugLog.LogExceptionWithObject(new System.InvalidOperationException("thrown with"), context);
        DebugLog.DrawLine(Vector3.zero, Vector3.one);
        DebugLog.DrawLine(Vector3.zero, Vector3.one, Color.red);
        DebugLog.Break();
    }

    // The tests' data is a debug build, so every form writes at its own level; a null message writes the engine's
    // text for null.
    [Test]
    public void ADebugBuildWritesEveryKindOfLine()
    {
        Assert.IsTrue(DebugLog.IsEnabled);
        var context = new GameObject("Context");
        try
        {
            WriteEveryForm(context);
            CollectionAssert.AreEqual(new[] { "Log: told", "Log: told with", "Warning: warned alone", "Warning: warned",
                                              "Error: failed alone", "Error: failed with", "Log: Null", "Error: Null" },
                                      heard.GetRange(0, 8), string.Join("\n", heard.ToArray()));
            Assert.AreEqual(10, heard.Count);
            StringAssert.StartsWith("Exception: InvalidOperationException: thrown", heard[8]);
            StringAssert.StartsWith("Exception: InvalidOperationException: thrown with", heard[9]);
        }
        finally
        {
            Object.DestroyImmediate(context);
        }
    }

    // A release build writes and draws nothing, errors included; the build kind is asked at each call, so the first
    // call after it turns back into a debug build writes again.
    [Test]
    public void AReleaseBuildWritesNothing()
    {
        var context = new GameObject("Context");
        try
        {
            DebugLog.Log("before");
            InternalCallProbe.SetDebugBuild(false);
            Assert.IsFalse(DebugLog.IsEnabled);
            WriteEveryForm(context);
            InternalCallProbe.SetDebugBuild(true);
            DebugLog.Log("after");
            CollectionAssert.AreEqual(new[] { "Log: before", "Log: after" }, heard);
        }
        finally
        {
            Object.DestroyImmediate(context);
        }
    }
}
}
