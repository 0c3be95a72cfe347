using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Gameplay
{
// What the play screen shows of its notes and judgements: part positions along the scroll, the held and missed
// looks, the lane dividers, and the judge and combo labels with their pools.
public class VisualTests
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
        stage.Close();
    }

    IEnumerator Until(float songTime)
    {
        var script = new TouchScript();
        bool reached = false;
        script.At(songTime, 0, () => reached = true);
        for (int i = 0; i < 600 && !reached; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(stage.controller, 1)))
                yield return frame;
        }
        Assert.AreEqual(songTime, stage.controller.songTime, 0.001f);
    }

    GameObject PartOf(int note, NoteObjectType slot)
    {
        return stage.controller.notes[note].parts[slot];
    }

    // A new part that tilts toward a target is aimed at the notes' camera; one taken back from its pool keeps it.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator NewPartsTiltTowardTheNoteCamera()
    {
        stage.controller.arrowPrefab.AddComponent<TargetTilt>();
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        GameObject prefab = stage.controller.arrowPrefab;
        Assert.IsTrue(stage.controller.ShowNotePart(0, NoteObjectType.Arrow, prefab, Vector3.zero, Quaternion.identity,
            Vector3.one));
        GameObject arrow = PartOf(0, NoteObjectType.Arrow);
        Assert.AreNotSame(prefab, arrow);
        Assert.AreSame(stage.camera, arrow.GetComponent<TargetTilt>().target);
        Assert.AreSame(stage.notes.transform, arrow.transform.parent, "under the notes' root");
        Assert.IsNull(prefab.GetComponent<TargetTilt>().target, "the prefab itself is left alone");
        var stray = new GameObject("Stray");
        stage.made.Add(stray);
        Assert.IsFalse(stage.controller.ShowNotePart(0, NoteObjectType.Arrow, stray, Vector3.zero, Quaternion.identity,
            Vector3.one), "a part without a pool");
        Assert.AreSame(arrow, PartOf(0, NoteObjectType.Arrow));

        // A part shown while the mode is on takes the mode's colour for its prefab.
        Color32 normal;
        Color32 inMode;
        stage.controller.palette.TryGet(false, ColorPalette.ArrowKey, out normal);
        stage.controller.palette.TryGet(true, ColorPalette.ArrowKey, out inMode);
        Assert.AreNotEqual((Color)normal, (Color)inMode);
        stage.controller.modeActive = true;
        stage.controller.modeTimeLeft = 60.0f;
        Assert.IsTrue(stage.controller.ShowNotePart(1, NoteObjectType.Arrow, prefab, Vector3.zero, Quaternion.identity,
            Vector3.one));
        GameObject shownInMode = PartOf(1, NoteObjectType.Arrow);
        yield return null;
        Assert.AreEqual((Color)inMode, shownInMode.GetComponent<ScreenMeshBuilder>().colors[0]);

        // Hidden, the note gives its parts back and forgets the sound it played.
        var voice = new GameObject("Voice");
        stage.made.Add(voice);
        stage.controller.notes[0].sound = voice.AddComponent<AudioSource>();
        Assert.IsTrue(stage.controller.HideNoteParts(0));
        Assert.IsNull(PartOf(0, NoteObjectType.Arrow));
        Assert.IsFalse(arrow.activeSelf);
        Assert.Contains(arrow, stage.controller.partPools[ColorPalette.ArrowKey].ToArray());
        Assert.IsNull(stage.controller.notes[0].sound);
        yield return null;
    }

    // With the lanes' top at y 9, the judge line at 1 and speed 8, a note shows one second ahead and leaves an
    // eighth of a second after: y(r) = 9 - 9 (t + 1 - r) / 1.125.
    [PlayTest(MaxFrames = 900)]
    public IEnumerator NotePartsFollowTheSong()
    {
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        float[] dividers = { -2.25f, -0.75f, 0.75f, 2.25f };
        Assert.AreEqual(4, stage.controller.laneDividers.Count);
        for (int i = 0; i < 4; i++)
            Assert.AreEqual(dividers[i], stage.controller.laneDividers[i].transform.position.x, 1e-5f);

        // Hold 5 (lane 1, due at 2.8 for 0.5 s) half a second before it is due.
        float due = PlayStage.Due(6);
        foreach (object frame in PlayStage.Frames(Until(due - 0.5f)))
            yield return frame;
        GameObject head = PartOf(4, NoteObjectType.Head);
        GameObject body = PartOf(4, NoteObjectType.Body);
        GameObject tail = PartOf(4, NoteObjectType.Tail);
        Assert.AreEqual(ColorPalette.ChainHeadKey, head.name, "a hold's head");
        Assert.AreEqual(ColorPalette.HoldBodyKey, body.name);
        Assert.AreEqual(ColorPalette.TapTailKey, tail.name);
        Assert.IsNull(PartOf(4, NoteObjectType.Arrow));
        // Song times are a sample of the clip's rate apart from the frames' 0.025 s steps, hence the tolerances.
        Assert.AreEqual(0.0f, head.transform.position.x, 1e-5f);
        Assert.AreEqual(5.0f, head.transform.position.y, 1e-3f);
        Assert.AreEqual(9.0f, tail.transform.position.y, 1e-3f);
        Assert.AreEqual(7.0f, body.transform.position.y, 1e-3f);
        Assert.AreEqual(2.0f, body.transform.localScale.x, 1e-3f, "half the body's length");
        Assert.AreEqual(90.0f, body.transform.rotation.eulerAngles.z, 1e-3f);
        Color32 normal;
        stage.controller.palette.TryGet(false, ColorPalette.HoldBodyKey, out normal);
        Assert.AreEqual((Color)normal, body.GetComponent<ScreenMeshBuilder>().colors[0]);

        // Held on time and kept past its end: the head hides, then sits at the tail; held too long, the hold is
        // missed and every part takes its missed look once.
        foreach (object frame in PlayStage.Frames(Until(due - 0.025f)))
            yield return frame;
        Device.Touch(5, TouchPhase.Began, PlayStage.ScreenX(0.0f), PlayStage.ScreenY(PlayStage.FingerY));
        foreach (object frame in PlayStage.Frames(Until(due + 0.025f)))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[4].held);
        Assert.IsFalse(head.activeSelf, "a held note's head is hidden");
        Assert.IsTrue(body.activeSelf && tail.activeSelf);
        foreach (object frame in PlayStage.Frames(Until(due + 0.6f)))
            yield return frame;
        Assert.AreEqual(tail.transform.position.y, head.transform.position.y, 1e-3f, "the head at the tail");
        Assert.AreEqual(0.0f, body.transform.localScale.x, 1e-3f, "and the body shrunk away");
        GameObject arrow = PartOf(5, NoteObjectType.Arrow);
        Assert.AreEqual(ColorPalette.ArrowKey, arrow.name, "hold 6 flicks left at its end");
        Assert.AreEqual(ColorPalette.FlickHeadKey, PartOf(5, NoteObjectType.Tail).name);
        Assert.AreEqual(180.0f, arrow.transform.rotation.eulerAngles.y, 1e-3f, "turned for the left");
        Assert.AreEqual(PlayStage.LaneX(2) - 0.3f, arrow.transform.position.x, 1e-5f);
        Assert.AreEqual(PartOf(5, NoteObjectType.Tail).transform.position.y, arrow.transform.position.y, 1e-5f);
        foreach (object frame in PlayStage.Frames(Until(due + 0.725f)))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[4].chainDone, "overrun");
        GameObject missedBody = PartOf(4, NoteObjectType.Body);
        Assert.AreEqual(ColorPalette.MissedHoldBodyKey, missedBody.name);
        Assert.AreEqual(ColorPalette.MissedHoldTailKey, PartOf(4, NoteObjectType.Tail).name);
        Assert.IsFalse(body.activeSelf, "the old body went back to its pool");
        Assert.Contains(body, stage.controller.partPools[ColorPalette.HoldBodyKey].ToArray());
        yield return null;
        Assert.AreSame(missedBody, PartOf(4, NoteObjectType.Body), "switched once");
        Device.Touch(5, TouchPhase.Ended, PlayStage.ScreenX(0.0f), PlayStage.ScreenY(PlayStage.FingerY));

        // Past its window the note's parts all go back.
        foreach (object frame in PlayStage.Frames(Until(due + 1.0f)))
            yield return frame;
        Assert.IsNull(PartOf(4, NoteObjectType.Head));
        Assert.IsNull(PartOf(4, NoteObjectType.Body));
        Assert.IsFalse(missedBody.activeSelf);
    }

    // A hold (lane 0, due at 0.8 for 0.5 s) chained to a tap (lane 1, due at 1.3), left alone: the hold is missed
    // and the whole chain takes its missed look once, the tap's head a missed node, the hold's connector a missed body.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator AMissedChainShowsEachPartMissedOnce()
    {
        float due = PlayStage.Due(2);
        string chart = PlayRunTests.Chart(new object[] { "Hold", 0, due, 0.5f, 2 },
                                          new object[] { "Tap", 1, due + 0.5f });
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(chart));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(Until(due - 0.2f)))
            yield return frame;
        Assert.AreEqual(ColorPalette.TapTailKey, PartOf(1, NoteObjectType.Head).name, "the chain's last tap");
        GameObject connector = PartOf(0, NoteObjectType.Connector);
        Assert.AreEqual(ColorPalette.HoldBodyKey, connector.name);
        Assert.AreEqual(PlayStage.LaneX(0) + 0.75f, connector.transform.position.x, 1e-5f, "halfway to the tap's lane");
        Assert.AreEqual(PartOf(0, NoteObjectType.Tail).transform.position.y, connector.transform.position.y, 1e-5f);
        foreach (object frame in PlayStage.Frames(Until(due + 0.4f)))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[1].chainDone, "missed with its chain");
        GameObject head = PartOf(1, NoteObjectType.Head);
        Assert.AreEqual(ColorPalette.MissedNodeKey, head.name);
        connector = PartOf(0, NoteObjectType.Connector);
        Assert.AreEqual(ColorPalette.MissedHoldBodyKey, connector.name);
        Assert.AreEqual(0.0f, connector.transform.rotation.eulerAngles.z, 1e-3f, "a connector is not turned as a body is");
        Assert.AreEqual(0.75f, connector.transform.localScale.x, 1e-5f, "still halfway");
        yield return null;
        Assert.AreSame(head, PartOf(1, NoteObjectType.Head), "switched once");
    }

    GameObject ShownPart(int note, NoteObjectType slot)
    {
        GameObject part;
        stage.controller.notes[note].parts.TryGetValue(slot, out part);
        return part;
    }

    // Lanes centred at x 0.5 in a field at z 0.25 have their four dividers under the notes' root, at the lanes' edges
    // and the height, turn and size that their prefab has; with them the two widget groups take the palette's colours.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator LaneDividersStandAtTheLaneEdgesAsTheirPrefabIs()
    {
        SimpleMainUpdate controller = stage.controller;
        controller.origin = new Vector3(0.5f, 9.0f, 0.25f);
        Transform prefab = controller.laneDividerPrefab.transform;
        prefab.localPosition = new Vector3(3.0f, 0.4f, 5.0f);
        prefab.localRotation = Quaternion.Euler(0.0f, 0.0f, 10.0f);
        prefab.localScale = new Vector3(0.1f, 9.0f, 1.0f);
        var widgets = new GameObject("Widgets");
        stage.made.Add(widgets);
        controller.colorWidgetsA = new UIWidget[] { widgets.AddComponent<UITextWidget>() };
        controller.colorWidgetsB = new UIWidget[] { null, widgets.AddComponent<UISpriteWidget>() };
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        Color32 colour;
        controller.palette.TryGet(false, ColorPalette.WidgetGroupAKey, out colour);
        Assert.AreEqual((Color)colour, controller.colorWidgetsA[0].color);
        controller.palette.TryGet(false, ColorPalette.WidgetGroupBKey, out colour);
        Assert.AreEqual((Color)colour, controller.colorWidgetsB[1].color);
        float[] edges = { -1.75f, -0.25f, 1.25f, 2.75f };
        Assert.AreEqual(edges.Length, controller.laneDividers.Count);
        for (int i = 0; i < edges.Length; i++)
        {
            Transform divider = controller.laneDividers[i].transform;
            Assert.AreEqual(new Vector3(edges[i], 0.4f, 0.25f), divider.position, "divider " + i);
            Assert.AreEqual(10.0f, divider.rotation.eulerAngles.z, 1e-3f);
            Assert.AreEqual(new Vector3(0.1f, 9.0f, 1.0f), divider.localScale);
            Assert.AreSame(stage.notes.transform, divider.parent);
            Assert.IsTrue(divider.gameObject.activeSelf);
        }
    }

    // A chain of a tap (lane 0, due at 0.8), a tap (lane 1, 1.1) and a hold (lane 2, 1.4 for 0.4 s), with a single
    // tap (lane 2, 0.9) between, drawn with parts of their own sizes: each part shows its place in the chain. Left
    // alone, the chain is missed with its first tap, and only the parts of the later notes take a missed look.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator AChainsPartsShowEachNotesPlaceInIt()
    {
        float due = PlayStage.Due(2);
        string chart = PlayRunTests.Chart(new object[] { "Tap", 0, due, 0.0f, 3 },
                                          new object[] { "Tap", 2, due + 0.1f },
                                          new object[] { "Tap", 1, due + 0.3f, 0.0f, 4 },
                                          new object[] { "Hold", 2, due + 0.6f, 0.4f });
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(chart));
        stage.controller.holdBodyPrefab.transform.localScale = new Vector3(1.0f, 0.5f, 2.0f);
        stage.controller.tapHeadPrefab.transform.localScale = new Vector3(0.8f, 0.6f, 1.0f);
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        for (int i = 0; i < 100 && ShownPart(3, NoteObjectType.Head) == null; i++)
            yield return null;
        GameObject body = PartOf(3, NoteObjectType.Body);
        Assert.AreEqual(stage.controller.NoteY(stage.controller.notes[3].time),
                        PartOf(3, NoteObjectType.Head).transform.position.y, 1e-5f, "placed as it shows");
        float halfLength = (PartOf(3, NoteObjectType.Tail).transform.position.y -
                            PartOf(3, NoteObjectType.Head).transform.position.y) / 2.0f;
        Assert.AreEqual(new Vector3(halfLength, 0.5f, 2.0f), body.transform.localScale, "its first frame's length");

        foreach (object frame in PlayStage.Frames(Until(due - 0.2f)))
            yield return frame;
        GameObject chainHead = PartOf(0, NoteObjectType.Head);
        GameObject connector = PartOf(0, NoteObjectType.Connector);
        Assert.AreEqual(ColorPalette.ChainHeadKey, chainHead.name);
        Assert.AreEqual(ColorPalette.HoldBodyKey, connector.name, "a tap's connector");
        Assert.AreEqual(new Vector3(0.75f, 0.5f, 2.0f), connector.transform.localScale);
        Assert.AreEqual(ColorPalette.TapHeadKey, PartOf(1, NoteObjectType.Head).name, "a single tap");
        Assert.AreEqual(new Vector3(0.8f, 0.6f, 1.0f), PartOf(1, NoteObjectType.Head).transform.localScale);
        Assert.AreEqual(ColorPalette.ChainNodeKey, PartOf(2, NoteObjectType.Head).name, "a middle note");
        Assert.AreEqual(ColorPalette.ChainNodeKey, PartOf(3, NoteObjectType.Head).name, "a hold that ends a chain");
        Assert.AreEqual(ColorPalette.TapTailKey, PartOf(3, NoteObjectType.Tail).name);

        foreach (object frame in PlayStage.Frames(Until(due + 0.25f)))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[3].chainDone, "missed with the chain's first tap");
        Assert.AreSame(chainHead, PartOf(0, NoteObjectType.Head), "the chain's first note keeps its head");
        Assert.AreSame(connector, PartOf(0, NoteObjectType.Connector), "and a tap its connector");
        Assert.AreEqual(ColorPalette.MissedNodeKey, PartOf(2, NoteObjectType.Head).name);
        Assert.AreEqual(ColorPalette.MissedNodeKey, PartOf(3, NoteObjectType.Head).name);
        Assert.AreEqual(ColorPalette.MissedHoldBodyKey, PartOf(3, NoteObjectType.Body).name);
        Assert.AreEqual(90.0f, PartOf(3, NoteObjectType.Body).transform.rotation.eulerAngles.z, 1e-3f);

        // Past its window the missed tap's parts go back, though it was never hit.
        foreach (object frame in PlayStage.Frames(Until(due + 0.35f)))
            yield return frame;
        Assert.IsFalse(stage.controller.notes[0].done);
        Assert.IsNull(PartOf(0, NoteObjectType.Head));
        Assert.IsFalse(chainHead.activeSelf);
    }

    // A tap due at 2 s with the lanes' one second of approach and an eighth of a second of exit: in sight from 1 s
    // until its late window (0.2 s) and the exit have passed, and never once it is hit.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator ANoteIsInSightFromItsApproachUntilItsWindowAndExitHavePassed()
    {
        string chart = PlayRunTests.Chart(new object[] { "Tap", 1, 2.0f });
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(chart));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        yield return null;
        SimpleMainUpdate controller = stage.controller;
        float[] songTimes = { 0.99f, 1.0f, 2.32f, 2.33f };
        bool[] inSight = { false, true, true, false };
        for (int i = 0; i < songTimes.Length; i++)
        {
            controller.songTime = songTimes[i];
            Assert.AreEqual(inSight[i], controller.IsNoteVisible(0), "at " + songTimes[i]);
        }
        controller.songTime = 2.0f;
        controller.notes[0].done = true;
        Assert.IsFalse(controller.IsNoteVisible(0), "hit");
    }

    // Rubs have looks of their own: a single rub (lane 0, due at 0.8 for 0.5 s) its head, body and end, a rub (lane 2,
    // due at 1.3) chained to a tap a node for its end and a connector; both left alone, each rub part takes the rub's
    // missed look. A tap that heads a chain of taps has the chain's head.
    [PlayTest(MaxFrames = 400)]
    public IEnumerator ARubShowsItsOwnPartsAndItsOwnMissedLooks()
    {
        float due = PlayStage.Due(2);
        string chart = PlayRunTests.Chart(new object[] { "Rub", 0, due, 0.5f },
                                          new object[] { "Rub", 2, due + 0.5f, 0.3f, 3 },
                                          new object[] { "Tap", 1, due + 1.0f },
                                          new object[] { "Tap", 0, due + 1.2f, 0.0f, 5 },
                                          new object[] { "Tap", 1, due + 1.4f });
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(chart));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        foreach (object frame in PlayStage.Frames(Until(due - 0.2f)))
            yield return frame;
        Assert.AreEqual(ColorPalette.RubHeadKey, PartOf(0, NoteObjectType.Head).name, "a rub's head");
        Assert.AreEqual(ColorPalette.RubBodyKey, PartOf(0, NoteObjectType.Body).name);
        Assert.AreEqual(ColorPalette.RubTailKey, PartOf(0, NoteObjectType.Tail).name, "a rub's end");
        Assert.AreEqual(ColorPalette.RubHeadKey, PartOf(1, NoteObjectType.Head).name);
        Assert.AreEqual(ColorPalette.ChainNodeKey, PartOf(1, NoteObjectType.Tail).name, "an end that goes on");
        Assert.AreEqual(ColorPalette.HoldBodyKey, PartOf(1, NoteObjectType.Connector).name);
        foreach (object frame in PlayStage.Frames(Until(due + 0.3f)))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[0].chainDone, "the single rub missed");
        Assert.AreEqual(ColorPalette.MissedRubBodyKey, PartOf(0, NoteObjectType.Body).name);
        Assert.AreEqual(ColorPalette.MissedRubTailKey, PartOf(0, NoteObjectType.Tail).name);
        foreach (object frame in PlayStage.Frames(Until(due + 0.9f)))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[1].chainDone, "the chained rub missed");
        Assert.AreEqual(ColorPalette.MissedRubBodyKey, PartOf(1, NoteObjectType.Connector).name);
        Assert.AreEqual(ColorPalette.MissedNodeKey, PartOf(1, NoteObjectType.Tail).name);
        Assert.AreEqual(ColorPalette.ChainHeadKey, PartOf(3, NoteObjectType.Head).name, "a tap that heads a chain");
        Assert.AreEqual(ColorPalette.TapTailKey, PartOf(4, NoteObjectType.Head).name);
    }

    // The flick-left tap 3 (due at 1.8) shows one second ahead, with the flick's head and an arrow; missed and gone,
    // its head goes back to its pool, and the flick end of hold 6 (due at 3.8) takes that same object.
    [PlayTest(MaxFrames = 900)]
    public IEnumerator ANoteShowsOneSecondAheadAndItsPartsAreUsedAgain()
    {
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        float due = PlayStage.Due(4);
        foreach (object frame in PlayStage.Frames(Until(due - 1.05f)))
            yield return frame;
        Assert.IsNull(PartOf(2, NoteObjectType.Head), "not yet in sight");
        foreach (object frame in PlayStage.Frames(Until(due - 0.95f)))
            yield return frame;
        GameObject head = PartOf(2, NoteObjectType.Head);
        Assert.IsNotNull(head, "in sight");
        Assert.AreEqual(ColorPalette.FlickHeadKey, head.name);
        Assert.AreEqual(ColorPalette.ArrowKey, PartOf(2, NoteObjectType.Arrow).name);
        // Missed a twentieth of a second past its window and not yet gone, it points left with the missed arrow.
        foreach (object frame in PlayStage.Frames(Until(due + 0.25f)))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[2].chainDone);
        GameObject arrow = PartOf(2, NoteObjectType.Arrow);
        Assert.AreEqual(ColorPalette.MissedArrowKey, arrow.name);
        Assert.AreEqual(180.0f, arrow.transform.rotation.eulerAngles.y, 1e-3f);
        foreach (object frame in PlayStage.Frames(Until(PlayStage.Due(8) - 0.95f)))
            yield return frame;
        Assert.IsTrue(stage.controller.notes[2].chainDone);
        Assert.IsNull(PartOf(2, NoteObjectType.Head));
        Assert.AreSame(head, PartOf(5, NoteObjectType.Tail), "the pooled head, used again");
        Assert.IsTrue(head.activeSelf);
    }

    static JudgeLabel Label(string name, SimpleMainUpdate controller, string finishMessage)
    {
        var made = new GameObject(name);
        made.AddComponent<UITextWidget>();
        UIScaleTween grow = made.AddComponent<UIScaleTween>();
        grow.durationSeconds = 0.1f;
        grow.finishTarget = controller.gameObject;
        grow.finishMessage = finishMessage;
        UIAlphaTween fade = made.AddComponent<UIAlphaTween>();
        fade.durationSeconds = 0.05f;
        JudgeLabel label = made.AddComponent<JudgeLabel>();
        made.SetActive(false);
        return label;
    }

    // Templates and parents as the play scene has them: the judge template under the judge labels' parent.
    void SetUpLabels(SimpleMainUpdate controller)
    {
        controller.judgeLabelTemplate = Label("Judge", controller, "OnJudgeLabelFinished");
        controller.comboLabelTemplate = Label("Combo", controller, "OnComboLabelFinished");
        controller.judgeLabelParent = new GameObject("Judgements");
        controller.comboLabelParent = new GameObject("Combos");
        stage.made.AddRange(new[] { controller.judgeLabelTemplate.gameObject, controller.comboLabelTemplate.gameObject,
                                    controller.judgeLabelParent, controller.comboLabelParent });
        controller.judgeLabelParent.transform.position = new Vector3(0.0f, 3.0f, 0.0f);
        controller.judgeLabelTemplate.transform.parent = controller.judgeLabelParent.transform;
        controller.judgeLabelTemplate.transform.localPosition = new Vector3(0.0f, 1.0f, 0.0f);
    }

    static string[] Shown(GameObject parent)
    {
        var texts = new System.Collections.Generic.List<string>();
        foreach (Transform child in parent.transform)
        {
            if (child.gameObject.activeSelf)
                texts.Add(child.GetComponent<UITextWidget>().text);
        }
        return texts.ToArray();
    }

    [PlayTest(MaxFrames = 600)]
    public IEnumerator LabelsComeBackToTheirPools()
    {
        SimpleMainUpdate controller = stage.controller;
        SetUpLabels(controller);
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;

        var script = new TouchScript();
        script.Tap(PlayStage.Due(2), 0, 1, 0);
        script.Tap(PlayStage.Due(3), 0, 2, 1);
        foreach (object frame in PlayStage.Frames(script.RunFrames(controller, 200)))
        {
            yield return frame;
            if (controller.grade0Count == 1 && controller.judgeLabelParent.transform.childCount == 2)
            {
                Transform shown = controller.judgeLabelParent.transform.GetChild(1);
                if (shown.gameObject.activeSelf)
                    Assert.AreEqual("PERFECT 200", shown.GetComponent<UITextWidget>().text);
            }
            if (controller.grade0Count == 2)
                break;
        }
        for (int n = 0; n < controller.notes.Length; n++)
        {
            if (controller.notes[n].done)
                Assert.IsNull(PartOf(n, NoteObjectType.Head), "hit note " + n + " gave its parts back");
        }
        Transform judged = controller.judgeLabelParent.transform.GetChild(1);
        Assert.AreEqual(2, controller.judgeLabelParent.transform.childCount, "the second text reused the first label");
        Assert.AreEqual("PERFECT 200", judged.GetComponent<UITextWidget>().text);
        Assert.AreEqual(new Vector3(0.0f, 4.0f, 0.0f), judged.position, "a copy shows where its template does");
        Assert.AreEqual(1, controller.comboLabelParent.transform.childCount, "a combo of 1 shows no combo label");
        Assert.AreEqual("COMBO 2", controller.comboLabelParent.transform.GetChild(0).GetComponent<UITextWidget>().text);
        for (int i = 0; i < 8; i++)
            yield return null;
        Assert.IsFalse(judged.gameObject.activeSelf, "back in its pool");
        Assert.AreEqual(1, controller.judgeLabelPool.Count);
        Assert.AreEqual(1, controller.comboLabelPool.Count);

        // The miss of note 3 shows on the template itself, which never joins the pool.
        for (int i = 0; i < 100 && controller.grade2Count == 0; i++)
            yield return null;
        Assert.IsTrue(controller.judgeLabelTemplate.gameObject.activeSelf);
        Assert.AreEqual("MISS", controller.judgeLabelTemplate.GetComponent<UITextWidget>().text);
        for (int i = 0; i < 8; i++)
            yield return null;
        Assert.IsFalse(controller.judgeLabelTemplate.gameObject.activeSelf);
        Assert.AreEqual(1, controller.judgeLabelPool.Count);
    }

    // What play shows as it judges: a hold's start its grade and points, its end the bonus text; the head of a chain
    // its start only, and the tap that ends the chain the bonus text; a hold let go early or held too long the miss
    // text. A tap at the head of a chain gathers nothing while held, however long it lasts.
    [PlayTest(MaxFrames = 1200)]
    public IEnumerator EachJudgementOfPlayShowsItsText()
    {
        SimpleMainUpdate controller = stage.controller;
        SetUpLabels(controller);
        stage.carrier.chartOverride = VeltoEngine.Testing.Play.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(
            PlayRunTests.Chart(new object[] { "Hold", 0, PlayStage.Due(2), 0.5f },
                               new object[] { "Hold", 0, PlayStage.Due(6), 0.5f, 3 },
                               new object[] { "Tap", 1, PlayStage.Due(7) },
                               new object[] { "Hold", 1, PlayStage.Due(10), 0.5f },
                               new object[] { "Hold", 2, PlayStage.Due(12), 0.4875f },
                               new object[] { "Tap", 0, PlayStage.Due(14), 0.5f, 7 },
                               new object[] { "Tap", 1, PlayStage.Due(15) })));
        var script = new TouchScript();
        script.Down(PlayStage.Due(2), 0, 1, PlayStage.LaneX(0));
        script.Up(PlayStage.Due(2), 20, 1, PlayStage.LaneX(0));
        foreach (float chain in new[] { PlayStage.Due(6), PlayStage.Due(14) })
        {
            script.Down(chain, 0, 2, PlayStage.LaneX(0));
            script.Move(chain, 20, 2, PlayStage.LaneX(0), PlayStage.LaneX(1));
            script.Up(chain, 22, 2, PlayStage.LaneX(1));
        }
        script.Down(PlayStage.Due(10), 0, 3, PlayStage.LaneX(1));
        script.Up(PlayStage.Due(10), 8, 3, PlayStage.LaneX(1));
        script.Down(PlayStage.Due(12), 0, 4, PlayStage.LaneX(2));
        script.Up(PlayStage.Due(12), 40, 4, PlayStage.LaneX(2));
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        var texts = new System.Collections.Generic.List<string>();
        for (int i = 0; i < 700 && !controller.notes[6].done && !controller.notes[6].chainDone; i++)
        {
            foreach (object frame in PlayStage.Frames(script.RunFrames(controller, 1)))
                yield return frame;
            string shown = string.Join("|", Shown(controller.judgeLabelParent));
            if (shown.Length > 0 && (texts.Count == 0 || texts[texts.Count - 1] != shown))
                texts.Add(shown);
        }
        Assert.AreEqual(new[] { "PERFECT 200", "CHAIN BONUS 2000", "PERFECT 200", "CHAIN BONUS 1900", "PERFECT 200",
                                "MISS", "PERFECT 200", "MISS", "PERFECT 200", "CHAIN BONUS 0" },
                        texts.ToArray());
    }

    // Labels of a kind all show at one place: each new text hides the one still fading there, whether a copy from the
    // pool or the miss text on the template, and the hidden ones go back to be used again.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator ANewTextTakesThePlaceOfTheOneStillShowing()
    {
        SimpleMainUpdate controller = stage.controller;
        SetUpLabels(controller);
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;

        controller.combo = 5;
        controller.ShowJudgeText(false, JudgeGrade.Grade0, 200);
        controller.combo = 6;
        controller.ShowJudgeText(false, JudgeGrade.Grade1, 100);
        Assert.AreEqual(new[] { "GOOD 100" }, Shown(controller.judgeLabelParent));
        Assert.AreEqual(new[] { "COMBO 6" }, Shown(controller.comboLabelParent));
        Assert.AreEqual(2, controller.judgeLabelParent.transform.childCount, "the template and one copy");
        Assert.AreEqual(1, controller.comboLabelParent.transform.childCount, "one combo label, used again");

        controller.ShowMessage(controller.missText);
        Assert.AreEqual(new[] { "MISS" }, Shown(controller.judgeLabelParent));
        controller.combo = 7;
        controller.ShowJudgeText(true, JudgeGrade.Grade0, 5500);
        Assert.AreEqual(new[] { "CHAIN BONUS 5500" }, Shown(controller.judgeLabelParent));
        Assert.AreEqual(2, controller.judgeLabelParent.transform.childCount);
        Assert.AreEqual(new[] { "COMBO 6" }, Shown(controller.comboLabelParent), "a chain's bonus shows no combo");
    }

    // A label played again starts both its tweens over (they run in real time); a label without its text or tweens
    // takes itself away.
    [PlayTest(MaxFrames = 60)]
    public IEnumerator ALabelPlayedAgainStartsOverAndAnIncompleteOneGoes()
    {
        JudgeLabel label = Label("Judge", stage.controller, "OnJudgeLabelFinished");
        stage.made.Add(label.gameObject);
        label.gameObject.SetActive(true);
        yield return null;
        label.Play();
        for (int frame = 0; frame < 2; ++frame)
        {
            System.Threading.Thread.Sleep(30);
            yield return null;
        }
        UIScaleTween grow = label.GetComponent<UIScaleTween>();
        UIAlphaTween fade = label.GetComponent<UIAlphaTween>();
        float grown = grow.progress;
        float faded = fade.progress;
        Assert.Greater(grown, 0.0f);
        Assert.Greater(faded, 0.0f);
        label.Play();
        Assert.Less(grow.progress, grown, "the grow from its start");
        Assert.Less(fade.progress, faded, "the fade from its start");

        var bare = new GameObject("Bare");
        stage.made.Add(bare);
        JudgeLabel incomplete = bare.AddComponent<JudgeLabel>();
        yield return null;
        yield return null;
        Assert.IsTrue(incomplete == null, "nothing to show with: it goes");

        var oneTween = new GameObject("OneTween");
        stage.made.Add(oneTween);
        oneTween.AddComponent<UITextWidget>();
        oneTween.AddComponent<UIScaleTween>();
        JudgeLabel halfMade = oneTween.AddComponent<JudgeLabel>();
        yield return null;
        yield return null;
        Assert.IsTrue(halfMade == null, "a text with only one of its tweens goes too");
    }

    // The first hit of a combo shows its grade and no combo; the second shows both.
    [PlayTest(MaxFrames = 600)]
    public IEnumerator AComboOfOneShowsNoComboLabel()
    {
        SimpleMainUpdate controller = stage.controller;
        SetUpLabels(controller);
        foreach (object frame in PlayStage.Frames(stage.UntilPlaying()))
            yield return frame;
        controller.combo = 1;
        controller.ShowJudgeText(false, JudgeGrade.Grade0, 200);
        Assert.AreEqual(new[] { controller.grade0Prefix + "200" }, Shown(controller.judgeLabelParent));
        Assert.AreEqual(new string[0], Shown(controller.comboLabelParent));
        controller.combo = 2;
        controller.ShowJudgeText(false, JudgeGrade.Grade0, 200);
        Assert.AreEqual(new[] { controller.comboPrefix + "2" }, Shown(controller.comboLabelParent));
    }
}
}
