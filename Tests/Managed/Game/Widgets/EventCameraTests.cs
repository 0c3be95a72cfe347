using System.Collections;
using NUnit.Framework;
using VeltoEngine;
using VeltoEngine.Testing;

namespace Game.Tests.Widgets
{
// Touches entered as the device's reach buttons through the event camera's rays and their trigger boxes.
public class EventCameraTests
{
    EventStage scene;

    [SetUp]
    public void Open()
    {
        scene = EventStage.Open();
    }

    [TearDown]
    public void Close()
    {
        Time.timeScale = 1f;
        scene.Close();
    }

    // A tap is a press, a release, a selection and a click, at time scale 0
    // and on a button moved just before without a physics step.
    [PlayTest(MaxFrames = 5)]
    public IEnumerator ATapPressesSelectsAndClicksTheButtonUnderIt()
    {
        Time.timeScale = 0f;
        TestQuad button = scene.AddButton("Play", new Vector2(-20f, 0f), new Vector2(16f, 16f), Color.red, 1);
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(-20f, 0f), "before the move");
        button.cachedTransform.localPosition = new Vector3(10f, 0f, 0f);
        EventStage.Touch(1, TouchPhase.Began, 12f, 3f);
        EventStage.Touch(1, TouchPhase.Ended, 12f, 3f);
        yield return null;
        CollectionAssert.AreEqual(new[] { "Play:Press(True)" }, MessageLog.heard, "the device shows the end a frame later");
        Assert.AreEqual(1, UICamera.pressedPointerCount);
        yield return null;

        CollectionAssert.AreEqual(new[] { "Play:Press(True)", "Play:Press(False)", "Play:Select(True)", "Play:Click" },
                                  MessageLog.heard);
        Assert.AreSame(button.gameObject, UICamera.selectedObject);
        Assert.AreEqual(0, UICamera.pressedPointerCount);
        Assert.IsNull(UICamera.activePointer, "outside the passes");
        yield return new WaitForEndOfFrame();
        WidgetStage.AssertColor(new Color32(255, 0, 0, 255), scene.stage.At(12f, 3f), "drawn where it was touched");
    }
}
}
