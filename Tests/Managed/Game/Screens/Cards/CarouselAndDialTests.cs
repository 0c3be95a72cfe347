using System.Collections.Generic;
using NUnit.Framework;
using VeltoEngine;

namespace Game.Tests.Screens
{
// Hears the dial's, the carousel's and a stepped slider's step messages.
public class StepRecorder : MonoBehaviour
{
    public List<float> angles = new List<float>();
    public int carouselSteps;

    void OnDialStep(float angle)
    {
        angles.Add(angle);
    }

    void OnCarouselStep(ImageCarousel carousel)
    {
        ++carouselSteps;
    }

    // A stepped slider's index message.
    public List<int> sliderIndices = new List<int>();

    void OnSliderIndex(int index)
    {
        sliderIndices.Add(index);
    }
}

// The image carousel's wrapping row of slots and the rotary dial's steps.
public class CarouselAndDialTests : ScreenTest
{
    readonly List<Object> made = new List<Object>();

    [TearDown]
    public void TearDown()
    {
        foreach (Object each in made)
        {
            if (each != null)
                Object.DestroyImmediate(each);
        }
        made.Clear();
    }

    ImageCarousel MakeCarousel(int slotCount, int textureCount)
    {
        var root = new GameObject("Carousel");
        made.Add(root);
        var carousel = root.AddComponent<ImageCarousel>();
        carousel.slots = new ImageCarouselSlot[slotCount];
        for (int i = 0; i < slotCount; ++i)
        {
            var slot = new GameObject("Slot" + i).AddComponent<ImageCarouselSlot>();
            slot.transform.parent = root.transform;
            slot.picture = new GameObject("Picture").AddComponent<UITextureWidget>();
            slot.picture.transform.parent = slot.transform;
            slot.backdrop = new GameObject("Backdrop").AddComponent<UITextureWidget>();
            slot.backdrop.transform.parent = slot.transform;
            carousel.slots[i] = slot;
        }
        for (int i = 0; i < textureCount; ++i)
        {
            var texture = new Texture2D(2, 2);
            texture.name = "T" + i;
            made.Add(texture);
            carousel.AddTexture(texture);
        }
        return carousel;
    }

    static string Shown(ImageCarousel carousel, int slot)
    {
        Texture texture = carousel.slots[slot].picture.texture;
        return texture != null ? texture.name : "-";
    }

    [Test]
    public void TheCarouselWrapsAroundItsCentreSlot()
    {
        ImageCarousel carousel = MakeCarousel(7, 10);
        StepRecorder recorder = carousel.gameObject.AddComponent<StepRecorder>();
        carousel.target = carousel.gameObject;
        carousel.ResetPosition();
        Assert.AreEqual("T0", Shown(carousel, 3));
        Assert.AreEqual("T9", Shown(carousel, 2));
        Assert.AreEqual("T7", Shown(carousel, 0));
        Assert.AreEqual("T3", Shown(carousel, 6));
        Assert.AreEqual(0, carousel.CentreIndex);
        carousel.Step(1);
        Assert.AreEqual("T1", Shown(carousel, 3));
        Assert.AreEqual(1, carousel.CentreIndex);
        carousel.Step(-1);
        carousel.Step(-1);
        Assert.AreEqual(9, carousel.CentreIndex);
        carousel.Step(0);
        Assert.AreEqual(0, carousel.CentreIndex, "a step of no direction goes forward");
        Assert.AreEqual(4, recorder.carouselSteps);
    }

    [Test]
    public void TheChosenPictureIsHighlightedAndTheOthersAreNot()
    {
        ImageCarousel carousel = MakeCarousel(7, 3);
        carousel.slots[3].altColours = true;
        carousel.ResetPosition();
        Assert.AreEqual(Color.white, carousel.slots[3].picture.color, "not chosen");
        Assert.AreEqual(Color.black, carousel.slots[3].backdrop.color);
        Assert.IsNotNull(carousel.slots[3].picture.texture);
        Assert.AreSame(carousel.slots[3].picture.texture, carousel.slots[3].backdrop.texture, "the backdrop too");
        carousel.Select(0);
        Assert.AreEqual(new Color(0.2f, 0.2f, 0.2f, 1f), carousel.slots[3].picture.color);
        Assert.AreEqual(new Color(0.25f, 0.25f, 0.25f, 1f), carousel.slots[4].picture.color, "the plain colours");
        // Slot 0 shows the chosen picture too, wrapped round, in the plain highlight.
        Assert.AreEqual("T0", Shown(carousel, 0));
        Assert.AreEqual(new Color(0.15f, 0.15f, 0.15f, 1f), carousel.slots[0].picture.color);

        // A picture set as the chosen one is highlighted at the next refresh, and the one chosen before no longer.
        var chosen = new Texture2D(2, 2);
        chosen.name = "Chosen";
        made.Add(chosen);
        carousel.SetTexture(1, chosen, true);
        carousel.Refresh();
        Assert.AreEqual("Chosen", Shown(carousel, 4));
        Assert.AreEqual(new Color(0.15f, 0.15f, 0.15f, 1f), carousel.slots[4].picture.color);
        Assert.AreEqual(Color.white, carousel.slots[3].picture.color, "no longer chosen");
    }

