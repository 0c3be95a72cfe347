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

// One element of each engine value in an array, and texts with a null among them.
public class Spread : MonoBehaviour
{
    public Vector3[] spots = {new Vector3(1, 2, 3)};
    public Vector4[] weights = {new Vector4(4, 5, 6, 7)};
    public Quaternion[] turns = {new Quaternion(0.5f, 0.25f, 0.125f, 1)};
    public Rect[] frames = {new Rect(1, 2, 3, 4)};
    public Matrix4x4[] grids = {Matrix4x4.identity};
    public Color32[] tones = {new Color32(1, 2, 3, 4)};
    public LayerMask[] lanes = {6};
    public float[] gains = {0.5f, 0.25f};
    public string[] words = {"ab", null};
    public List<string> notes = new List<string> {"x", "y"};
    // Left out: other values, generic and abstract elements, and a list of them stays null.
    public Bounds[] boxes = {new Bounds()};
    public List<Bounds> hulls;
    public Pair<int>[] pairs = {new Pair<int>()};
    public Shape[] shapes;
    public Stash[] stashes = {new Stash()};
}

[Serializable]
public class Pair<T>
{
    public T first;
}

[Serializable]
public abstract class Shape
{
    public int sides;
}

[Serializable]
[SerializePrivateVariables]
public class Stash
{
#pragma warning disable 414
    int hidden = 3;
#pragma warning restore 414
}

// Curves and gradients left null, in the script and in the elements of an array.
public class Shaper : MonoBehaviour
{
    public AnimationCurve fade;
    public Gradient glow;
    public Envelope[] envelopes;
}

[System.Serializable]
public class Envelope
{
    public AnimationCurve shape;
    public Gradient tint;
}

// References in an array and in a list.
public class Linker : MonoBehaviour
{
    public Transform[] anchors;
    public List<Transform> chain;
}

// Offsets in a field and in an array, stored as their four edges.
public class Spacer : MonoBehaviour
{
    public RectOffset inset;
    public RectOffset[] insets = {new RectOffset(1, 2, 3, 4), null};
    // Only the engine's own class is stored as an offset.
    public Decoys.RectOffset lookalike = new Decoys.RectOffset();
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

// One field of each further kind that is stored, and fields of kinds that are left out without a word.
public class Medley : MonoBehaviour
{
    public byte level = 200;
    public double ratio = 0.5;
    public bool ready = true;
    public float gain = 1.5f;
    public Shade shade = Shade.Dark;
    public Dynamics dynamics = Dynamics.Forte;
    public char letter = 'x';
    public uint count = 3;
    public Vector2 at = new Vector2(1, 2);
    public Vector3 spot = new Vector3(3, 4, 5);
    public Vector4 weights = new Vector4(6, 7, 8, 9);
    public Rect frame = new Rect(1, 2, 3, 4);
    public Quaternion turn = new Quaternion(0.5f, 0.25f, 0.125f, 1);
    // Element (row, column) holds 10 * row + column.
    public Matrix4x4 grid = new Matrix4x4 {
        m01 = 1, m02 = 2, m03 = 3,
        m10 = 10, m11 = 11, m12 = 12, m13 = 13,
        m20 = 20, m21 = 21, m22 = 22, m23 = 23,
        m30 = 30, m31 = 31, m32 = 32, m33 = 33,
    };
    public Bounds box = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 4, 6));
    public Color tint = new Color(0.25f, 0.5f, 0.75f, 1);
    public Color32 tone = new Color32(1, 2, 3, 4);
    public LayerMask lanes = 6;
    public Beat beat = new Beat { count = 2 };
    public Cue cue = new LongCue { beat = 2.5f, accent = true };
    public Chord onChord;
    public Action onDone;
    public Sketch sketch = new Sketch();
    public Version version = new Version(1, 2);
}

// A value type of the scripts: never stored, even when marked serializable.
[Serializable]
public struct Beat
{
    public int count;
}

[Serializable]
public class LongCue : Cue
{
    public int extra = 9;
}

// A delegate is never stored either, serializable or not.
[Serializable]
public delegate void Chord();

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

namespace Decoys
{
[System.Serializable]
public class RectOffset
{
    public int left = 9;
}
}
