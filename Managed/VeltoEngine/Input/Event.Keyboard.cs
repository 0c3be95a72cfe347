using System;
using System.Collections.Generic;

namespace VeltoEngine
{
// Key-down events from short descriptions: prefix characters for the modifiers ("#" shift, "^" control, "&" alt,
// "%" command), then a key name ("up", "f3", "[+]", "space") or one character, or a key-code name.
public sealed partial class Event
{
    enum SpecialKey
    {
        Keypad,
        KeypadPeriod,
        KeypadDivide,
        KeypadMinus,
        KeypadPlus,
        Equals,
        KeypadEnter,
        Navigation,
        Editing,
        Tab,
        Function,
        Escape,
        Return,
        Space,
    }

    struct KeyName
    {
        public SpecialKey kind;
        public KeyCode code;
        public char character;

        public KeyName(SpecialKey kind, KeyCode code, char character)
        {
            this.kind = kind;
            this.code = code;
            this.character = character;
        }
    }

    static Dictionary<string, KeyName> s_KeyNames;

    static Dictionary<string, KeyName> KeyNames
    {
        get
        {
            if (s_KeyNames == null)
                s_KeyNames = MakeKeyNames();
            return s_KeyNames;
        }
    }

    static Dictionary<string, KeyName> MakeKeyNames()
    {
        Dictionary<string, KeyName> names = new Dictionary<string, KeyName>();
        for (int digit = 0; digit <= 9; ++digit)
            names["[" + digit + "]"] = new KeyName(SpecialKey.Keypad, KeyCode.Keypad0 + digit, (char)('0' + digit));
        names["[.]"] = new KeyName(SpecialKey.KeypadPeriod, KeyCode.KeypadPeriod, '.');
        names["[/]"] = new KeyName(SpecialKey.KeypadDivide, KeyCode.KeypadDivide, '/');
        names["[-]"] = new KeyName(SpecialKey.KeypadMinus, KeyCode.KeypadMinus, '-');
        names["[+]"] = new KeyName(SpecialKey.KeypadPlus, KeyCode.KeypadPlus, '+');
        names["="] = new KeyName(SpecialKey.Equals, KeyCode.KeypadEquals, '=');
        names["equals"] = new KeyName(SpecialKey.Equals, KeyCode.KeypadEquals, '=');
        names["[enter]"] = new KeyName(SpecialKey.KeypadEnter, KeyCode.KeypadEnter, '\n');
        names["up"] = new KeyName(SpecialKey.Navigation, KeyCode.UpArrow, '\0');
        names["down"] = new KeyName(SpecialKey.Navigation, KeyCode.DownArrow, '\0');
        names["left"] = new KeyName(SpecialKey.Navigation, KeyCode.LeftArrow, '\0');
        names["right"] = new KeyName(SpecialKey.Navigation, KeyCode.RightArrow, '\0');
        names["insert"] = new KeyName(SpecialKey.Navigation, KeyCode.Insert, '\0');
        names["home"] = new KeyName(SpecialKey.Navigation, KeyCode.Home, '\0');
        names["end"] = new KeyName(SpecialKey.Navigation, KeyCode.End, '\0');
        names["page down"] = new KeyName(SpecialKey.Navigation, KeyCode.PageDown, '\0');
        names["page up"] = new KeyName(SpecialKey.Navigation, KeyCode.PageUp, '\0');
        names["pgup"] = new KeyName(SpecialKey.Navigation, KeyCode.PageUp, '\0');
        names["pgdown"] = new KeyName(SpecialKey.Navigation, KeyCode.PageDown, '\0');
        names["backspace"] = new KeyName(SpecialKey.Editing, KeyCode.Backspace, '\0');
        names["delete"] = new KeyName(SpecialKey.Editing, KeyCode.Delete, '\0');
        names["tab"] = new KeyName(SpecialKey.Tab, KeyCode.Tab, '\0');
        for (int number = 1; number <= 15; ++number)
            names["f" + number] = new KeyName(SpecialKey.Function, KeyCode.F1 + (number - 1), '\0');
        names["escape"] = new KeyName(SpecialKey.Escape, KeyCode.Escape, '\0');
        names["return"] = new KeyName(SpecialKey.Return, KeyCode.Return, '\n');
        names["space"] = new KeyName(SpecialKey.Space, KeyCode.Space, ' ');
        return names;
    }

    public static Event KeyboardEvent(string key)
    {
        Event made = new Event();
        made.type = EventType.KeyDown;
        if (String.IsNullOrEmpty(key))
            return made;
        int start = 0;
        EventModifiers modifiers = EventModifiers.None;
        for (; start < key.Length; ++start)
        {
            EventModifiers bit = PrefixModifier(key[start]);
            if (bit == EventModifiers.None)
                break;
            modifiers |= bit;
        }
        made.modifiers = modifiers;
        string name = key.Substring(start).ToLowerInvariant();

        KeyName special;
        if (KeyNames.TryGetValue(name, out special))
        {
            ApplySpecialKey(made, special);
            return made;
        }
        if (name.Length == 1)
        {
            made.character = name[0];
            made.keyCode = (KeyCode)name[0];
            if (made.modifiers != EventModifiers.None)
                made.character = '\0';
            return made;
        }
        KeyCode code;
        if (TryFindKeyCode(name, out code))
            made.keyCode = code;
        else
            Debug.LogError("Unable to find key name that matches '" + name + "'");
        return made;
    }

    // Only the key codes' names match, ignoring case: a number or a list of names is no key name.
    static bool TryFindKeyCode(string name, out KeyCode code)
    {
        foreach (string candidate in Enum.GetNames(typeof(KeyCode)))
        {
            if (String.Equals(candidate, name, StringComparison.OrdinalIgnoreCase))
            {
                code = (KeyCode)Enum.Parse(typeof(KeyCode), candidate);
                return true;
            }
        }
        code = KeyCode.None;
        return false;
    }

    static EventModifiers PrefixModifier(char prefix)
    {
        switch (prefix)
        {
        case '#':
            return EventModifiers.Shift;
        case '^':
            return EventModifiers.Control;
        case '&':
            return EventModifiers.Alt;
        case '%':
            return EventModifiers.Command;
        default:
            return EventModifiers.None;
        }
    }

    static void ApplySpecialKey(Event made, KeyName special)
    {
        made.keyCode = special.code;
        switch (special.kind)
        {
        case SpecialKey.Navigation:
        case SpecialKey.Editing:
        case SpecialKey.Function:
            made.modifiers |= EventModifiers.FunctionKey;
            break;
        case SpecialKey.Return:
        case SpecialKey.Space:
            made.modifiers &= ~EventModifiers.FunctionKey;
            made.character = special.character;
            break;
        case SpecialKey.Tab:
        case SpecialKey.Escape:
            break;
        default:
            made.character = special.character;
            break;
        }
    }
}
}
