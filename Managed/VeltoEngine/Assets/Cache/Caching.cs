using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The download cache of bundles.
public static class Caching
{
    // True when the cache's folder was deleted; false when a bundle in it is in use or there was nothing.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool CleanCache();

    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool IsVersionCached(string url, int version);

    // Drops one cached bundle, so that the next request for it downloads it again. False when it is not cached, or a
    // file of it is in use.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public static extern bool DeleteCachedVersion(string url, int version);

    // Whether there is a folder for the cache.
    public static extern bool enabled
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Whether the cache has measured itself since start-up.
    public static extern bool ready
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }
}
}
