using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Gameplay
{
// Notes coming down three lanes 1.5 apart, placed without a scene: the field is 10 high with the judge line at 2, and
// a note takes 4 s from the top to the line and 1 s from the line to the bottom.
public class NoteViewTests
{
    NoteView view;

    [SetUp]
    public void SetUp()
    {
        view = new NoteView {
            originY = 10.0f, originZ = 1.0f, travelDistance = 10.0f, travelScale = 1.0f, approachTime = 4.0f,
            exitTime = 1.0f, laneSpacing = 1.5f, arrowOffsetTap = 0.25f, arrowOffsetHold = 0.5f,
            arrowOffsetRub = 0.75f, laneX = new[] { -1.5f, 0.0f, 1.5f },
        };
    }

    static ChartNote Note(NoteShape shape, int lane, float time, float duration, int direction)
    {
        return new ChartNote { type = (int)shape, lane = lane, time = time, duration = duration, direction = direction,
                               next = SimpleMainUpdate.NoNote, prev = SimpleMainUpdate.NoNote };
    }

    [Test]
    public void ATapComesDownItsLaneAndCrossesTheJudgeLineOnTime()
    {
        ChartNote tap = Note(NoteShape.Tap, 2, 6.0f, 0.0f, 0);
        view.songTime = 2.0f;
        Assert.AreEqual(new Vector3(1.5f, 10.0f, 1.0f), view.Place(tap, SimpleMainUpdate.NoLane).head, "at the top");
        view.songTime = 6.0f;
        Assert.AreEqual(2.0f, view.Place(tap, SimpleMainUpdate.NoLane).head.y, 1e-5f, "on the judge line");
        view.songTime = 7.0f;
        Assert.AreEqual(0.0f, view.Place(tap, SimpleMainUpdate.NoLane).head.y, 1e-5f, "at the bottom");
    }

    // A field whose top is at 8 and whose travel is drawn at half its length: the tap enters at 8 and sinks 5 units,
    // 4 of them to the judge line.
    [Test]
    public void AScaledFieldDrawsTheTravelAtItsScaleFromItsTop()
    {
        view.originY = 8.0f;
        view.travelScale = 0.5f;
        ChartNote tap = Note(NoteShape.Tap, 2, 6.0f, 0.0f, 0);
        float[] songTimes = { 2.0f, 6.0f, 7.0f };
        float[] heights = { 8.0f, 4.0f, 3.0f };
        for (int i = 0; i < songTimes.Length; i++)
        {
            view.songTime = songTimes[i];
            Assert.AreEqual(heights[i], view.Place(tap, SimpleMainUpdate.NoLane).head.y, 1e-5f, "at " + songTimes[i]);
        }
    }

    // A hold of 2 s held for 1 s: the head has come down to the line, the body spans head to tail.
    [Test]
    public void AHeldHoldsHeadStaysOnTheLineUntilItsTail()
    {
        ChartNote hold = Note(NoteShape.Hold, 0, 6.0f, 2.0f, 0);
        hold.holdProgress = 1.0f;
        view.songTime = 7.0f;
        NotePlacement place = view.Place(hold, SimpleMainUpdate.NoLane);
        Assert.AreEqual(new Vector3(-1.5f, 2.0f, 1.0f), place.head);
        Assert.AreEqual(new Vector3(-1.5f, 4.0f, 1.0f), place.tail, "the tail is a second above the line");
        Assert.AreEqual(new Vector3(-1.5f, 3.0f, 1.0f), place.body);
        Assert.AreEqual(1.0f, place.bodyHalfLength, 1e-5f);
        hold.holdProgress = 2.5f;
        Assert.AreEqual(place.tail.y, view.Place(hold, SimpleMainUpdate.NoLane).head.y, "progress past the end");
    }

    [Test]
    public void ConnectorsReachHalfwayAndArrowsPointTheFlicksWay()
    {
        ChartNote chainHead = Note(NoteShape.Tap, 0, 6.0f, 0.0f, 0);
        chainHead.next = 1;
        view.songTime = 6.0f;
        NotePlacement place = view.Place(chainHead, 2);
        Assert.AreEqual(1.5f, place.connectorHalfWidth, "two lanes to the right");
        Assert.AreEqual(new Vector3(0.0f, 2.0f, 1.0f), place.connector);
        // Pressed a quarter second early, the head follows the finger's progress while the connector keeps the time.
        chainHead.holdProgress = -0.25f;
        view.songTime = 5.75f;
        place = view.Place(chainHead, 2);
        Assert.AreEqual(2.0f, place.head.y, 1e-5f);
        Assert.AreEqual(2.5f, place.connector.y, 1e-5f);
        ChartNote leftward = Note(NoteShape.Tap, 2, 6.0f, 0.0f, 0);
        leftward.next = 1;
        view.songTime = 6.0f;
        place = view.Place(leftward, 1);
        Assert.AreEqual(0.75f, place.connectorHalfWidth, "one lane to the left");
        Assert.AreEqual(new Vector3(0.75f, 2.0f, 1.0f), place.connector);
        // A long note's connector leaves from its tail, two units above its head here.
        ChartNote chainedHold = Note(NoteShape.Hold, 0, 5.5f, 1.0f, 0);
        chainedHold.next = 1;
        place = view.Place(chainedHold, 1);
        Assert.AreEqual(new Vector3(-0.75f, 3.0f, 1.0f), place.connector);

        ChartNote flick = Note(NoteShape.Tap, 1, 6.0f, 0.0f, SimpleMainUpdate.FlickLeft);
        place = view.Place(flick, SimpleMainUpdate.NoLane);
        Assert.AreEqual(new Vector3(-0.25f, 2.0f, 1.0f), place.arrow, "a tap's arrow is at its head");
        Assert.AreEqual(NoteView.LeftArrowRotation, place.arrowRotation);
        ChartNote hold = Note(NoteShape.Hold, 1, 5.0f, 1.0f, SimpleMainUpdate.FlickRight);
        Assert.AreEqual(0.5f, view.Place(hold, SimpleMainUpdate.NoLane).arrow.x, 1e-6f, "a hold's offset");
        ChartNote rub = Note(NoteShape.Rub, 1, 5.0f, 1.0f, SimpleMainUpdate.FlickRight);
        place = view.Place(rub, SimpleMainUpdate.NoLane);
        Assert.AreEqual(new Vector3(0.75f, place.tail.y, 1.0f), place.arrow, "a long note's arrow is at its tail");
        Assert.AreEqual(Quaternion.identity, place.arrowRotation);
    }
}
}
