using System.Collections;
using System.Collections.Generic;
using Game.Tests.Server;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Tests;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// A play screen made in code around the real controller: a 540 x 960 screen seen by an orthographic camera with one
// world unit to 100 pixels, three lanes of 1.5 units with their touch areas, the judge line at y 1, note parts
// named as the palette's keys, the loopback server answering the stamina request, and the carrier with the test
// song of Tests/Content (Songs/allkinds: 120 beats a minute, so beat b is due at song time 0.5 b - 0.2).
public class PlayStage
{
    public const float FrameSeconds = 0.025f;
    public const float LaneWidth = 1.5f;
    public const float FingerY = 2.0f;
    public const string StaminaReply = "{\"stamina\":4,\"nextStaminaTime\":1800000000,\"staminaMax\":5}";

    public GameObject cameraObject;
    public Camera camera;
    public SimpleMainUpdate controller;
    public PlaySettings carrier;
    public ScreenFader fader;
    public GameObject notes;
    public List<GameObject> made = new List<GameObject>();

    public static PlayStage Open(bool serveStamina = true)
    {
        GameData.Open();
        if (serveStamina)
            GameData.Serve("api/stamina", StaminaReply);
        OffscreenDevice.Open(540, 960);
        Device.UseScreen();
        var stage = new PlayStage();
        stage.Build();
        return stage;
    }

    GameObject Make(string name)
    {
        var made = new GameObject(name);
        this.made.Add(made);
        return made;
    }

    public void Build()
    {
        cameraObject = Make("NoteCamera");
        cameraObject.transform.position = new Vector3(0.0f, 4.8f, -10.0f);
        camera = (Camera)cameraObject.AddComponent(typeof(Camera));
        camera.orthographic = true;
        camera.orthographicSize = 4.8f;
        for (int lane = 0; lane < 3; lane++)
        {
            var area = new GameObject("Lane" + lane);
            area.transform.parent = cameraObject.transform;
            area.transform.position = new Vector3(LaneX(lane), 0.0f, 0.0f);
            ScreenMeshBuilder quad = area.AddComponent<ScreenMeshBuilder>();
            float half = LaneWidth / 2.0f;
            quad.vertices = new[] { new Vector3(-half, 0.0f, 0.0f), new Vector3(-half, 6.0f, 0.0f),
                                    new Vector3(half, 0.0f, 0.0f), new Vector3(half, 6.0f, 0.0f) };
            area.AddComponent<LaneArea>();
        }
        notes = Make("Notes");

        carrier = Make(PlaySettings.ObjectName).AddComponent<PlaySettings>();
        carrier.songId = "allkinds";
        carrier.difficulty = 2;
        carrier.speed = 8.0f;

        fader = Make(SimpleMainUpdate.FaderObjectName).AddComponent<ScreenFader>();

        controller = Make(SimpleMainUpdate.ObjectName).AddComponent<SimpleMainUpdate>();
        controller.laneAreaRoot = cameraObject.transform;
        controller.noteCamera = camera;
        controller.noteRoot = notes;
        controller.touchRecordCount = 10;
        controller.comboCap = 1000;
        controller.modeScoreMultiplier = 2.0f;
        controller.travelScale = 1.0f;
        controller.travelDistance = 9.0f;
        controller.origin = new Vector3(0.0f, 9.0f, 0.0f);
        controller.judgeLineY = 1.0f;
        controller.laneCount = 3;
        controller.laneSpacing = LaneWidth;
        controller.arrowOffsetTap = 0.3f;
        controller.arrowOffsetHold = 0.3f;
        controller.arrowOffsetRub = 0.3f;
        controller.flickThreshold = 0.03f;
        controller.rubThreshold = 0.02f;
        controller.tapHeadPrefab = Part(ColorPalette.TapHeadKey);
        controller.chainHeadPrefab = Part(ColorPalette.ChainHeadKey);
        controller.holdBodyPrefab = Part(ColorPalette.HoldBodyKey);
        controller.missedHoldBodyPrefab = Part(ColorPalette.MissedHoldBodyKey);
        controller.chainNodePrefab = Part(ColorPalette.ChainNodeKey);
        controller.missedNodePrefab = Part(ColorPalette.MissedNodeKey);
        controller.tapTailPrefab = Part(ColorPalette.TapTailKey);
        controller.missedHoldTailPrefab = Part(ColorPalette.MissedHoldTailKey);
        controller.rubHeadPrefab = Part(ColorPalette.RubHeadKey);
        controller.rubBodyPrefab = Part(ColorPalette.RubBodyKey);
        controller.missedRubBodyPrefab = Part(ColorPalette.MissedRubBodyKey);
        controller.rubTailPrefab = Part(ColorPalette.RubTailKey);
        controller.missedRubTailPrefab = Part(ColorPalette.MissedRubTailKey);
        controller.flickHeadPrefab = Part(ColorPalette.FlickHeadKey);
        controller.arrowPrefab = Part(ColorPalette.ArrowKey);
        controller.missedArrowPrefab = Part(ColorPalette.MissedArrowKey);
        controller.laneDividerPrefab = Part(ColorPalette.LaneDividerKey);
    }

