using System;
using System.Runtime.InteropServices;
using NUnit.Framework;
using VeltoEngine;

namespace VeltoEngineTests
{
[TestFixture]
public class Matrix4x4Tests
{
    // Element i holds i + 1, so each value names its storage index.
    private static Matrix4x4 Counting()
    {
        Matrix4x4 m;
        m.m00 = 1;
        m.m10 = 2;
        m.m20 = 3;
        m.m30 = 4;
        m.m01 = 5;
        m.m11 = 6;
        m.m21 = 7;
        m.m31 = 8;
        m.m02 = 9;
        m.m12 = 10;
        m.m22 = 11;
        m.m32 = 12;
        m.m03 = 13;
        m.m13 = 14;
        m.m23 = 15;
        m.m33 = 16;
        return m;
    }

    private static Matrix4x4 FromElements(float[] elements)
    {
        GCHandle pin = GCHandle.Alloc(elements, GCHandleType.Pinned);
        try
        {
            return (Matrix4x4)Marshal.PtrToStructure(pin.AddrOfPinnedObject(), typeof(Matrix4x4));
        }
        finally
        {
            pin.Free();
        }
    }

    [Test]
    public void IndexersFollowColumnOrder()
    {
        Matrix4x4 m = Counting();
        for (int i = 0; i < 16; ++i)
            Assert.AreEqual(i + 1, m[i]);
        Assert.AreEqual(10.0f, m[1, 2]);
        Assert.AreEqual(m.m12, m[9]);
        Assert.IsTrue(m.GetColumn(3).Equals(new Vector4(13, 14, 15, 16)));
    }

    [TestCase(16)]
    [TestCase(-1)]
    [TestCase(int.MinValue)]
    public void IndexOutsideTheMatrixThrows(int index)
    {
        Matrix4x4 m = Counting();
        IndexOutOfRangeException e = Assert.Throws<IndexOutOfRangeException>(() => Console.Write(m[index]));
        Assert.AreEqual("Matrix4x4 element index lies outside 0..15.", e.Message);
    }

    [Test]
    public void ColumnOrRowOutsideTheMatrixThrows()
    {
        Matrix4x4 m = Counting();
        Assert.Throws<IndexOutOfRangeException>(() => m.GetColumn(4));
        Assert.Throws<IndexOutOfRangeException>(() => Console.Write(m[0, 4]));
        // Row 4 of column 0 is element 4, which exists: only the single index is checked.
        Assert.AreEqual(5.0f, m[4, 0]);
    }

    [Test]
    public void MultiplyPointIgnoresTheBottomRow()
    {
        Matrix4x4 m = Counting();
        Vector3 p = new Vector3(1.0f, -1.0f, 2.0f);
        VectorAssert.AreEqual(new Vector3(1 - 5 + 18 + 13, 2 - 6 + 20 + 14, 3 - 7 + 22 + 15), m.MultiplyPoint3x4(p));
        VectorAssert.AreEqual(new Vector3(1 - 5 + 18, 2 - 6 + 20, 3 - 7 + 22), m.MultiplyVector(p));
    }

    [Test]
    public void ProductIsTheOrdinaryOne()
    {
        Matrix4x4 m = Counting();
        Assert.IsTrue((Matrix4x4.identity * m).Equals(m));
        Assert.IsTrue((m * Matrix4x4.identity).Equals(m));
        Matrix4x4 square = m * m;
        // Row 1 of m is (2, 6, 10, 14); column 2 is (9, 10, 11, 12).
        Assert.AreEqual(2 * 9 + 6 * 10 + 10 * 11 + 14 * 12, square[1, 2]);
        Assert.AreEqual(1 * 13 + 5 * 14 + 9 * 15 + 13 * 16, square[0, 3]);
    }

    [Test]
    public void ProductAppliesTheRightOperandFirst()
    {
        Matrix4x4 translate = Matrix4x4.identity;
        translate.m03 = 10.0f;
        Matrix4x4 scale = Matrix4x4.identity;
        scale.m00 = 2.0f;
        Vector3 p = new Vector3(1.0f, 0.0f, 0.0f);
        Assert.AreEqual(12.0f, (translate * scale).MultiplyPoint3x4(p).x);
        Assert.AreEqual(22.0f, (scale * translate).MultiplyPoint3x4(p).x);
    }

    [Test]
    public void HashAndEqualsGoColumnByColumn()
    {
        Matrix4x4 m = Counting();
        int expected = m.GetColumn(0).GetHashCode() ^ (m.GetColumn(1).GetHashCode() << 2) ^
                       (m.GetColumn(2).GetHashCode() >> 2) ^ (m.GetColumn(3).GetHashCode() >> 1);
        Assert.AreEqual(expected, m.GetHashCode());
        Matrix4x4 nan = m;
        nan.m32 = float.NaN;
        Matrix4x4 otherNaN = nan;
        Assert.IsTrue(nan.Equals(otherNaN));
        Assert.IsFalse(nan.Equals(m));
        Assert.IsFalse(m.Equals(m.GetColumn(0)));
        for (int i = 0; i < 16; ++i)
        {
            float[] elements = new float[16];
            for (int j = 0; j < 16; ++j)
                elements[j] = j == i ? -1.0f : m[j];
            Assert.IsFalse(m.Equals(FromElements(elements)), "element " + i);
        }
    }

    [Test]
    public void WritesSixteenValuesRowByRow()
    {
        string[] values = Counting().ToString().Split(new[] {'\t', '\n'}, StringSplitOptions.RemoveEmptyEntries);
        Assert.AreEqual(new[] {"1", "5", "9", "13", "2", "6", "10", "14", "3", "7", "11", "15", "4", "8", "12", "16"},
                        values);
    }

    [Test]
    public void TRSTranslatesRotatesAndScales()
    {
        Vector3 position = new Vector3(1.0f, 2.0f, 3.0f);
        Quaternion rotation = Quaternion.Euler(0.0f, 90.0f, 0.0f);
        Vector3 scale = new Vector3(2.0f, 3.0f, 4.0f);
        Matrix4x4 m = Matrix4x4.TRS(position, rotation, scale);
        Vector3 p = new Vector3(1.0f, 1.0f, 1.0f);
        VectorAssert.AreEqual(rotation * Vector3.Scale(scale, p) + position, m.MultiplyPoint3x4(p), 1e-5f);
        Assert.AreEqual(new[] {1.0f, 2.0f, 3.0f}, new[] {m[12], m[13], m[14]});
        Assert.IsTrue(new Vector4(0, 0, 0, 1).Equals(new Vector4(m[3, 0], m[3, 1], m[3, 2], m[3, 3])));

        Matrix4x4 set = Counting();
        set.SetTRS(position, rotation, scale);
        Assert.IsTrue(set.Equals(m));
    }
}
}
