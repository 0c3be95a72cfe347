using System;
using System.Runtime.InteropServices;
using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class BoneWeightTests
{
    // Scripts cannot set a bone weight; meshes hand them over from native memory.
    internal static BoneWeight Make(float w0, float w1, float w2, float w3, int i0, int i1, int i2, int i3)
    {
        float[] weights = {w0, w1, w2, w3};
        int[] indices = {i0, i1, i2, i3};
        IntPtr memory = Marshal.AllocHGlobal(32);
        try
        {
            Marshal.Copy(weights, 0, memory, 4);
            Marshal.Copy(indices, 0, memory + 16, 4);
            return (BoneWeight)Marshal.PtrToStructure(memory, typeof(BoneWeight));
        }
        finally
        {
            Marshal.FreeHGlobal(memory);
        }
    }

    [Test]
    public void HashShiftsEachPart()
    {
        Assert.AreEqual(0, default(BoneWeight).GetHashCode());
        Assert.AreEqual(1 ^ (2 << 2) ^ (-8 >> 2) ^ (-3 >> 1), Make(0, 0, 0, 0, 1, 2, -8, -3).GetHashCode());
        Assert.AreEqual(unchecked(0x3F800000 << 5) ^ (0x3F800000 >> 3), Make(1, 0, 0, 1, 0, 0, 0, 0).GetHashCode());
        Assert.AreEqual(unchecked(0x3F800000 << 4) ^ (0x40000000 >> 4), Make(0, 1, 2, 0, 0, 0, 0, 0).GetHashCode());
    }

    [Test]
    public void EqualsComparesIndicesThenWeights()
    {
        BoneWeight w = Make(0.5f, 0.25f, float.NaN, 0.0f, 1, 2, 3, 4);
        Assert.IsTrue(w.Equals(Make(0.5f, 0.25f, float.NaN, -0.0f, 1, 2, 3, 4)));
        BoneWeight[] oneFieldOff = {
            Make(0.4f, 0.25f, float.NaN, 0.0f, 1, 2, 3, 4), Make(0.5f, 0.26f, float.NaN, 0.0f, 1, 2, 3, 4),
            Make(0.5f, 0.25f, 1.0f, 0.0f, 1, 2, 3, 4),      Make(0.5f, 0.25f, float.NaN, 1.0f, 1, 2, 3, 4),
            Make(0.5f, 0.25f, float.NaN, 0.0f, 0, 2, 3, 4), Make(0.5f, 0.25f, float.NaN, 0.0f, 1, 0, 3, 4),
            Make(0.5f, 0.25f, float.NaN, 0.0f, 1, 2, 0, 4), Make(0.5f, 0.25f, float.NaN, 0.0f, 1, 2, 3, 5)};
        for (int i = 0; i < oneFieldOff.Length; ++i)
            Assert.IsFalse(w.Equals(oneFieldOff[i]), "field " + i);
        Assert.IsFalse(w.Equals(new Vector4(0.5f, 0.25f, float.NaN, 0.0f)));
    }
}
}