    // An inactive object to copy note parts from, with a quad whose colour the palette sets.
    GameObject Part(string name)
    {
        GameObject part = Make(name);
        ScreenMeshBuilder quad = part.AddComponent<ScreenMeshBuilder>();
        quad.vertices = new[] { new Vector3(-0.5f, -0.1f, 0.0f), new Vector3(-0.5f, 0.1f, 0.0f),
                                new Vector3(0.5f, -0.1f, 0.0f), new Vector3(0.5f, 0.1f, 0.0f) };
        part.SetActive(false);
        return part;
    }

    public const int FingerCount = 16;

    public EffectSpawner spawner;
    public AudioClip leftoverClip;

    // An idle hit sound and a finished effect, as a song leaves them; leaving play lets both go.
    public void MakeLeftovers()
    {
        spawner = cameraObject.AddComponent<EffectSpawner>();
        spawner.effectCamera = camera;
        spawner.Spawn((GameObject)Resources.Load("Effects/Burst"), Vector3.zero, false, 1.0f).Deactivate();
        leftoverClip = AudioClip.Create("Leftover", 441, 1, 44100, false, false);
        SoundEffectPlayer.Instance.GetSource(leftoverClip);
    }

    public void AssertLeftoversReleased()
    {
        Assert.AreEqual(0, spawner.pools["Burst"].Count, "the finished effect");
        Assert.AreEqual(0, SoundEffectPlayer.Instance.pools[leftoverClip].Count, "the idle sound");
    }

    public void Close()
    {
        // Fingers a test left down would still be down in the next test's first frames.
        for (int finger = 1; finger <= FingerCount; finger++)
            Device.Touch(finger, TouchPhase.Ended, 0.0f, 0.0f);
        foreach (GameObject each in made)
        {
            if (each != null)
                Object.DestroyImmediate(each);
        }
        DestroyNamed(SimpleMainUpdate.ResultObjectName);
        DestroyNamed(PlaySettings.ObjectName);
        foreach (MusicPlayer player in (MusicPlayer[])Object.FindObjectsOfType(typeof(MusicPlayer)))
            Object.DestroyImmediate(player.gameObject);
        GameData.Forget(SoundEffectPlayer.Instance);
        if (controller != null && controller.laneDividers != null)
        {
            foreach (GameObject divider in controller.laneDividers)
                Object.DestroyImmediate(divider);
        }
        GameData.Close();
        PlayerPrefs.DeleteAll();
        OffscreenDevice.Close();
    }

    static void DestroyNamed(string name)
    {
        GameObject found = GameObject.Find(name);
        if (found != null)
            Object.DestroyImmediate(found);
    }

