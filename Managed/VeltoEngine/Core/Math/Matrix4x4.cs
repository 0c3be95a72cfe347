using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace VeltoEngine
{
// A 4x4 matrix laid out like the engine's Matrix4x4f: column by column, so element (row, column) is at index
// row + 4 * column and an affine matrix keeps its translation at 12, 13 and 14. It acts on column vectors.
[StructLayout(LayoutKind.Sequential)]
public struct Matrix4x4
{
    public float m00;
    public float m10;
    public float m20;
    public float m30;
    public float m01;
    public float m11;
    public float m21;
    public float m31;
    public float m02;
    public float m12;
    public float m22;
    public float m32;
    public float m03;
    public float m13;
    public float m23;
    public float m33;

    public float this[int row, int column]
    {
        get { return this[row + column * 4]; }
    }

    // In storage order; anything outside 0..15 throws.
    public float this[int index]
    {
        get
        {
            switch (index)
            {
            case 0: return m00;
            case 1: return m10;
            case 2: return m20;
            case 3: return m30;
            case 4: return m01;
            case 5: return m11;
            case 6: return m21;
            case 7: return m31;
            case 8: return m02;
            case 9: return m12;
            case 10: return m22;
            case 11: return m32;
            case 12: return m03;
            case 13: return m13;
            case 14: return m23;
            case 15: return m33;
            default: throw new IndexOutOfRangeException("Matrix4x4 element index lies outside 0..15.");
            }
        }
    }

    public static Matrix4x4 identity
    {
        get
        {
            Matrix4x4 m = default(Matrix4x4);
            m.m00 = 1.0f;
            m.m11 = 1.0f;
            m.m22 = 1.0f;
            m.m33 = 1.0f;
            return m;
        }
    }

    public Vector4 GetColumn(int i)
    {
        return new Vector4(this[0, i], this[1, i], this[2, i], this[3, i]);
    }

    // Ignores the bottom row: no divide by w.
    public Vector3 MultiplyPoint3x4(Vector3 v)
    {
        Vector3 result;
        result.x = m00 * v.x + m01 * v.y + m02 * v.z + m03;
        result.y = m10 * v.x + m11 * v.y + m12 * v.z + m13;
        result.z = m20 * v.x + m21 * v.y + m22 * v.z + m23;
        return result;
    }

    // A direction: the translation does not apply.
    public Vector3 MultiplyVector(Vector3 v)
    {
        Vector3 result;
        result.x = m00 * v.x + m01 * v.y + m02 * v.z;
        result.y = m10 * v.x + m11 * v.y + m12 * v.z;
        result.z = m20 * v.x + m21 * v.y + m22 * v.z;
        return result;
    }

    // Translation * rotation * scale, computed by the engine; `q` is taken as a unit rotation.
    public static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s)
    {
        return INTERNAL_CALL_TRS(ref pos, ref q, ref s);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Matrix4x4 INTERNAL_CALL_TRS(ref Vector3 pos, ref Quaternion q, ref Vector3 s);

    public void SetTRS(Vector3 pos, Quaternion q, Vector3 s)
    {
        this = TRS(pos, q, s);
    }

    // Applies rhs first. Each element sums its four products in column order.
    public static Matrix4x4 operator *(Matrix4x4 lhs, Matrix4x4 rhs)
    {
        Matrix4x4 m;
        m.m00 = lhs.m00 * rhs.m00 + lhs.m01 * rhs.m10 + lhs.m02 * rhs.m20 + lhs.m03 * rhs.m30;
        m.m01 = lhs.m00 * rhs.m01 + lhs.m01 * rhs.m11 + lhs.m02 * rhs.m21 + lhs.m03 * rhs.m31;
        m.m02 = lhs.m00 * rhs.m02 + lhs.m01 * rhs.m12 + lhs.m02 * rhs.m22 + lhs.m03 * rhs.m32;
        m.m03 = lhs.m00 * rhs.m03 + lhs.m01 * rhs.m13 + lhs.m02 * rhs.m23 + lhs.m03 * rhs.m33;
        m.m10 = lhs.m10 * rhs.m00 + lhs.m11 * rhs.m10 + lhs.m12 * rhs.m20 + lhs.m13 * rhs.m30;
        m.m11 = lhs.m10 * rhs.m01 + lhs.m11 * rhs.m11 + lhs.m12 * rhs.m21 + lhs.m13 * rhs.m31;
        m.m12 = lhs.m10 * rhs.m02 + lhs.m11 * rhs.m12 + lhs.m12 * rhs.m22 + lhs.m13 * rhs.m32;
        m.m13 = lhs.m10 * rhs.m03 + lhs.m11 * rhs.m13 + lhs.m12 * rhs.m23 + lhs.m13 * rhs.m33;
        m.m20 = lhs.m20 * rhs.m00 + lhs.m21 * rhs.m10 + lhs.m22 * rhs.m20 + lhs.m23 * rhs.m30;
        m.m21 = lhs.m20 * rhs.m01 + lhs.m21 * rhs.m11 + lhs.m22 * rhs.m21 + lhs.m23 * rhs.m31;
        m.m22 = lhs.m20 * rhs.m02 + lhs.m21 * rhs.m12 + lhs.m22 * rhs.m22 + lhs.m23 * rhs.m32;
        m.m23 = lhs.m20 * rhs.m03 + lhs.m21 * rhs.m13 + lhs.m22 * rhs.m23 + lhs.m23 * rhs.m33;
        m.m30 = lhs.m30 * rhs.m00 + lhs.m31 * rhs.m10 + lhs.m32 * rhs.m20 + lhs.m33 * rhs.m30;
        m.m31 = lhs.m30 * rhs.m01 + lhs.m31 * rhs.m11 + lhs.m32 * rhs.m21 + lhs.m33 * rhs.m31;
        m.m32 = lhs.m30 * rhs.m02 + lhs.m31 * rhs.m12 + lhs.m32 * rhs.m22 + lhs.m33 * rhs.m32;
        m.m33 = lhs.m30 * rhs.m03 + lhs.m31 * rhs.m13 + lhs.m32 * rhs.m23 + lhs.m33 * rhs.m33;
        return m;
    }

    public override int GetHashCode()
    {
        return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^
               (GetColumn(3).GetHashCode() >> 1);
    }

    // Column by column, exact except that two NaNs are equal.
    public override bool Equals(object other)
    {
        if (!(other is Matrix4x4))
            return false;
        Matrix4x4 m = (Matrix4x4)other;
        return GetColumn(0).Equals(m.GetColumn(0)) && GetColumn(1).Equals(m.GetColumn(1)) &&
               GetColumn(2).Equals(m.GetColumn(2)) && GetColumn(3).Equals(m.GetColumn(3));
    }

    // Row by row, one line each.
    public override string ToString()
    {
        const string kRows = "{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n" +
                             "{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n";
        return StringFormatter.Format(kRows, new object[] {m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23,
                                                           m30, m31, m32, m33});
    }
}
}
