using System.Collections;
using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// Writes down the game objects that its game object's particles hit, or whose particles hit it.
public class ParticleHitListener : MonoBehaviour
{
    public readonly List<string> heard = new List<string>();

    void OnParticleCollision(GameObject other)
    {
        heard.Add(other.name);
    }
}

public class ParticleCollisionTests
{
    [PlayTest(MaxFrames = 100)]
    public IEnumerator AParticleHittingAColliderReachesTheScriptsOfBothGameObjects()
    {
        var wall = (ParticleHitListener)Play.AddScript("Wall", typeof(ParticleHitListener));
        wall.transform.position = new Vector3(0, 0, 2);
        wall.gameObject.AddComponent<BoxCollider>().size = new Vector3(4, 4, 0.2f);
        var spray = (ParticleHitListener)Play.AddScript("Spray", typeof(ParticleHitListener));
        Play.AddParticleSpray(spray, 10);

        while (wall.heard.Count == 0)
            yield return null;
        Assert.AreEqual(new[] {"Spray"}, wall.heard.ToArray());
        Assert.AreEqual(new[] {"Wall"}, spray.heard.ToArray());
    }
}
}