    public static float LaneX(int lane)
    {
        return -LaneWidth + LaneWidth * lane;
    }

    // Screen pixels from the top left, as the device gives touches, of a world point seen by the stage's camera.
    public static float ScreenX(float worldX)
    {
        return (worldX + 2.7f) * 100.0f;
    }

    public static float ScreenY(float worldY)
    {
        return 960.0f - worldY * 100.0f;
    }

    // The frames of a nested step, for a test to yield one by one (the test host waits on what it is given).
    public static IEnumerable Frames(IEnumerator step)
    {
        while (step.MoveNext())
            yield return step.Current;
    }

    // The song time of beat b in the test song.
    public static float Due(float beat)
    {
        return 0.5f * beat - 0.2f;
    }

    // Frames until the controller plays, which waits for the loopback server's replies.
    public IEnumerator UntilPlaying()
    {
        foreach (object frame in Wait.Until(() => controller.state == (int)PlayState.Playing, "the play started"))
            yield return frame;
    }
}

// Touches replayed at song times: each step is due at a frame whose song time is `at`, and runs just before it
// (or before the first frame of play when it is due earlier).
public class TouchScript
{
    struct Step
    {
        public float at;
        public System.Action action;
        public bool done;
    }

    readonly List<Step> steps = new List<Step>();

    // `frames` frames after the frame at song time `due`.
    public void At(float due, int frames, System.Action action)
    {
        steps.Add(new Step { at = due + frames * PlayStage.FrameSeconds, action = action });
    }

    public void Down(float due, int frames, int finger, float worldX)
    {
        At(due, frames, () => Device.Touch(finger, TouchPhase.Began, PlayStage.ScreenX(worldX),
                                           PlayStage.ScreenY(PlayStage.FingerY)));
    }

    public void Move(float due, int frames, int finger, float fromX, float toX)
    {
        At(due, frames, () => Device.Touch(finger, TouchPhase.Moved, PlayStage.ScreenX(toX),
                                           PlayStage.ScreenY(PlayStage.FingerY), PlayStage.ScreenX(fromX),
                                           PlayStage.ScreenY(PlayStage.FingerY)));
    }

    public void Up(float due, int frames, int finger, float worldX)
    {
        At(due, frames, () => Device.Touch(finger, TouchPhase.Ended, PlayStage.ScreenX(worldX),
                                           PlayStage.ScreenY(PlayStage.FingerY)));
    }

    // A tap: down in the frame at `frames`, lifted in the next.
    public void Tap(float due, int frames, int finger, int lane)
    {
        Down(due, frames, finger, PlayStage.LaneX(lane));
        Up(due, frames + 1, finger, PlayStage.LaneX(lane));
    }

    public int Pending
    {
        get { return steps.FindAll(step => !step.done).Count; }
    }

    // Runs the song until the controller leaves play, running each step before the frame it is due at.
    public IEnumerator Run(SimpleMainUpdate controller, int maxFrames)
    {
        foreach (object frame in PlayStage.Frames(RunFrames(controller, maxFrames)))
            yield return frame;
        if (controller.state != (int)PlayState.Leaving)
            Assert.Fail("the song did not end");
    }

    // At most `frames` frames of the song, with the steps due in them.
    public IEnumerator RunFrames(SimpleMainUpdate controller, int frames)
    {
        for (int frame = 0; frame < frames; frame++)
        {
            PlayState state = (PlayState)controller.state;
            if (state == PlayState.Leaving)
                yield break;
            float next = controller.songTime + PlayStage.FrameSeconds;
            if (state == PlayState.Playing)
            {
                for (int i = 0; i < steps.Count; i++)
                {
                    Step step = steps[i];
                    // A step due before the song's first frame (a note on its first beat) runs in that frame.
                    if (!step.done && step.at - next < PlayStage.FrameSeconds / 2.0f)
                    {
                        step.action();
                        step.done = true;
                        steps[i] = step;
                    }
                }
            }
            yield return null;
        }
    }
}
}
