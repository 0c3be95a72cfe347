namespace VeltoEngine
{
// How many bones move each vertex; Auto follows the quality settings.
public enum SkinQuality
{
    Auto = 0,
    Bone1 = 1,
    Bone2 = 2,
    Bone4 = 4,
}
}
