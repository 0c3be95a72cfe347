using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using NUnit.Framework;
using VeltoEngine.Testing;

namespace VeltoEngine.Tests
{
// The objects whose finalizer frees native memory. The finalizer runs on the runtime's own thread at any moment once
// nothing refers to the object, also while the main thread is still inside an internal call that read the memory: the
// caller's reference is dead once the call began. So what a finalizer frees stays readable until the end of the frame.
// An internal call caught in that moment is played here by a stand-in: an object of the same class, with no finalizer,
// over the native memory of one that was finalized.
public class FinalizerReleaseTests
{
    class Case
    {
        public Type type;
        public string pointerField;
        public Func<object> make;
        // What the memory holds, read through an object of the class; a write for a class with nothing to read.
        public Func<object, string> read;
        public string expected;
    }

    static readonly Case[] kCases = {
        new Case { type = typeof(AnimationCurve), pointerField = "curvePointer",
                   make = () => new AnimationCurve(new Keyframe(0.25f, 1f)),
                   read = o => { Keyframe[] keys = ((AnimationCurve)o).keys;
                                 return keys.Length + (keys.Length != 0 ? " " + keys[0].time + " " + keys[0].value : ""); },
                   expected = "1 0.25 1" },
        new Case { type = typeof(Gradient), pointerField = "gradientPointer", make = () => MakeGradient(),
                   read = o => { GradientColorKey[] keys = ((Gradient)o).colorKeys;
                                 return keys.Length + (keys.Length > 1 ? " " + keys[1].time : ""); },
                   expected = "2 1" },
        new Case { type = typeof(GUIStyle), pointerField = "nativeStyle",
                   make = () => { var style = new GUIStyle(); style.name = "kept"; style.fixedHeight = 7; return style; },
                   read = o => ((GUIStyle)o).name + " " + ((GUIStyle)o).fixedHeight, expected = "kept 7" },
        new Case { type = typeof(RectOffset), pointerField = "nativeOffset", make = () => new RectOffset(1, 2, 3, 4),
                   read = o => o.ToString(), expected = "RectOffset (l:1 r:2 t:3 b:4)" },
        new Case { type = typeof(GUIStyleState), pointerField = "nativeState", make = () => new GUIStyleState(),
                   read = o => { ((GUIStyleState)o).textColor = Color.red; return ""; }, expected = "" },
        new Case { type = typeof(Event), pointerField = "m_Ptr",
                   make = () => { var e = new Event(); e.keyCode = KeyCode.Space; e.clickCount = 3; return e; },
                   read = o => ((Event)o).keyCode + " " + ((Event)o).clickCount, expected = "Space 3" },
        new Case { type = typeof(LocalNotification), pointerField = "notificationWrapper",
                   make = () => new LocalNotification(),
                   read = o => { ((LocalNotification)o).applicationIconBadgeNumber = 4; return ""; }, expected = "" },
    };

    const int kMade = 8;

    static Gradient MakeGradient()
    {
        var gradient = new Gradient();
        gradient.SetKeys(new[] { new GradientColorKey(Color.red, 0f), new GradientColorKey(Color.blue, 1f) },
                         new[] { new GradientAlphaKey(1f, 0f), new GradientAlphaKey(1f, 1f) });
        return gradient;
    }

    static FieldInfo PointerField(Case c)
    {
        return c.type.GetField(c.pointerField, BindingFlags.Instance | BindingFlags.NonPublic);
    }

    // In a call of its own, so that no reference is left where the collector looks for live ones.
    [MethodImpl(MethodImplOptions.NoInlining)]
    static void MakeAndDrop(Case c, List<IntPtr> pointers, List<WeakReference> made)
    {
        for (int i = 0; i < kMade; ++i)
        {
            object o = c.make();
            pointers.Add((IntPtr)PointerField(c).GetValue(o));
            made.Add(new WeakReference(o));
        }
    }

    [PlayTest(MaxFrames = 3)]
    public IEnumerator WhatAFinalizerFreesStaysReadableUntilTheEndOfTheFrame()
    {
        yield return null;
        var pointers = new List<IntPtr>[kCases.Length];
        var made = new List<WeakReference>[kCases.Length];
        for (int i = 0; i < kCases.Length; ++i)
        {
            pointers[i] = new List<IntPtr>();
            made[i] = new List<WeakReference>();
            MakeAndDrop(kCases[i], pointers[i], made[i]);
        }
        GC.Collect();
        GC.WaitForPendingFinalizers();

        var wrong = new List<string>();
        int allFinalized = 0;
        for (int i = 0; i < kCases.Length; ++i)
        {
            Case c = kCases[i];
            int finalized = 0;
            for (int j = 0; j < kMade; ++j)
            {
                if (made[i][j].IsAlive)
                    continue;
                ++finalized;
                object standIn = FormatterServices.GetUninitializedObject(c.type);
                GC.SuppressFinalize(standIn);
                PointerField(c).SetValue(standIn, pointers[i][j]);
                string read = c.read(standIn);
                PointerField(c).SetValue(standIn, IntPtr.Zero);
                if (read != c.expected)
                    wrong.Add(c.type.Name + " read " + read);
            }
            // The collector scans the stack conservatively and may still see one made last.
            Assert.GreaterOrEqual(finalized, kMade / 2, c.type.Name + " objects finalized");
            allFinalized += finalized;
        }
        CollectionAssert.IsEmpty(wrong);
        Assert.GreaterOrEqual(Play.finalizerReleases, allFinalized, "handed over, not yet freed");
    }
}
}
