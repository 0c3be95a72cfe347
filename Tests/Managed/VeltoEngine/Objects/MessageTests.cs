using NUnit.Framework;

namespace VeltoEngine.Tests
{
// Messages by method name, to the script behaviours of a game object, its subtree or its parents.
public class MessageTests
{
    [SetUp]
    public void ClearWhatWasHeard()
    {
        Listener.heard.Clear();
    }

    static GameObject Stage(string name, Transform parent, params System.Type[] scripts)
    {
        var stage = new GameObject(name, scripts);
        stage.transform.parent = parent;
        return stage;
    }

    [Test]
    public void EveryScriptWithTheMethodHearsItWithItsArgumentConverted()
    {
        GameObject drum = Stage("Drum", null, typeof(Listener), typeof(Spawner), typeof(ScoreKeeper));

        drum.SendMessage("OnScore", 300);
        drum.SendMessage("OnSpeed", 2);
        drum.GetComponent<Listener>().SendMessage("OnSpeed", 1.5, SendMessageOptions.DontRequireReceiver);
        drum.SendMessage("NoSuchMethod");

        Assert.AreEqual(new[] {"Drum: OnScore 300", "Drum: OnScore 300", "Drum: OnSpeed 2", "Drum: OnSpeed 2",
                               "Drum: OnSpeed 1.5", "Drum: OnSpeed 1.5"},
                        Listener.heard.ToArray());
    }

    [Test]
    public void ASendReachesOnlyItsOwnGameObjectAndAComponentBroadcastsFromIt()
    {
        GameObject stage = Stage("Stage", null, typeof(Listener));
        Stage("Lane", stage.transform, typeof(Listener));
        Listener listener = stage.GetComponent<Listener>();

        listener.SendMessage("OnBeat", SendMessageOptions.DontRequireReceiver);
        stage.SendMessage("OnBeat");
        Assert.AreEqual(new[] {"Stage: OnBeat", "Stage: OnBeat"}, Listener.heard.ToArray());
        listener.BroadcastMessage("OnBeat", SendMessageOptions.DontRequireReceiver);
        Assert.AreEqual(new[] {"Stage: OnBeat", "Stage: OnBeat", "Stage: OnBeat", "Lane: OnBeat"},
                        Listener.heard.ToArray());
    }

    [Test]
    public void TheShortFormsCarryTheirValueAndKeepTheirDirection()
    {
        GameObject stage = Stage("Stage", null, typeof(Listener));
        GameObject lane = Stage("Lane", stage.transform, typeof(Listener));

        lane.GetComponent<Listener>().SendMessage("OnScore", 10);
        lane.SendMessageUpwards("OnScore", 20);
        stage.BroadcastMessage("OnScore", 30);
        lane.SendMessageUpwards("OnBeat", SendMessageOptions.DontRequireReceiver);
        stage.SendMessage("OnBeat", SendMessageOptions.DontRequireReceiver);
        stage.BroadcastMessage("OnBeat", SendMessageOptions.DontRequireReceiver);

        Assert.AreEqual(new[] {"Lane: OnScore 10", "Lane: OnScore 20", "Stage: OnScore 20", "Stage: OnScore 30",
                               "Lane: OnScore 30", "Lane: OnBeat", "Stage: OnBeat", "Stage: OnBeat", "Stage: OnBeat",
                               "Lane: OnBeat"},
                        Listener.heard.ToArray());
    }

    [Test]
    public void AnInactiveGameObjectHearsNothing()
    {
        GameObject drum = Stage("Drum", null, typeof(Listener));
        GameObject stick = Stage("Stick", drum.transform, typeof(Listener));
        drum.SetActive(false);

        drum.SendMessage("OnBeat");
        drum.BroadcastMessage("OnBeat");
        stick.SendMessageUpwards("OnBeat");

        Assert.IsEmpty(Listener.heard);
    }

    [Test]
    public void BroadcastGoesDepthFirstAndUpwardsGoesNearestFirst()
    {
        GameObject stage = Stage("Stage", null, typeof(Listener));
        GameObject left = Stage("Left", stage.transform, typeof(Listener));
        GameObject leftNote = Stage("LeftNote", left.transform, typeof(Listener));
        GameObject right = Stage("Right", stage.transform, typeof(Listener));

        stage.BroadcastMessage("OnBeat");
        right.SendMessageUpwards("OnBeat");
        leftNote.SendMessageUpwards("OnBeat");

        Assert.AreEqual(new[] {"Stage: OnBeat", "Left: OnBeat", "LeftNote: OnBeat", "Right: OnBeat", "Right: OnBeat",
                               "Stage: OnBeat", "LeftNote: OnBeat", "Left: OnBeat", "Stage: OnBeat"},
                        Listener.heard.ToArray());
    }

    [Test]
    public void AComponentAddedDuringASendWaitsForTheNextOne()
    {
        GameObject drum = Stage("Drum", null, typeof(Spawner));

        drum.SendMessage("OnBeat");
        Assert.AreEqual(new[] {"Drum: spawns"}, Listener.heard.ToArray());

        drum.SendMessage("OnBeat");
        Assert.AreEqual(new[] {"Drum: spawns", "Drum: spawns", "Drum: OnBeat"}, Listener.heard.ToArray());
    }

    [Test]
    public void AReceiverDestroyedDuringASendIsSkipped()
    {
        GameObject drum = Stage("Drum", null, typeof(Silencer), typeof(Listener), typeof(Listener));

        drum.SendMessage("OnBeat");

        Assert.AreEqual(new[] {"Drum: silences", "Drum: OnBeat"}, Listener.heard.ToArray());
        Assert.AreEqual(2, drum.GetComponents<MonoBehaviour>().Length);
    }

    [Test]
    public void DestroyingTheGameObjectEndsTheSend()
    {
        GameObject stage = Stage("Stage", null, typeof(Listener));
        GameObject drum = Stage("Drum", stage.transform, typeof(SelfDestructor), typeof(Listener));
        Stage("Cymbal", stage.transform, typeof(Listener));

        stage.BroadcastMessage("OnBeat");

        Assert.IsFalse(drum);
        Assert.AreEqual(new[] {"Stage: OnBeat", "Drum: destructs", "Cymbal: OnBeat"}, Listener.heard.ToArray());
    }
}
}
