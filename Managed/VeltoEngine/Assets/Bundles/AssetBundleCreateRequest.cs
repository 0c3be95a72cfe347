using System.Runtime.CompilerServices;

namespace VeltoEngine
{
// The making of a bundle from bytes in memory, which goes on off the main thread.
public sealed class AssetBundleCreateRequest : AsyncOperation
{
    AssetBundleCreateRequest()
    {
    }

    // Null until the request is done, and null when the bytes were no bundle.
    public extern AssetBundle assetBundle
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        get;
    }

    // Loads the bundle even when its stored layouts differ from this build's; only before the request is done.
    [MethodImpl(MethodImplOptions.InternalCall)]
    public extern void DisableCompatibilityChecks();
}
}
