using System.Collections;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// A game object's position, rotation and scale relative to its parent, and its place in the hierarchy. The world
// values are worked out from the parents on each read. Angles are degrees unless a name says radians. Enumerating a
// transform gives its children in order. Main thread only.
public partial class Transform : Component, IEnumerable
{
    protected Transform()
    {
    }

    public Vector3 position
    {
        get
        {
            Vector3 value = new Vector3();
            INTERNAL_get_position(out value);
            return value;
        }
        set { INTERNAL_set_position(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_position(out Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_position(ref Vector3 value);

    public Vector3 localPosition
    {
        get
        {
            Vector3 value = new Vector3();
            INTERNAL_get_localPosition(out value);
            return value;
        }
        set { INTERNAL_set_localPosition(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_localPosition(out Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_localPosition(ref Vector3 value);

    // The world rotation as angles in 0..360.
    public Vector3 eulerAngles
    {
        get { return rotation.eulerAngles; }
        set { rotation = Quaternion.Euler(value); }
    }

    public Vector3 localEulerAngles
    {
        get
        {
            Vector3 value = new Vector3();
            INTERNAL_get_localEulerAngles(out value);
            return value;
        }
        set { INTERNAL_set_localEulerAngles(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_localEulerAngles(out Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_localEulerAngles(ref Vector3 value);

    // The local axes in world space. Setting one turns the transform the shortest way onto it.
    public Vector3 right
    {
        get { return rotation * Vector3.right; }
        set { rotation = Quaternion.FromToRotation(Vector3.right, value); }
    }

    public Vector3 up
    {
        get { return rotation * Vector3.up; }
        set { rotation = Quaternion.FromToRotation(Vector3.up, value); }
    }

    // Setting it keeps world up above.
    public Vector3 forward
    {
        get { return rotation * Vector3.forward; }
        set { rotation = Quaternion.LookRotation(value); }
    }

    public Quaternion rotation
    {
        get
        {
            Quaternion value = new Quaternion();
            INTERNAL_get_rotation(out value);
            return value;
        }
        set { INTERNAL_set_rotation(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_rotation(out Quaternion value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_rotation(ref Quaternion value);

    public Quaternion localRotation
    {
        get
        {
            Quaternion value = new Quaternion();
            INTERNAL_get_localRotation(out value);
            return value;
        }
        set { INTERNAL_set_localRotation(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_localRotation(out Quaternion value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_localRotation(ref Quaternion value);

    public Vector3 localScale
    {
        get
        {
            Vector3 value = new Vector3();
            INTERNAL_get_localScale(out value);
            return value;
        }
        set { INTERNAL_set_localScale(ref value); }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_localScale(out Vector3 value);

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_set_localScale(ref Vector3 value);

    // Setting it keeps the world position, rotation and scale; null, or a destroyed transform, makes this a root.
    public extern Transform parent
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public Matrix4x4 worldToLocalMatrix
    {
        get
        {
            Matrix4x4 value = new Matrix4x4();
            INTERNAL_get_worldToLocalMatrix(out value);
            return value;
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_worldToLocalMatrix(out Matrix4x4 value);

    public Matrix4x4 localToWorldMatrix
    {
        get
        {
            Matrix4x4 value = new Matrix4x4();
            INTERNAL_get_localToWorldMatrix(out value);
            return value;
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_localToWorldMatrix(out Matrix4x4 value);

    // The top of the hierarchy: this transform when it has no parent.
    public extern Transform root
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    public extern int childCount
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // The world scale without the skew that a rotation under a non-uniform scale gives.
    public Vector3 lossyScale
    {
        get
        {
            Vector3 value = new Vector3();
            INTERNAL_get_lossyScale(out value);
            return value;
        }
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    extern void INTERNAL_get_lossyScale(out Vector3 value);

    // Set by every change of this transform or of a parent; only scripts clear it.
    public extern bool hasChanged
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
        [MethodImpl(MethodImplOptions.InternalCall)]
        set;
    }

    public IEnumerator GetEnumerator()
    {
        return new Enumerator(this);
    }

    // Reads the child count anew at each step, so children added or removed meanwhile change what comes next.
    sealed class Enumerator : IEnumerator
    {
        Transform outer;
        int currentIndex = -1;

        internal Enumerator(Transform outer)
        {
            this.outer = outer;
        }

        public object Current
        {
            get { return outer.GetChild(currentIndex); }
        }

        public bool MoveNext()
        {
            int childCount = outer.childCount;
            return ++currentIndex < childCount;
        }

        public void Reset()
        {
            currentIndex = -1;
        }
    }
}
}
