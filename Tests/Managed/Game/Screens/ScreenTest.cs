using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Screens
{
// The base of the screen tests: the game objects a test makes, from its set-up on, are destroyed after its own
// tear-down, whether the test passed, stopped part-way or its tear-down failed, so that none lives on into the next
// test. The runner runs this set-up before a derived class's and this tear-down after it. The test's host is the
// runner's.
public abstract class ScreenTest
{
    readonly HashSet<int> before = new HashSet<int>();

    [SetUp]
    public void NoteWhatIsThere()
    {
        before.Clear();
        foreach (GameObject each in Object.FindObjectsOfType(typeof(GameObject)))
            before.Add(each.GetInstanceID());
    }

    [TearDown]
    public void DestroyWhatTheTestLeft()
    {
        foreach (GameObject each in Object.FindObjectsOfType(typeof(GameObject)))
        {
            // Destroying a parent has destroyed its children.
            if (each == null || before.Contains(each.GetInstanceID()) ||
                each.GetComponent<VeltoEngine.Testing.TestHost>() != null)
                continue;
            Object.DestroyImmediate(each);
        }
    }
}
}
