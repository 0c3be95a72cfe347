using System.Collections.Generic;
using VeltoEngine;

namespace Game.Tests.Screens
{
// The game objects a screen test makes, from its set-up on: its tear-down destroys whatever of them is left, whether
// the test passed or stopped part-way, so that none lives on into the next test. The test's host is the runner's.
public sealed class MadeObjects
{
    readonly HashSet<int> before = new HashSet<int>();

    public MadeObjects()
    {
        foreach (GameObject each in Object.FindObjectsOfType(typeof(GameObject)))
            before.Add(each.GetInstanceID());
    }

    public void DestroyTheRest()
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