    [Test]
    public void HidingTheCarouselTakesItsLinkedBehaviourAlongOnlyWhenAsked()
    {
        ImageCarousel carousel = MakeCarousel(7, 3);
        var linked = new GameObject("Linked");
        made.Add(linked);
        carousel.linkedBehaviour = linked.AddComponent<StepRecorder>();
        carousel.SetVisible(false, false);
        Assert.IsFalse(carousel.gameObject.activeSelf);
        Assert.IsTrue(carousel.linkedBehaviour.enabled);
        carousel.SetVisible(false, true);
        Assert.IsFalse(carousel.linkedBehaviour.enabled);
        carousel.SetVisible(true, true);
        Assert.IsTrue(carousel.gameObject.activeSelf);
        Assert.IsTrue(carousel.linkedBehaviour.enabled);
    }

    [Test]
    public void SetupShowsTheSlotsNearestTheCentreAndWaitsForEveryPicture()
    {
        ImageCarousel carousel = MakeCarousel(7, 0);
        CollectionAssert.AreEqual(new[] { 3, 4, 2, 5, 1, 6, 0 }, carousel.SlotOrder());
        carousel.Setup(3);
        var active = new List<int>();
        for (int i = 0; i < 7; ++i)
        {
            if (carousel.slots[i].gameObject.activeSelf)
                active.Add(i);
        }
        CollectionAssert.AreEqual(new[] { 2, 3, 4 }, active);
        Assert.IsFalse(carousel.HasAllTextures());
        var picture = new Texture2D(2, 2);
        made.Add(picture);
        for (int i = 0; i < 3; ++i)
            carousel.SetTexture(i, picture, false);
        carousel.SetTexture(7, picture, false);
        Assert.IsTrue(carousel.HasAllTextures());
        carousel.ResetPosition();
        Assert.IsNotNull(carousel.slots[3].picture.texture);
        carousel.Clear();
        Assert.IsFalse(carousel.HasAllTextures(), "an empty list");
        Assert.IsNull(carousel.slots[3].picture.texture, "the slots are emptied too");
        Assert.IsNull(carousel.slots[3].backdrop.texture);
    }

    RotaryDial MakeDial(out StepRecorder recorder)
    {
        var knob = new GameObject("Dial");
        made.Add(knob);
        recorder = knob.AddComponent<StepRecorder>();
        var dial = knob.AddComponent<RotaryDial>();
        dial.target = knob;
        return dial;
    }

    // Around the knob's centre as the main camera sees it: a counter-clockwise movement turns it up (+1) and a
    // clockwise one down (-1), on each side and whatever the knob's own turn; the first pointer of a touch turns it
    // up. The knob is placed so that the pointer lies on the side each case names.
    [Test]
    public void TheDialTurnsTheWayTheFingerCirclesItsCentre()
    {
        var eye = new GameObject("Eye", typeof(Camera));
        made.Add(eye);
        eye.tag = "MainCamera";
        Camera camera = eye.GetComponent<Camera>();
        camera.orthographic = true;
        eye.transform.position = new Vector3(0f, 0f, -10f);
        StepRecorder recorder;
        RotaryDial dial = MakeDial(out recorder);
        // On a layer no widget camera draws, so that the main camera places the pointer.
        dial.gameObject.layer = 30;
        dial.transform.localEulerAngles = new Vector3(0f, 0f, 200f);
        System.Action<Vector3, Vector3> putPointerAt = (pointer, side) =>
            dial.transform.position = camera.ScreenToWorldPoint(pointer) - side;
        var first = new Vector3(300f, 400f, 0f);
        putPointerAt(first, Vector3.left);
        Assert.AreEqual(1f, dial.Direction(first), "a touch's first pointer");
        var cases = new[] {
            new { side = Vector3.right, from = new Vector2(300f, 390f), to = new Vector3(300f, 410f, 0f), way = 1f },
            new { side = Vector3.right, from = new Vector2(300f, 410f), to = new Vector3(300f, 390f, 0f), way = -1f },
            new { side = Vector3.left, from = new Vector2(300f, 410f), to = new Vector3(300f, 390f, 0f), way = 1f },
            new { side = Vector3.left, from = new Vector2(300f, 390f), to = new Vector3(300f, 410f, 0f), way = -1f },
            new { side = Vector3.up, from = new Vector2(310f, 400f), to = new Vector3(290f, 400f, 0f), way = 1f },
            new { side = Vector3.up, from = new Vector2(290f, 400f), to = new Vector3(310f, 400f, 0f), way = -1f },
            new { side = -Vector3.up, from = new Vector2(290f, 400f), to = new Vector3(310f, 400f, 0f), way = 1f },
            new { side = -Vector3.up, from = new Vector2(310f, 400f), to = new Vector3(290f, 400f, 0f), way = -1f },
        };
        foreach (var c in cases)
        {
            string name = c.side + " from " + c.from + " to " + c.to;
            putPointerAt(c.to, c.side);
            dial.lastPointer = c.from;
            Assert.AreEqual(c.way, dial.Direction(c.to), name);
            Assert.AreEqual(new Vector2(c.to.x, c.to.y), dial.lastPointer, name);
        }
        Assert.AreEqual(200f, dial.transform.localEulerAngles.z, 1e-3f);

        // Dragged clockwise on the right side: a first drag under the threshold is cut to half a step too, and a whole
        // step down is told with its angle turned up.
        Vector3 mouse = Input.mousePosition;
        putPointerAt(mouse, Vector3.right);
        var above = new Vector2(mouse.x, mouse.y + 10f);
        dial.lastPointer = above;
        dial.OnDrag(new Vector2(20f, 0f));
        Assert.AreEqual(-3.75f, dial.accumulated, 1e-4f);
        dial.lastPointer = above;
        dial.OnDrag(new Vector2(80f, 0f));
        CollectionAssert.AreEqual(new[] { 27.75f }, recorder.angles);
        Assert.AreEqual(-2.75f, dial.accumulated, 1e-3f);
    }

