namespace VeltoEngine
{
// The asynchronous loading of one asset of a bundle. The engine knows the type by name; nothing makes one yet.
public sealed class AssetBundleRequest : AsyncOperation
{
#pragma warning disable 169
    // Room for the native side's bookkeeping.
    int reserved0;
    int reserved1;
    int reserved2;
#pragma warning restore 169

    AssetBundleRequest()
    {
    }
}
}
