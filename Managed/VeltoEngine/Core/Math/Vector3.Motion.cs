using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// Steps from a current vector toward a target, for movement spread over frames.
public partial struct Vector3
{
    // Turns `current` toward `target` by at most `maxRadiansDelta` and moves its length toward the target's by at
    // most `maxMagnitudeDelta`.
    public static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                        float maxMagnitudeDelta)
    {
        return INTERNAL_CALL_RotateTowards(ref current, ref target, maxRadiansDelta, maxMagnitudeDelta);
    }

    [MethodImpl(MethodImplOptions.InternalCall)]
    private static extern Vector3 INTERNAL_CALL_RotateTowards(ref Vector3 current, ref Vector3 target,
                                                              float maxRadiansDelta, float maxMagnitudeDelta);

    // The approach below over this frame's time, with no limit on the speed.
    public static Vector3 SmoothApproach(Vector3 current, Vector3 target, ref Vector3 velocity, float smoothTime)
    {
        return SmoothApproach(current, target, ref velocity, smoothTime, float.PositiveInfinity, Time.deltaTime);
    }

    // A critically damped approach that takes about `smoothTime` seconds and keeps its speed in `velocity`
    // between calls. It never passes the target: a step that would stops on it with zero velocity.
    public static Vector3 SmoothApproach(Vector3 current, Vector3 target, ref Vector3 velocity, float smoothTime,
                                         float maxSpeed, float deltaTime)
    {
        smoothTime = Mathf.Max(0.0001f, smoothTime);
        float omega = 2.0f / smoothTime;
        float step = omega * deltaTime;
        float decay = 1.0f / (1.0f + step + 0.48f * step * step + 0.235f * step * step * step);
        Vector3 change = current - target;
        Vector3 goal = target;
        change = ClampMagnitude(change, maxSpeed * smoothTime);
        target = current - change;
        Vector3 temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * decay;
        Vector3 output = target + (change + temp) * decay;
        if (Dot(goal - current, output - goal) > 0.0f)
        {
            output = goal;
            velocity = (output - goal) / deltaTime;
        }
        return output;
    }
}
}
