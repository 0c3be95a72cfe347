using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Moving and turning a transform, and carrying points and directions between its space and the world's.
public partial class Transform
{
    const float kRadiansPerDegree = 0.0174532924f;

    // Along the transform's own axes.
    public void Translate(Vector3 translation)
    {
        Translate(translation, Space.Local);
    }

    // Along the world's axes for Space.World, else along the transform's own.
    public void Translate(Vector3 translation, Space relativeTo)
    {
        if (relativeTo != Space.World)
            position = position + TransformDirection(translation);
        else
            position = position + translation;
    }

    public void Translate(float x, float y, float z)
    {
        Translate(new Vector3(x, y, z), Space.Local);
    }

    public void Translate(float x, float y, float z, Space relativeTo)
    {
        Translate(new Vector3(x, y, z), relativeTo);
    }

    // Along the axes of `relativeTo`, or the world's when it is null or destroyed.
    public void Translate(Vector3 translation, Transform relativeTo)
    {
        if (relativeTo)
            position = position + relativeTo.TransformDirection(translation);
        else
            position = position + translation;
    }

    public void Translate(float x, float y, float z, Transform relativeTo)
    {
        Translate(new Vector3(x, y, z), relativeTo);
    }

    // About the transform's own axes.
    public void Rotate(Vector3 eulerAngles)
    {
        Rotate(eulerAngles, Space.Local);
    }

    // About the transform's own axes for Space.Local, else about the world's.
    public void Rotate(Vector3 eulerAngles, Space relativeTo)
    {
        Quaternion turn = Quaternion.Euler(eulerAngles.x, eulerAngles.y, eulerAngles.z);
        if (relativeTo == Space.Local)
            localRotation = localRotation * turn;
        else
            rotation = rotation * (Quaternion.Inverse(rotation) * turn * rotation);
    }

    public void Rotate(float xAngle, float yAngle, float zAngle)
    {
        Rotate(new Vector3(xAngle, yAngle, zAngle), Space.Local);
    }

    public void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo)
    {
        Rotate(new Vector3(xAngle, yAngle, zAngle), relativeTo);
    }

    public void Rotate(Vector3 axis, float angle)
    {
        Rotate(axis, angle, Space.Local);
    }

    // About an axis of the transform's own for Space.Local, else of the world's.
    public void Rotate(Vector3 axis, float angle, Space relativeTo)
    {
        if (relativeTo == Space.Local)
            RotateAroundInternal(TransformDirection(axis), angle * kRadiansPerDegree);
        else
            RotateAroundInternal(axis, angle * kRadiansPerDegree);
    }

    // About a world axis through the transform's position.
    internal void RotateAroundInternal(Vector3 axis, float angle)
    {
        INTERNAL_CALL_RotateAroundInternal(this, ref axis, angle);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_RotateAroundInternal(Transform self, ref Vector3 axis, float angle);

    // About a world axis through `point`: moves the transform round the point and turns it as much.
    public void RotateAround(Vector3 point, Vector3 axis, float angle)
    {
        Vector3 start = position;
        Quaternion turn = Quaternion.AngleAxis(angle, axis);
        position = point + turn * (start - point);
        RotateAroundInternal(axis, angle * kRadiansPerDegree);
    }

    public void RotateAround(Vector3 axis, float angle)
    {
        INTERNAL_CALL_RotateAround(this, ref axis, angle);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_RotateAround(Transform self, ref Vector3 axis, float angle);

    public void RotateAroundLocal(Vector3 axis, float angle)
    {
        INTERNAL_CALL_RotateAroundLocal(this, ref axis, angle);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_RotateAroundLocal(Transform self, ref Vector3 axis, float angle);

    public void LookAt(Transform target)
    {
        LookAt(target, Vector3.up);
    }

    // Nothing happens for a null or destroyed target.
    public void LookAt(Transform target, Vector3 worldUp)
    {
        if (target)
            LookAt(target.position, worldUp);
    }

    // Turns +Z toward the point with +Y toward `worldUp`. Toward the transform's own position nothing changes.
    public void LookAt(Vector3 worldPosition, Vector3 worldUp)
    {
        INTERNAL_CALL_LookAt(this, ref worldPosition, ref worldUp);
    }

    public void LookAt(Vector3 worldPosition)
    {
        Vector3 worldUp = Vector3.up;
        INTERNAL_CALL_LookAt(this, ref worldPosition, ref worldUp);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern void INTERNAL_CALL_LookAt(Transform self, ref Vector3 worldPosition, ref Vector3 worldUp);

    // Directions are turned, not scaled.
    public Vector3 TransformDirection(Vector3 direction)
    {
        return INTERNAL_CALL_TransformDirection(this, ref direction);
    }

    public Vector3 TransformDirection(float x, float y, float z)
    {
        return TransformDirection(new Vector3(x, y, z));
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_TransformDirection(Transform self, ref Vector3 direction);

    public Vector3 InverseTransformDirection(Vector3 direction)
    {
        return INTERNAL_CALL_InverseTransformDirection(this, ref direction);
    }

    public Vector3 InverseTransformDirection(float x, float y, float z)
    {
        return InverseTransformDirection(new Vector3(x, y, z));
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_InverseTransformDirection(Transform self, ref Vector3 direction);

    public Vector3 TransformPoint(Vector3 position)
    {
        return INTERNAL_CALL_TransformPoint(this, ref position);
    }

    public Vector3 TransformPoint(float x, float y, float z)
    {
        return TransformPoint(new Vector3(x, y, z));
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_TransformPoint(Transform self, ref Vector3 position);

    public Vector3 InverseTransformPoint(Vector3 position)
    {
        return INTERNAL_CALL_InverseTransformPoint(this, ref position);
    }

    public Vector3 InverseTransformPoint(float x, float y, float z)
    {
        return InverseTransformPoint(new Vector3(x, y, z));
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern Vector3 INTERNAL_CALL_InverseTransformPoint(Transform self, ref Vector3 position);
}
}
