using System;
using System.Runtime.InteropServices;
using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
// Bytes put together by hand, read into the value types as native code hands them over: each accessor must read
// its own field. The runtime's offsets themselves are checked against the native types in Tests/Scripting.
[TestFixture]
public class LayoutTests
{
    private static T Read<T>(byte[] bytes)
    {
        GCHandle pin = GCHandle.Alloc(bytes, GCHandleType.Pinned);
        try
        {
            return (T)Marshal.PtrToStructure(pin.AddrOfPinnedObject(), typeof(T));
        }
        finally
        {
            pin.Free();
        }
    }

    // Little-endian floats 1, 2, 3, ...
    private static byte[] CountingFloats(int count)
    {
        byte[] bytes = new byte[count * 4];
        for (int i = 0; i < count; ++i)
            Buffer.BlockCopy(BitConverter.GetBytes((float)(i + 1)), 0, bytes, i * 4, 4);
        return bytes;
    }

    [Test]
    public void BoneWeightHasItsWeightsBeforeItsIndices()
    {
        byte[] bytes = CountingFloats(8);
        for (int i = 4; i < 8; ++i)
            Buffer.BlockCopy(BitConverter.GetBytes(10 + i), 0, bytes, i * 4, 4);
        BoneWeight w = Read<BoneWeight>(bytes);
        Assert.AreEqual(new[] {1.0f, 2.0f, 3.0f, 4.0f}, new[] {w.weight0, w.weight1, w.weight2, w.weight3});
        Assert.AreEqual(new[] {14, 15, 16, 17}, new[] {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3});
    }

    [Test]
    public void Color32IsOneLittleEndianWordWithRedLowest()
    {
        Color32 c = Read<Color32>(BitConverter.GetBytes(0x04030201));
        Assert.AreEqual(new byte[] {1, 2, 3, 4}, new[] {c.r, c.g, c.b, c.a});
    }

    [Test]
    public void LayerMaskIsItsInt()
    {
        LayerMask mask = Read<LayerMask>(BitConverter.GetBytes(-5));
        Assert.AreEqual(-5, (int)mask);
        LayerMask fromInt = 1 << 8;
        Assert.AreEqual(256, (int)fromInt);
        LayerMask highLayers = int.MinValue | (1 << 20);
        Assert.AreEqual(int.MinValue | (1 << 20), (int)highLayers);
    }
}
}
