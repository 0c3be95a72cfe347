using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Questions to the physics world: what a ray or a moving sphere or capsule hits. Main thread only.
public static class Physics
{
    // Every layer but "Ignore Raycast".
    const int kDefaultRaycastLayers = -5;

    static bool Internal_Raycast(Vector3 origin, Vector3 direction, out RaycastHit hitInfo, float distance,
                                 int layermask)
    {
        return INTERNAL_CALL_Internal_Raycast(ref origin, ref direction, out hitInfo, distance, layermask);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool INTERNAL_CALL_Internal_Raycast(ref Vector3 origin, ref Vector3 direction,
                                                      out RaycastHit hitInfo, float distance, int layermask);

    static bool Internal_CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction,
                                     out RaycastHit hitInfo, float distance, int layermask)
    {
        return INTERNAL_CALL_Internal_CapsuleCast(ref point1, ref point2, radius, ref direction, out hitInfo, distance,
                                                  layermask);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern bool INTERNAL_CALL_Internal_CapsuleCast(ref Vector3 point1, ref Vector3 point2, float radius,
                                                          ref Vector3 direction, out RaycastHit hitInfo,
                                                          float distance, int layermask);

    public static bool Raycast(Vector3 origin, Vector3 direction, out RaycastHit hitInfo, float distance)
    {
        return Internal_Raycast(origin, direction, out hitInfo, distance, kDefaultRaycastLayers);
    }

    public static bool Raycast(Vector3 origin, Vector3 direction, out RaycastHit hitInfo, float distance,
                               int layerMask)
    {
        return Internal_Raycast(origin, direction, out hitInfo, distance, layerMask);
    }

    public static bool Raycast(Ray ray, out RaycastHit hitInfo, float distance)
    {
        return Raycast(ray.origin, ray.direction, out hitInfo, distance, kDefaultRaycastLayers);
    }

    public static bool Raycast(Ray ray, out RaycastHit hitInfo, float distance, int layerMask)
    {
        return Raycast(ray.origin, ray.direction, out hitInfo, distance, layerMask);
    }

    public static RaycastHit[] RaycastAll(Ray ray, float distance, int layerMask)
    {
        return RaycastAll(ray.origin, ray.direction, distance, layerMask);
    }

    public static RaycastHit[] RaycastAll(Vector3 origin, Vector3 direction, float distance, int layermask)
    {
        return INTERNAL_CALL_RaycastAll(ref origin, ref direction, distance, layermask);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    static extern RaycastHit[] INTERNAL_CALL_RaycastAll(ref Vector3 origin, ref Vector3 direction, float distance,
                                                        int layermask);

    // A sphere is a capsule whose two centres coincide.
    public static bool SphereCast(Vector3 origin, float radius, Vector3 direction, out RaycastHit hitInfo,
                                  float distance, int layerMask)
    {
        return Internal_CapsuleCast(origin, origin, radius, direction, out hitInfo, distance, layerMask);
    }
}
}