    // Turning one way: the first drag is cut to half a step, the rest turns 0.3 degrees a pixel; a step is told with
    // its angle and the overshoot carries on.
    [Test]
    public void TheDialReportsWholeStepsAndCarriesTheRest()
    {
        StepRecorder recorder;
        RotaryDial dial = MakeDial(out recorder);
        dial.OnDrag(new Vector2(100f, 0f));
        Assert.AreEqual(3.75f, dial.accumulated, 1e-4f);
        Assert.AreEqual(3.75f, dial.transform.localEulerAngles.z, 1e-3f);
        Assert.IsEmpty(recorder.angles);
        var sound = new GameObject("Sound").AddComponent<GameSoundManager>();
        made.Add(sound.gameObject);
        sound.effectSource = sound.gameObject.AddComponent<AudioSource>();
        dial.tickClip = AudioClip.Create("Tick", 4410, 1, 44100, false, false);
        made.Add(dial.tickClip);
        dial.lastPointer = Vector2.zero;
        dial.OnDrag(new Vector2(0f, 80f));
        Assert.AreSame(dial.tickClip, sound.effectSource.clip, "a step ticks");
        Assert.IsTrue(sound.effectSource.isPlaying);
        Assert.AreEqual(1, recorder.angles.Count);
        Assert.AreEqual(-27.75f, recorder.angles[0], 1e-3f);
        Assert.AreEqual(2.75f, dial.accumulated, 1e-3f);
        Assert.AreEqual(28f, dial.restAngle);
    }

    [Test]
    public void TheDialSnapsWhenLetGoAndNotWhenPressed()
    {
        StepRecorder recorder;
        RotaryDial dial = MakeDial(out recorder);
        dial.transform.localEulerAngles = new Vector3(0f, 0f, 37f);
        dial.SendMessage("OnWidgetPress", true);
        Assert.AreEqual(37f, dial.transform.localEulerAngles.z, 1e-3f);
        dial.SendMessage("OnWidgetPress", false);
        Assert.AreEqual(25f, dial.transform.localEulerAngles.z, 1e-3f);
    }

    [Test]
    public void LettingGoSnapsToTheNearestStepAndToldOnlyWhenFarEnough()
    {
        StepRecorder recorder;
        RotaryDial dial = MakeDial(out recorder);
        dial.firstDrag = false;
        dial.transform.localEulerAngles = new Vector3(0f, 0f, 37f);
        dial.SnapToStep();
        Assert.AreEqual(25f, dial.transform.localEulerAngles.z, 1e-3f);
        CollectionAssert.AreEqual(new[] { 12f }, recorder.angles, "37 degrees from the last notice at 0");
        Assert.AreEqual(0f, dial.accumulated);
        Assert.IsTrue(dial.firstDrag, "a release makes the next drag a first one again");

        dial.transform.localEulerAngles = new Vector3(0f, 0f, 30f);
        dial.SnapToStep();
        Assert.AreEqual(25f, dial.transform.localEulerAngles.z, 1e-3f);
        Assert.AreEqual(1, recorder.angles.Count, "5 degrees from the last notice at 25");

        // 40 degrees lie nearer 50 than 25, and 15 from the last notice are not far enough to be told.
        dial.transform.localEulerAngles = new Vector3(0f, 0f, 40f);
        dial.SnapToStep();
        Assert.AreEqual(50f, dial.transform.localEulerAngles.z, 1e-3f, "the nearest step");
        Assert.AreEqual(1, recorder.angles.Count, "15 degrees from the last notice at 25");
    }
}
}
