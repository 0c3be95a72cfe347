namespace VeltoEngine
{
// A screen resolution. Its fields come with the classes that use it.
public struct Resolution
{
}
}
