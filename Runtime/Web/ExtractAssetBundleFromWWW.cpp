#include "Web/ExtractAssetBundleFromWWW.h"

#include "Assets/Bundles/ExtractAssetBundle.h"
#include "Core/Text/Strings.h"
#include "Web/WWWCached.h"

AssetBundle* ExtractAssetBundleFromWWW(WWW& request)
{
    if (!request.IsDataReady())
        return nullptr;
    request.BlockUntilDone();
    if (request.GetType() == WWWType::Cached)
        return static_cast<WWWCached&>(request).GetAssetBundle();
    if (request.GetError())
        return nullptr;
    // The name goes into the refusal's text, so it is the address as a log may show it.
    return ExtractAssetBundle(request.GetWebStream(), AddressForLog(request.GetUrl()));
}
