namespace VeltoEngine
{
// An entry of the download cache's index. Its fields come with the classes that use it.
public struct CacheIndex
{
}
}
