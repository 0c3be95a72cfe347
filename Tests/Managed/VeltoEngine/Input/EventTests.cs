using System;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
public class EventTests
{
    [Test]
    public void ANewEventIsIgnoredWithEverythingZero()
    {
        Event made = new Event();

        Assert.AreEqual(EventType.Ignore, made.rawType);
        Assert.AreEqual(Vector2.zero, made.mousePosition);
        Assert.AreEqual(Vector2.zero, made.delta);
        Assert.AreEqual(0, made.button);
        Assert.AreEqual(EventModifiers.None, made.modifiers);
        Assert.AreEqual(0.0f, made.pressure);
        Assert.AreEqual(0, made.clickCount);
        Assert.AreEqual('\0', made.character);
        Assert.AreEqual(KeyCode.None, made.keyCode);
        Assert.AreEqual("", made.commandName, "no command name reads as empty, not null");
    }

    [Test]
    public void ACopyIsIndependentOfItsSource()
    {
        Event source = new Event();
        source.type = EventType.MouseDrag;
        source.mousePosition = new Vector2(10, 20);
        source.delta = new Vector2(-1, 2);
        source.modifiers = EventModifiers.Shift | EventModifiers.FunctionKey;
        source.character = 'k';
        source.commandName = "Copy";
        source.button = 2;
        source.pressure = 0.75f;
        source.clickCount = 3;
        source.keyCode = KeyCode.Tab;

        Event copy = new Event(source);
        copy.commandName = "Paste";
        copy.mousePosition = new Vector2(0, 0);

        Assert.AreEqual(EventType.MouseDrag, copy.rawType);
        Assert.AreEqual(new Vector2(-1, 2), copy.delta);
        Assert.AreEqual(EventModifiers.Shift | EventModifiers.FunctionKey, copy.modifiers);
        Assert.AreEqual('k', copy.character);
        Assert.AreEqual(2, copy.button);
        Assert.AreEqual(0.75f, copy.pressure);
        Assert.AreEqual(3, copy.clickCount);
        Assert.AreEqual(KeyCode.Tab, copy.keyCode);
        Assert.AreEqual("Copy", source.commandName);
        Assert.AreEqual(new Vector2(10, 20), source.mousePosition);
        Assert.AreEqual("Paste", copy.commandName);
    }

    [Test]
    public void ANameGivenBackToItsOwnEventSurvives()
    {
        Event command = new Event();
        command.commandName = "SelectAll";
        command.commandName = command.commandName;
        Assert.AreEqual("SelectAll", command.commandName);
        command.commandName = null;
        Assert.AreEqual("", command.commandName);
    }

    // An event whose record is gone refuses every call with the null exception, and touches no record.
    [Test]
    public void AnEventWithoutItsRecordRaisesTheNullException()
    {
        Event orphan = new Event();
        System.Reflection.FieldInfo record =
            typeof(Event).GetField("m_Ptr", System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic);
        object kept = record.GetValue(orphan);
        record.SetValue(orphan, IntPtr.Zero);
        try
        {
            Assert.Throws<NullReferenceException>(() => { EventType type = orphan.rawType; });
            Assert.Throws<NullReferenceException>(() => orphan.button = 1);
            Assert.Throws<NullReferenceException>(() => orphan.Use());
            Assert.Throws<NullReferenceException>(() => new Event(orphan));
        }
        finally
        {
            record.SetValue(orphan, kept);
        }
        Assert.AreEqual(EventType.Ignore, orphan.rawType);
    }

    [Test]
    public void KeyCodesAreKeptInSixteenBitsAndUseMarksTheEventUsed()
    {
        Event key = new Event();
        key.type = EventType.KeyDown;
        key.keyCode = KeyCode.Joystick11Button19;
        Assert.AreEqual(KeyCode.Joystick11Button19, key.keyCode);
        key.keyCode = (KeyCode)65536 + 13;
        Assert.AreEqual(KeyCode.Return, key.keyCode);

        key.Use();
        Assert.AreEqual(EventType.Used, key.rawType);
    }
}
}
