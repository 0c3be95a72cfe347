namespace VeltoEngine
{
// The mapping of a bone of a model to a bone of the human body. Its fields come with the classes that use it.
public struct HumanBone
{
}
}
