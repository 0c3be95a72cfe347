using System;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class WrapperTests
{
    static Object FindNamed(string name)
    {
        foreach (Object found in Object.FindObjectsOfType(typeof(Object)))
        {
            if (found.name == name)
                return found;
        }
        return null;
    }

    [Test]
    public void NamesTravelIntactThroughBothConversions()
    {
        Object logo = FindNamed("Logo");
        string[] names = { "Lane", new string('n', 257), "Fähre über den Fluss", "二つ目の" + new string('x', 300) };

        foreach (string name in names)
        {
            logo.name = name;

            Assert.AreEqual(name, logo.name);
        }
    }

    [Test]
    public void TheSceneSearchLeavesOutAssets()
    {
        var names = new System.Collections.Generic.List<string>();
        foreach (Object found in Object.FindSceneObjectsOfType(typeof(Object)))
            names.Add(found.name);

        CollectionAssert.Contains(names, "Logo");
        CollectionAssert.DoesNotContain(names, "Red");
    }

    [Test]
    public void ASearchForWhatIsNoEngineObjectFindsNothing()
    {
        Assert.IsNull(Object.FindObjectsOfType(typeof(string)));
    }
}
}
