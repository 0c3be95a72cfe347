using System.Reflection;
using NUnit.Framework;

namespace VeltoEngine.Tests
{
// Key-down events made from short descriptions, and what makes two events alike.
public class KeyboardEventTests
{
    [TestCase("", KeyCode.None, '\0', EventModifiers.None)]
    [TestCase(null, KeyCode.None, '\0', EventModifiers.None)]
    [TestCase("a", KeyCode.A, 'a', EventModifiers.None)]
    [TestCase("#^a", KeyCode.A, '\0', EventModifiers.Shift | EventModifiers.Control)]
    [TestCase("up", KeyCode.UpArrow, '\0', EventModifiers.FunctionKey)]
    [TestCase("%page down", KeyCode.PageDown, '\0', EventModifiers.Command | EventModifiers.FunctionKey)]
    [TestCase("[+]", KeyCode.KeypadPlus, '+', EventModifiers.None)]
    [TestCase("return", KeyCode.Return, '\n', EventModifiers.None)]
    [TestCase("F12", KeyCode.F12, '\0', EventModifiers.FunctionKey)]
    [TestCase("tab", KeyCode.Tab, '\0', EventModifiers.None)]
    [TestCase("Escape", KeyCode.Escape, '\0', EventModifiers.None)]
    [TestCase("[0]", KeyCode.Keypad0, '0', EventModifiers.None)]
    [TestCase("[9]", KeyCode.Keypad9, '9', EventModifiers.None)]
    [TestCase("&[-]", KeyCode.KeypadMinus, '-', EventModifiers.Alt)]
    [TestCase("=", KeyCode.KeypadEquals, '=', EventModifiers.None)]
    [TestCase("space", KeyCode.Space, ' ', EventModifiers.None)]
    [TestCase("delete", KeyCode.Delete, '\0', EventModifiers.FunctionKey)]
    public void ADescriptionGivesItsKeyCharacterAndModifiers(string key, KeyCode code, char character,
                                                              EventModifiers modifiers)
    {
        Event made = Event.KeyboardEvent(key);
        Assert.AreEqual(EventType.KeyDown, made.rawType);
        Assert.AreEqual(code, made.keyCode);
        Assert.AreEqual(character, made.character);
        Assert.AreEqual(modifiers, made.modifiers);
    }

    // A number or a list of names is no key name, though the enumeration's parser would take them.
    [TestCase("sideways")]
    [TestCase("97")]
    [TestCase("a, b")]
    public void AnUnknownNameIsLoggedAndHasNoKey(string key)
    {
        VeltoEngine.Testing.Play.CaptureLog();
        Assert.AreEqual(KeyCode.None, Event.KeyboardEvent(key).keyCode);
        Assert.AreEqual(1, VeltoEngine.Testing.Play.LoggedMessages().Length);
    }

    [Test]
    public void KeyEventsAreAlikeByKeyAndModifiersAndOtherEventsOnlyWithThemselves()
    {
        Event one = Event.KeyboardEvent("#x");
        Event two = Event.KeyboardEvent("#x");
        Assert.AreEqual(one, two);
        Assert.AreEqual(one.GetHashCode(), two.GetHashCode());
        Assert.AreNotEqual(one, Event.KeyboardEvent("x"));
        Event repaint = new Event();
        repaint.type = EventType.Repaint;
        Event other = new Event(repaint);
        Assert.IsFalse(repaint.Equals(other), "a copy of a repaint is not alike");
        // Called directly: the assertions' own comparison takes an object as equal to itself before asking it.
        Assert.IsTrue(repaint.Equals(repaint), "a repaint is alike with itself");
    }

    // A mouse event is alike with another of its type exactly when both are at the same position. (Presses and
    // releases are seen through the GUI's filters here, so the two that pass them stand for all four.)
    [TestCase(EventType.MouseMove)]
    [TestCase(EventType.MouseDrag)]
    public void MouseEventsAreAlikeByTheirPosition(EventType type)
    {
        Event one = new Event();
        one.type = type;
        one.mousePosition = new Vector2(3, 4);
        Event two = new Event(one);
        Assert.IsTrue(one.isMouse);
        Assert.IsFalse(one.isKey);
        Assert.IsTrue(one.Equals(two));
        Assert.AreEqual(one.GetHashCode(), two.GetHashCode());
        two.mousePosition = new Vector2(3, 5);
        Assert.IsFalse(one.Equals(two));
    }

    [Test]
    public void ModifierPropertiesChangeTheirOwnBitOnly()
    {
        Event made = Event.KeyboardEvent("#a");
        made.numeric = true;
        Assert.AreEqual(EventModifiers.Shift | EventModifiers.Numeric, made.modifiers);
        made.shift = false;
        Assert.AreEqual(EventModifiers.Numeric, made.modifiers);
        Assert.IsTrue(made.isKey);
        Assert.IsFalse(made.isMouse);
    }

    // What an event says of itself: its text names its type and key, its hash holds its modifiers, and its ray is a
    // fixed one; nothing can be copied from no event.
    [Test]
    public void AnEventDescribesItselfAndNoEventCannotBeCopied()
    {
        Event key = Event.KeyboardEvent("#x");
        StringAssert.Contains("KeyDown", key.ToString());
        StringAssert.Contains("X", key.ToString());
        Event repaint = new Event();
        repaint.type = EventType.Repaint;
        Assert.AreEqual("Repaint", repaint.ToString());
        Event command = new Event();
        command.type = EventType.ExecuteCommand;
        command.commandName = "Copy";
        StringAssert.Contains("Copy", command.ToString());
        Assert.AreNotEqual(key.GetHashCode(), Event.KeyboardEvent("x").GetHashCode(), "the shift is in the hash");
        Assert.AreEqual(new Ray(new Vector3(0, 1, 0), new Vector3(0, 1, 0)).origin, key.ray.origin);
        Assert.AreEqual(Vector3.up, key.ray.direction);
        Assert.Throws<System.ArgumentException>(() => new Event(null));
    }

    [Test]
    public void SettingTheCurrentEventToNullBringsBackTheMasterEvent()
    {
        // What the engine calls before every GUI event.
        typeof(Event).GetMethod("Internal_MakeMasterEventCurrent", BindingFlags.Static | BindingFlags.NonPublic)
            .Invoke(null, null);
        Event master = Event.current;
        Assert.IsNotNull(master);
        Event mine = new Event();
        Event.current = mine;
        Assert.AreSame(mine, Event.current);
        Event.current = null;
        Assert.AreSame(master, Event.current);
    }
}
}
