using System;
using System.Collections.Generic;

namespace VeltoEngine.Tests
{
// The scripts of the level Scripted/Rehearsal, whose fields the builder fills from its file.
public enum Dynamics
{
    Piano,
    Forte,
    Fortissimo,
}

[Serializable]
public class Phrase
{
    public string lyric = "";
    public int bars = 4;
    public Motif answer;
    // A field of the class's own type is never stored.
    public Phrase self;
    public Cue[] cues;
}

[Serializable]
public class Motif
{
    public string lyric = "";
    public int bars = 4;
}

[Serializable]
public class Cue
{
    public float beat;
    public bool accent;
}

// Not serializable, so never stored.
public class Sketch
{
    public int lines = 3;
}

public class Conductor : MonoBehaviour
{
    public int tempo = 120;
    public float swing;
    public double offset;
    public bool countIn = true;
    public byte channel;
    public string title = "untitled";
    public Dynamics dynamics;
    public Phrase verse;
    public int[] pattern;
    public string[] lyrics;
    public List<float> levels;
    public List<Cue> cues;
    public Conductor partner;
    public Object swatch;
    public Object prefab;
    public Component[] holders;
    public Vector3 spot;
    public Color tint;
    public Rect frame;
    public LayerMask lanes;
    public Vector2[] path;
    public AnimationCurve fade;
    public Gradient glow;
    public Sketch sketch;
    // Lists and arrays of doubles are not stored.
    public List<double> readings;
    public double[] samples = { 0.5 };
    public int unsaved = 7;
    [SerializeField] int kept = 1;
    [NonSerialized] public int transient = 5;
    public static int shared = 9;

    public int Kept
    {
        get { return kept; }
    }
}

public class Soloist : Conductor
{
    public int encore;
}
}

namespace VeltoEngine.Tests
{
// Read from bytes that a test assembles by hand.
public class Pointer : MonoBehaviour
{
    public Conductor target;
    public int[] values;
    public string label;
}

// The stored form of three fields, as the tests spell it out byte by byte.
public class Triple : MonoBehaviour
{
    public int a = 1;
    public string s = "abc";
    public bool b = true;
    public short unsupported;
    public long wide;
    public Narrow narrow;
}

public enum Narrow : short
{
    Low,
}

// Fields of every kind of access and modifier, and two classes that hold each other, nested as deep as they go.
public class Chooser : MonoBehaviour
{
#pragma warning disable 169, 414, 649
    public int shown;
    int hidden;
    [SerializeField] int chosen;
    protected int guarded;
    internal int inside;
    protected internal int either;
    public readonly int fixedValue;
    public const int Constant = 3;
    public static int shared;
    [NonSerialized] public int skipped;
#pragma warning restore 169, 414, 649
    public Ring chain;
}

[Serializable]
public class Ring
{
    public int link;
    public Hoop next;
    public int tail;
}

[Serializable]
public class Hoop
{
    public int link;
    public Ring next;
    public int tail;
}

// Fields whose stored form the tests spell out: padded booleans, references named by their class, and styles.
public class Keeper : MonoBehaviour
{
    public bool[] flags = {true, false, true, true, false};
    public Transform anchor;
    public Texture2D[] pictures;
    public GUIStyle[] styles;
    public Color[] tints;
}

// Arrays of one-byte elements, padded after their last; an array of enums of a 16-bit base is left out, one of an
// int base kept.
public class Packer : MonoBehaviour
{
    public byte[] notes = {7, 8, 9};
    public Shade[] shades = {Shade.Dark};
    public Narrow[] narrows = {Narrow.Low};
    public Dynamics[] marks = {Dynamics.Fortissimo};
    public int after = 5;
}

public enum Shade : byte
{
    Light,
    Dark = 6,
}

// Arrays of nested objects of one class, each holding the next, nested as deep as they go.
public class Stack : MonoBehaviour
{
    public Layer top;
}

[Serializable]
public class Layer
{
    public Layer[] below;
    public int mark;
}

// A list of three whose item array has room for four.
public class Lister : MonoBehaviour
{
    public List<Motif> motifs = new List<Motif> {new Motif(), new Motif(), new Motif()};
}

// A class that asks for its private fields to be stored, and one derived from it that does not.
[SerializePrivateVariables]
public class Hoarder : MonoBehaviour
{
#pragma warning disable 414
    int kept = 1;
#pragma warning restore 414
}

public class LesserHoarder : Hoarder
{
#pragma warning disable 414
    int dropped = 2;
#pragma warning restore 414
}
}
