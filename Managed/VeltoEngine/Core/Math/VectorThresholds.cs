namespace VeltoEngine
{
// The two limits the vector types share.
internal static class VectorThresholds
{
    // == holds below this squared distance: one float step below 1e-10, so vectors closer than about 1e-5.
    public const float kEqualSquaredDistance = 9.99999944E-11f;

    // A vector no longer than this normalises to zero.
    public const float kNormalizeMagnitude = 1E-05f;
}
}
