using System;

namespace VeltoEngine
{
// The base of script handles of native objects that the engine owns. The engine sets the pointer, and clears it when
// the native object is gone; such a handle then equals null. Two handles of one native object are equal.
public class PointerReference
{
#pragma warning disable 649
    // Written by the engine only.
    internal IntPtr pointer;
#pragma warning restore 649

    public PointerReference()
    {
    }

    public override bool Equals(object other)
    {
        return (other as PointerReference) == this;
    }

    // The pointer's two halves folded into one int.
    public override int GetHashCode()
    {
        long value = pointer.ToInt64();
        return (int)value ^ (int)(value >> 32);
    }

    public static bool operator ==(PointerReference x, PointerReference y)
    {
        object left = x;
        object right = y;
        if (left == null && right == null)
            return true;
        if (right != null)
            return y.pointer == (left != null ? x.pointer : IntPtr.Zero);
        return x.pointer == IntPtr.Zero;
    }

    public static bool operator !=(PointerReference x, PointerReference y)
    {
        return !(x == y);
    }

    public static implicit operator bool(PointerReference exists)
    {
        return exists != null;
    }
}
}
