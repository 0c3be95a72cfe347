using System.Collections.Generic;

namespace VeltoEngine.Tests
{
// Script behaviours that note the messages they receive in one shared list, as "Game object name: what".
public class Listener : MonoBehaviour
{
    public static readonly List<string> heard = new List<string>();

    void OnBeat()
    {
        heard.Add(name + ": OnBeat");
    }

    void OnScore(int points)
    {
        heard.Add(name + ": OnScore " + points);
    }

    void OnSpeed(float speed)
    {
        heard.Add(name + ": OnSpeed " + speed);
    }
}

// Adds a listener beside itself when it hears a beat.
public class Spawner : MonoBehaviour
{
    void OnBeat()
    {
        Listener.heard.Add(name + ": spawns");
        gameObject.AddComponent<Listener>();
    }
}

// Destroys the next component of its game object when it hears a beat.
public class Silencer : MonoBehaviour
{
    void OnBeat()
    {
        Listener.heard.Add(name + ": silences");
        Component[] scripts = GetComponents<MonoBehaviour>();
        Object.DestroyImmediate(scripts[System.Array.IndexOf(scripts, this) + 1]);
    }
}

// Destroys its own game object when it hears a beat.
public class SelfDestructor : MonoBehaviour
{
    void OnBeat()
    {
        Listener.heard.Add(name + ": destructs");
        Object.DestroyImmediate(gameObject);
    }
}

public interface IScoreKeeper
{
}

public class ScoreKeeper : Listener, IScoreKeeper
{
}
}
