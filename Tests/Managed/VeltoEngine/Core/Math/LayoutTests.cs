using System;
using System.Runtime.InteropServices;
using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
// The value types cross into native code unchanged, so each must have exactly the size and field order of its
// native mirror. Each case reads bytes put together by hand into the type.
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

    [TestCase(typeof(Vector2), 8)]
    [TestCase(typeof(Vector3), 12)]
    [TestCase(typeof(Vector4), 16)]
    [TestCase(typeof(Quaternion), 16)]
    [TestCase(typeof(Color), 16)]
    [TestCase(typeof(Color32), 4)]
    [TestCase(typeof(Rect), 16)]
    [TestCase(typeof(Bounds), 24)]
    [TestCase(typeof(Ray), 24)]
    [TestCase(typeof(Matrix4x4), 64)]
    [TestCase(typeof(BoneWeight), 32)]
    [TestCase(typeof(LayerMask), 4)]
    public void SizeMatchesTheNativeMirror(Type type, int bytes)
    {
        Assert.AreEqual(bytes, Marshal.SizeOf(type));
    }

    [Test]
    public void FloatFieldsLieInDeclaredOrder()
    {
        byte[] bytes = CountingFloats(16);
        Assert.IsTrue(Read<Vector4>(bytes).Equals(new Vector4(1, 2, 3, 4)));
        Assert.IsTrue(Read<Quaternion>(bytes).Equals(new Quaternion(1, 2, 3, 4)));
        Assert.IsTrue(Read<Color>(bytes).Equals(new Color(1, 2, 3, 4)));
        Assert.IsTrue(Read<Rect>(bytes).Equals(new Rect(1, 2, 3, 4)));
        Bounds bounds = Read<Bounds>(bytes);
        Assert.IsTrue(bounds.center.Equals(new Vector3(1, 2, 3)) && bounds.extents.Equals(new Vector3(4, 5, 6)));
        Ray ray = Read<Ray>(bytes);
        Assert.IsTrue(ray.origin.Equals(new Vector3(1, 2, 3)) && ray.direction.Equals(new Vector3(4, 5, 6)));
        Matrix4x4 m = Read<Matrix4x4>(bytes);
        Assert.AreEqual(new[] {1.0f, 2.0f, 5.0f, 13.0f, 15.0f}, new[] {m.m00, m.m10, m.m01, m.m03, m.m23});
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
    }
}
}
