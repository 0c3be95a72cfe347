using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Gameplay
{
// Fingers on three lanes of 100 pixels each, followed frame by frame without a scene: press, wait, expect.
public class FingerTrackerTests
{
    FingerTracker fingers;
    readonly List<TouchData> down = new List<TouchData>();
    readonly List<int> shown = new List<int>();

    [SetUp]
    public void SetUp()
    {
        fingers = new FingerTracker(new TouchCalcInfo[2], 3, (lane, p) => p.x >= lane * 100 && p.x < lane * 100 + 100);
        for (int r = 0; r < fingers.records.Length; r++)
            fingers.records[r].touchId = SimpleMainUpdate.NoFinger;
        fingers.fingerOnLane = (lane, moved) => shown.Add(moved ? -1 - lane : lane);
        fingers.flickDistance = 16.0f;
        fingers.rubDistance = 30.0f;
        fingers.rubWindow = 0.5f;
    }

    // A finger down at x this frame: the tracker goes by which fingers give samples. `began`: its touch began now.
    void Touch(int finger, float x, bool began = false)
    {
        down.Add(new TouchData { id = finger, position = new Vector2(x, 50.0f), began = began });
    }

    // One frame of 1/60 s with the touches given since the last one.
    void Frame()
    {
        fingers.songTime += 1.0f / 60.0f;
        TouchData[] samples = down.ToArray();
        fingers.Track(samples, samples.Length);
        down.Clear();
    }

    FingerState State(int finger)
    {
        foreach (TouchCalcInfo record in fingers.records)
        {
            if (record.touchId == finger)
                return record.State;
        }
        return FingerState.Free;
    }

    TouchCalcInfo Record(int finger)
    {
        return System.Array.Find(fingers.records, record => record.touchId == finger);
    }

    [Test]
    public void AFingerLandsIsFollowedAndIsFreedTheFrameAfterItEnds()
    {
        Touch(7, 150.0f);
        Frame();
        Assert.AreEqual(FingerState.FirstFrame, State(7));
        Assert.AreEqual(1, Record(7).startLane);
        Assert.AreEqual(new[] { 1 }, shown.ToArray(), "the touch shows on its lane");
        Assert.IsTrue(Record(7).rubStroke, "a stroke is under way from the first frame");
        Assert.AreEqual(fingers.songTime, Record(7).rubStrokeTime);
        Touch(7, 150.0f);
        Frame();
        Assert.AreEqual(FingerState.Tracking, State(7));
        Touch(7, 250.0f);
        Frame();
        Assert.AreEqual(2, Record(7).currentLane);
        Assert.AreEqual(1, Record(7).previousLane);
        Assert.AreEqual(SimpleMainUpdate.FlickRight, Record(7).flickDirection, "a lane to the right is a flick");
        Assert.AreEqual(new[] { 1, -3 }, shown.ToArray(), "and shows on lane 2 as it slides onto it");
        Touch(7, 250.0f);
        Frame();
        Assert.AreEqual(FingerState.Tracking, State(7), "its last frame is still seen");
        Frame();
        Assert.AreEqual(FingerState.Ended, State(7));
        Frame();
        Assert.AreEqual(FingerState.Free, State(7));
        Assert.AreEqual(SimpleMainUpdate.NoFinger, fingers.records[0].touchId);
    }

    // A move from the flick anchor of at least the flick distance is a flick its way; a shorter one is none.
    [Test]
    public void AMoveOfTheFlickDistanceIsAFlick()
    {
        var cases = new[] { new { move = 16.0f, flick = SimpleMainUpdate.FlickRight },
                            new { move = 15.0f, flick = SimpleMainUpdate.NoFlick },
                            new { move = -16.0f, flick = SimpleMainUpdate.FlickLeft },
                            new { move = -15.0f, flick = SimpleMainUpdate.NoFlick } };
        int finger = 10;
        foreach (var each in cases)
        {
            finger++;
            for (int frame = 0; frame < 2; frame++)
            {
                Touch(finger, 150.0f);
                Frame();
            }
            Touch(finger, 150.0f + each.move);
            Frame();
            Assert.AreEqual(each.flick, Record(finger).flickDirection, "a move of " + each.move);
            Frame();
            Frame();
        }
    }

    // A finger that first shows beside the lanes is not followed when it slides onto one, until it has lifted; one
    // that finds every record in use is passed over while they are, and taken up at its first sample with one free.
    [Test]
    public void FingersThatBeginBesideTheLanesOrWithEveryRecordTakenAreNotFollowed()
    {
        Touch(1, 350.0f);
        Touch(2, 50.0f);
        Touch(3, 150.0f);
        Touch(4, 250.0f);
        Frame();
        Assert.AreEqual(FingerState.Free, State(1), "beside the lanes");
        Assert.AreEqual(FingerState.FirstFrame, State(2));
        Assert.AreEqual(FingerState.FirstFrame, State(3));
        Assert.AreEqual(FingerState.Free, State(4), "no record left");
        // Finger 2 lifts; 1 slides onto lane 0 and 3 and 4 stay down. 2's record is ended, then freed.
        for (int frame = 0; frame < 3; frame++)
        {
            Touch(1, 50.0f);
            if (frame == 0)
                Touch(2, 50.0f);
            Touch(3, 150.0f);
            Touch(4, 250.0f);
            Frame();
        }
        Assert.AreEqual(FingerState.Free, State(2));
        Assert.AreEqual(FingerState.Free, State(4), "every record was in use");
        Touch(1, 50.0f);
        Touch(3, 150.0f);
        Touch(4, 250.0f);
        Frame();
        Assert.AreEqual(FingerState.Free, State(1), "slid onto a lane with a record free: still not followed");
        Assert.AreEqual(FingerState.FirstFrame, State(4), "taken up once a record is free");
        // 1 and 4 lift; 1 lands again while 4's record is ending, and is taken up in the frame after it is freed.
        Touch(3, 150.0f);
        Frame();
        Touch(1, 50.0f);
        Touch(3, 150.0f);
        Frame();
        Assert.AreEqual(FingerState.Free, State(1), "every record in use");
        Touch(1, 50.0f);
        Touch(3, 150.0f);
        Frame();
        Assert.AreEqual(FingerState.FirstFrame, State(1), "it lifted and landed on a lane");
    }

    // A finger lifted for one frame is ended; back in the next it starts anew, with a new origin.
    [Test]
    public void AFingerLiftedForAFrameStartsAnew()
    {
        Touch(9, 250.0f);
        Frame();
        Touch(9, 250.0f);
        Frame();
        int r = System.Array.FindIndex(fingers.records, record => record.touchId == 9);
        fingers.records[r].heldNote = 3;
        Frame();
        Assert.AreEqual(FingerState.Ended, State(9));
        Touch(9, 210.0f);
        Frame();
        Assert.AreEqual(FingerState.FirstFrame, State(9));
        Assert.AreEqual(new Vector2(210.0f, 50.0f), Record(9).origin);
        Assert.AreEqual(SimpleMainUpdate.NoNote, Record(9).heldNote, "a new touch holds nothing");
    }

    // The device gives a new finger the id of one that lifted in the frame before, or of one that first showed beside
    // the lanes: the touch that began is a finger of its own, on the lane it landed on, and the old one ends.
    [Test]
    public void ATouchThatBeganIsANewFingerThoughItHasALiftedFingersId()
    {
        Touch(0, 50.0f, true);
        Frame();
        Touch(0, 50.0f);
        Frame();
        Assert.AreEqual(FingerState.Tracking, State(0));
        int held = System.Array.FindIndex(fingers.records, record => record.touchId == 0);
        fingers.records[held].heldNote = 4;
        // Lifted from lane 0 (its last sample) and, in the next frame, another finger down on lane 1 with its id.
        Touch(0, 50.0f);
        Frame();
        Touch(0, 150.0f, true);
        Frame();
        Assert.AreEqual(FingerState.FirstFrame, State(0), "a new finger, seen by the notes as one");
        Assert.AreEqual(1, Record(0).startLane);
        Assert.AreEqual(SimpleMainUpdate.NoNote, Record(0).heldNote, "holding nothing");
        Assert.AreEqual(FingerState.Ended, fingers.records[held].State, "the lifted finger ends, as its hold does");
        Assert.AreEqual(new[] { 0, 1 }, shown.ToArray());
        Touch(0, 150.0f);
        Frame();
        Assert.AreEqual(FingerState.Free, fingers.records[held].State);
        Assert.AreEqual(FingerState.Tracking, State(0));

        // Beside the lanes, lifted, and the id is back on a lane at once.
        Touch(5, 350.0f, true);
        Frame();
        Touch(5, 350.0f);
        Frame();
        Touch(5, 250.0f, true);
        Frame();
        Assert.AreEqual(FingerState.FirstFrame, State(5));
        Assert.AreEqual(2, Record(5).startLane);
    }

    // Strokes of 30 pixels alternate; with none for over half a second the rub stops.
    [Test]
    public void RubStrokesAlternateAndStopAfterTheWindow()
    {
        Touch(2, 110.0f);
        Frame();
        Touch(2, 110.0f);
        Frame();
        Touch(2, 145.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.FlickLeft, Record(2).rubDirection, "a stroke right; next one goes left");
        Touch(2, 180.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.FlickLeft, Record(2).rubDirection, "another move right is no stroke");
        Touch(2, 100.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.FlickRight, Record(2).rubDirection, "back to the left");
        Assert.IsTrue(Record(2).rubStroke);
        for (int i = 0; i < 32; i++)
        {
            Touch(2, 100.0f);
            Frame();
        }
        Assert.IsFalse(Record(2).rubStroke);
    }

    // A rub stroke is measured from where tracking began going right and from the last stroke going left, the
    // distance at least the threshold; a lapse of the window restarts it from where the finger is then.
    [Test]
    public void RubStrokesCountFromTheirStartsAndALapseRestartsTheWindow()
    {
        Touch(4, 110.0f);
        Frame();
        Touch(4, 120.0f);
        Frame();
        Assert.AreEqual(110.0f, Record(4).trackStart.x, "tracking starts where the finger was");
        Assert.AreEqual(new[] { 120.0f, 120.0f, 120.0f },
                        new[] { Record(4).position.x, Record(4).flickAnchor.x, Record(4).rubAnchor.x },
                        "the gestures are measured from here");
        Touch(4, 140.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.FlickLeft, Record(4).rubDirection, "30 pixels from the start: a stroke");
        Assert.AreEqual(fingers.songTime, Record(4).rubStrokeTime);
        for (int i = 0; i < 32; i++)
        {
            Touch(4, 125.0f);
            Frame();
        }
        Assert.IsFalse(Record(4).rubStroke, "the window lapsed");
        Touch(4, 100.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.FlickLeft, Record(4).rubDirection, "25 pixels left of where it lapsed");
        Touch(4, 100.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.FlickRight, Record(4).rubDirection, "25 more: a stroke in the new window");
        Assert.IsTrue(Record(4).rubStroke);
        Touch(4, 100.0f);
        Frame();
        Touch(4, 100.0f);
        Frame();
        Touch(4, 130.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.FlickRight, Record(4).rubDirection, "20 right of the start, nothing before");
        Touch(4, 130.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.FlickLeft, Record(4).rubDirection, "20 more");
    }

    // A freed record keeps nothing of its finger: its gestures and its flick's use go with it.
    [Test]
    public void AFreedRecordForgetsItsFinger()
    {
        Touch(8, 150.0f);
        Frame();
        Touch(8, 150.0f);
        Frame();
        Touch(8, 190.0f);
        Frame();
        int r = System.Array.FindIndex(fingers.records, record => record.touchId == 8);
        fingers.records[r].flickUsed = true;
        fingers.records[r].rubDistance = 5.0f;
        Assert.AreEqual(SimpleMainUpdate.FlickRight, fingers.records[r].flickDirection);
        Assert.AreEqual(SimpleMainUpdate.FlickLeft, fingers.records[r].rubDirection);
        Frame();
        Frame();
        TouchCalcInfo freed = fingers.records[r];
        Assert.AreEqual(FingerState.Free, freed.State);
        Assert.AreEqual(new object[] { SimpleMainUpdate.NoFinger, SimpleMainUpdate.NoLane, SimpleMainUpdate.NoFlick,
                                       false, 0.0f, SimpleMainUpdate.NoFlick, 0.0f, false },
                        new object[] { freed.touchId, freed.startLane, freed.flickDirection, freed.rubStroke,
                                       freed.rubStrokeTime, freed.rubDirection, freed.rubDistance, freed.flickUsed });
    }

    // Where lanes overlap, a landing finger starts on the last lane it hits and is then over the first; beside every
    // lane it is over none.
    [Test]
    public void AFingerStartsOnTheLastLaneItHitsAndIsOverNoneBesideThem()
    {
        fingers = new FingerTracker(new TouchCalcInfo[2], 3, (lane, p) => p.x >= lane * 100 && p.x < lane * 100 + 150);
        fingers.records[0].touchId = fingers.records[1].touchId = SimpleMainUpdate.NoFinger;
        Touch(5, 120.0f);
        Frame();
        Assert.AreEqual(1, Record(5).startLane);
        Assert.AreEqual(1, Record(5).currentLane);
        Touch(5, 120.0f);
        Frame();
        Assert.AreEqual(0, Record(5).currentLane, "a followed finger is over the first lane it hits");
        Touch(5, 500.0f);
        Frame();
        Assert.AreEqual(SimpleMainUpdate.NoLane, Record(5).currentLane);
        Assert.AreEqual(FingerState.Tracking, State(5), "and still followed");
    }

    // The frame's queue holds as many samples as it has places; the rest are refused.
    [Test]
    public void AFullQueueRefusesFurtherSamples()
    {
        SimpleMainUpdate play = new GameObject(SimpleMainUpdate.ObjectName).AddComponent<SimpleMainUpdate>();
        try
        {
            play.touchQueue = new TouchData[2];
            play.ClearTouchQueue();
            Assert.IsTrue(play.PushTouch(1, 10.0f, 10.0f));
            Assert.IsTrue(play.PushTouch(2, 20.0f, 10.0f));
            Assert.IsFalse(play.PushTouch(3, 30.0f, 10.0f));
            Assert.AreEqual(2, play.touchQueueCount);
            Assert.AreEqual(new[] { 1, 2 }, System.Array.ConvertAll(play.touchQueue, sample => sample.id));
            Assert.AreEqual(new Vector2(20.0f, 10.0f), play.touchQueue[1].position);
            play.ClearTouchQueue();
            Assert.AreEqual(0, play.touchQueueCount);
            Assert.AreEqual(new[] { SimpleMainUpdate.NoFinger, SimpleMainUpdate.NoFinger },
                            System.Array.ConvertAll(play.touchQueue, sample => sample.id), "the queue emptied");
        }
        finally
        {
            Object.DestroyImmediate(play.gameObject);
        }
    }
}
}
