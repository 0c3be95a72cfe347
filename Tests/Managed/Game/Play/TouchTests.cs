using System.Collections;
using System.Collections.Generic;
using Glimmer;
using System.Text;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// Following fingers over the lanes: the keys' fingers, landing, sliding, lifting, flicks and rub strokes.
public class TouchTests
{
    PlayStage stage;

    [SetUp]
    public void SetUp()
    {
        stage = PlayStage.Open();
    }

    [TearDown]
    public void TearDown()
    {
        foreach (KeyCode key in new[] { KeyCode.Z, KeyCode.X, KeyCode.C })
            Device.SetKey((int)key, false);
        stage.Close();
    }

    TouchCalcInfo Record(int finger)
    {
        foreach (TouchCalcInfo record in stage.controller.touchRecords)
        {
            if (record.touchId == finger)
                return record;
        }
        string known = "";
        foreach (TouchCalcInfo record in stage.controller.touchRecords)
            known += " " + record.touchId + "/" + record.state;
        Assert.Fail("no record of finger " + finger + ":" + known + " at " + stage.controller.songTime);
        return new TouchCalcInfo();
    }

    bool Tracked(int finger)
    {
        return System.Array.Exists(stage.controller.touchRecords, record => record.touchId == finger);
    }

    // The engine numbers the fingers itself: the id of the touch at that world point.
    static int EngineId(float worldX, float worldY)
    {
        var point = new Vector2(PlayStage.ScreenX(worldX), worldY * 100.0f);
        for (int i = 0; i < Input.touchCount; i++)
        {
            if ((Input.GetTouch(i).position - point).magnitude < 1.0f)
                return Input.GetTouch(i).fingerId;
        }
        Assert.Fail("no touch at " + point);
        return -1;
    }

    static void Touch(int finger, TouchPhase phase, float x, float y, float fromX)
    {
        Device.Touch(finger, phase, PlayStage.ScreenX(x), PlayStage.ScreenY(y), PlayStage.ScreenX(fromX),
                     PlayStage.ScreenY(y));
    }

