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

    [Test]
    public void SettingTheCurrentEventToNullBringsBackTheMasterEvent()
    {
        Event mine = new Event();
        Event.current = mine;
        Assert.AreSame(mine, Event.current);
        Event.current = null;
        Assert.AreNotSame(mine, Event.current);
    }
}
}
