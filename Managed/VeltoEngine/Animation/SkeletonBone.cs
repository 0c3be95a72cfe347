namespace VeltoEngine
{
// A bone of a skeleton in its rest pose. Its fields come with the classes that use it.
public struct SkeletonBone
{
}
}