    // Holding Z, X and C makes three fingers, one on each lane; Z taps the first note on time.
    [PlayTest(MaxFrames = 500)]
    public IEnumerator TheKeysAreFingersOnTheThreeLanes()
    {
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        var script = new TouchScript();
        script.At(PlayStage.Due(2), 0, () => Device.SetKey((int)KeyCode.Z, true));
        script.At(PlayStage.Due(2), 1, () => Device.SetKey((int)KeyCode.Z, false));
        for (int i = 0; i < 80 && stage.controller.score == 0; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(stage.controller, 1)))
                yield return frame;
        }
        Assert.AreEqual(200, stage.controller.score, "a tap in the inner window");
        Assert.AreEqual(1, stage.controller.grade0Count);

        Device.SetKey((int)KeyCode.Z, true);
        Device.SetKey((int)KeyCode.X, true);
        Device.SetKey((int)KeyCode.C, true);
        yield return null;
        Assert.AreEqual(0, Record(SimpleMainUpdate.KeyFingerZ).startLane);
        Assert.AreEqual(1, Record(SimpleMainUpdate.KeyFingerX).startLane);
        Assert.AreEqual(2, Record(SimpleMainUpdate.KeyFingerC).startLane);
        Vector2[] keyFingers = { Record(SimpleMainUpdate.KeyFingerZ).position,
                                 Record(SimpleMainUpdate.KeyFingerX).position,
                                 Record(SimpleMainUpdate.KeyFingerC).position };
        Assert.AreEqual(new[] { new Vector2(90, 192), new Vector2(3 * 90, 192), new Vector2(5 * 90, 192) }, keyFingers,
                        "a sixth of the width apart, a fifth of the height up");
    }

    // Where the lane touch effects were spawned, in the order they were made.
    static List<Vector3> TouchEffects(EffectSpawner spawner)
    {
        var at = new List<Vector3>();
        List<GameObject> made;
        if (spawner.pools.TryGetValue("Burst", out made))
        {
            foreach (GameObject effect in made)
                at.Add(effect.transform.Find("Ring").GetComponent<ParticleLayer>().emitterOffset);
        }
        return at;
    }

    // A finger shows the lane touch effect on the judge line where it lands and again on each lane it slides onto.
    [PlayTest(MaxFrames = 500)]
    public IEnumerator FingersLandSlideAndLift()
    {
        var spawner = stage.cameraObject.AddComponent<EffectSpawner>();
        spawner.effectCamera = stage.camera;
        stage.controller.laneTouchEffect = (GameObject)Resources.Load("Effects/Burst");
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        float lineY = stage.controller.judgeLineY;

        // A finger that lands beside the lanes is not followed, even when it slides onto one.
        Touch(1, TouchPhase.Began, 0.0f, 7.0f, 0.0f);
        Touch(2, TouchPhase.Began, PlayStage.LaneX(1), PlayStage.FingerY, PlayStage.LaneX(1));
        yield return null;
        int stray = EngineId(0.0f, 7.0f);
        int finger = EngineId(PlayStage.LaneX(1), PlayStage.FingerY);
        Assert.IsFalse(Tracked(stray));
        Assert.AreEqual(2, Record(finger).state, "first tracked frame");
        Assert.AreEqual(1, Record(finger).startLane);
        Assert.AreEqual(finger, stage.controller.laneAreas[1].touchId, "the lane knows the finger on it");
        Assert.AreEqual(new[] { new Vector3(PlayStage.LaneX(1), lineY, 0.0f) }, TouchEffects(spawner).ToArray());
        Touch(1, TouchPhase.Moved, 0.0f, PlayStage.FingerY, 0.0f);
        yield return null;
        Assert.IsFalse(Tracked(stray));
        Assert.AreEqual(3, Record(finger).state);

        // Sliding from lane 1 to lane 2.
        Touch(2, TouchPhase.Moved, PlayStage.LaneX(2), PlayStage.FingerY, PlayStage.LaneX(1));
        yield return null;
        Assert.AreEqual(1, Record(finger).previousLane);
        Assert.AreEqual(2, Record(finger).currentLane);
        Assert.AreEqual(finger, stage.controller.laneAreas[2].touchId);
        Assert.AreEqual(new[] { new Vector3(PlayStage.LaneX(1), lineY, 0.0f), new Vector3(PlayStage.LaneX(2), lineY, 0.0f) },
                        TouchEffects(spawner).ToArray(), "shown again on the lane slid onto");
        Assert.AreEqual(1, Record(finger).flickDirection, "a slide of a lane is a flick to the right");
        yield return null;
        Assert.AreEqual(1, Record(finger).flickDirection, "no motion keeps the direction");
        Touch(2, TouchPhase.Moved, PlayStage.LaneX(2) + 0.1f, PlayStage.FingerY, PlayStage.LaneX(2));
        yield return null;
        Assert.AreEqual(0, Record(finger).flickDirection, "10 pixels is less than the threshold of 16");
        Touch(2, TouchPhase.Moved, PlayStage.LaneX(2) + 0.2f, PlayStage.FingerY, PlayStage.LaneX(2) + 0.1f);
        yield return null;
        Assert.AreEqual(1, Record(finger).flickDirection, "20 pixels from where the last flick ended are more");

        // Lifted for one frame: ended, then back as a new touch with a new origin.
        Touch(2, TouchPhase.Ended, PlayStage.LaneX(2) + 0.2f, PlayStage.FingerY, PlayStage.LaneX(2) + 0.2f);
        yield return null;
        Assert.AreEqual(3, Record(finger).state, "the lifting frame still reports the finger");
        yield return null;
        Assert.AreEqual(4, Record(finger).state);
        Touch(2, TouchPhase.Began, PlayStage.LaneX(0), PlayStage.FingerY, PlayStage.LaneX(0));
        yield return null;
        Assert.AreEqual(finger, EngineId(PlayStage.LaneX(0), PlayStage.FingerY), "the engine gives the same id");
        Assert.AreEqual(2, Record(finger).state);
        Assert.AreEqual(new Vector2(PlayStage.ScreenX(PlayStage.LaneX(0)), 200), Record(finger).origin);

        // The stray finger lifts and lands again on a lane: now it is followed.
        Touch(1, TouchPhase.Ended, 0.0f, PlayStage.FingerY, 0.0f);
        Touch(2, TouchPhase.Ended, PlayStage.LaneX(0), PlayStage.FingerY, PlayStage.LaneX(0));
        yield return null;
        yield return null;
        yield return null;
        Assert.IsFalse(Tracked(finger), "freed the frame after it ended");
        Touch(1, TouchPhase.Began, PlayStage.LaneX(2), PlayStage.FingerY, PlayStage.LaneX(2));
        yield return null;
        Assert.AreEqual(2, Record(EngineId(PlayStage.LaneX(2), PlayStage.FingerY)).startLane);
        Touch(1, TouchPhase.Ended, PlayStage.LaneX(2), PlayStage.FingerY, PlayStage.LaneX(2));
    }

    // The id of a touch that began this frame at that world point, or -1.
    static int BeganId(float worldX, float worldY)
    {
        var point = new Vector2(PlayStage.ScreenX(worldX), worldY * 100.0f);
        for (int i = 0; i < Input.touchCount; i++)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.phase == TouchPhase.Began && (touch.position - point).magnitude < 1.0f)
                return touch.fingerId;
        }
        return -1;
    }

    // Holds on both outer lanes let go in their last frame, and a tap on the middle lane due as they end: the engine
    // gives the tap the id of a finger that has just lifted, and the tap is still a finger of its own, hit on time.
    [PlayTest(MaxFrames = 500)]
    public IEnumerator ATapAsHoldsEndIsHitThoughItTakesALiftedFingersId()
    {
        const string chart = "HEADER\nTITLE Test\nBPM 120\nLEVEL 3\nNOTES 3\nTEMPOS 0\nEND\nBODY\n" +
                             "EVENT 1 id 1 kind Hold lane 0 time 1.0 length 0.5 link 0\n" +
                             "EVENT 1 id 2 kind Hold lane 2 time 1.0 length 0.5 link 0\n" +
                             "EVENT 1 id 3 kind Tap lane 1 time 1.5 length 0 link 0\nEND\n";
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(Encoding.UTF8.GetBytes(chart));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        var script = new TouchScript();
        script.Down(1.0f, 0, 1, PlayStage.LaneX(0));
        script.Down(1.0f, 0, 2, PlayStage.LaneX(2));
        script.Up(1.5f, -1, 1, PlayStage.LaneX(0));
        script.Up(1.5f, -1, 2, PlayStage.LaneX(2));
        script.Tap(1.5f, 0, 3, 1);
        int holdId = -1;
        int tapId = -1;
        for (int i = 0; i < 200 && stage.controller.songTime < 1.8f; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(stage.controller, 1)))
                yield return frame;
            holdId = holdId < 0 ? BeganId(PlayStage.LaneX(0), PlayStage.FingerY) : holdId;
            tapId = tapId < 0 ? BeganId(PlayStage.LaneX(1), PlayStage.FingerY) : tapId;
        }
        Assert.AreEqual(holdId, tapId, "the engine gave the tap the id of the finger lifted from lane 0");
        Assert.AreEqual(5, stage.controller.grade0Count, "two hold starts, two hold ends and the tap");
        Assert.AreEqual(0, stage.controller.grade2Count);
        Assert.AreEqual(5, stage.controller.maxCombo);
    }

    // A stroke completes when the finger has gone far enough one way; the next must go the other way; without a
    // stroke for longer than the rub window the stroke flag drops.
    [PlayTest(MaxFrames = 500)]
    public IEnumerator RubStrokesAlternate()
    {
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        float x = PlayStage.LaneX(1);
        Touch(3, TouchPhase.Began, x, PlayStage.FingerY, x);
        yield return null;
        int id = EngineId(x, PlayStage.FingerY);
        yield return null;
        Assert.AreEqual(1, Record(id).rubDirection, "waiting for a stroke to the right");
        // The stage's thresholds are 0.02 of the 540 pixels' width for a stroke and 0.03 for a flick.
        Touch(3, TouchPhase.Moved, x + 0.13f, PlayStage.FingerY, x);
        yield return null;
        Assert.AreEqual(-1, Record(id).rubDirection, "13 pixels right complete a stroke");
        Assert.AreEqual(0, Record(id).flickDirection, "but are no flick");
        float strokeTime = Record(id).rubStrokeTime;
        Touch(3, TouchPhase.Moved, x + 0.6f, PlayStage.FingerY, x + 0.13f);
        yield return null;
        Assert.AreEqual(-1, Record(id).rubDirection, "another move right is no stroke");
        Assert.AreEqual(strokeTime, Record(id).rubStrokeTime);
        Touch(3, TouchPhase.Moved, x - 0.3f, PlayStage.FingerY, x + 0.6f);
        yield return null;
        Assert.AreEqual(1, Record(id).rubDirection, "back to the left");
        Assert.IsTrue(Record(id).rubStroke);
        for (int i = 0; i < 21; i++)
            yield return null;
        Assert.IsFalse(Record(id).rubStroke, "no stroke for more than half a second");
        Touch(3, TouchPhase.Ended, x - 0.3f, PlayStage.FingerY, x - 0.3f);
    }
}
}
