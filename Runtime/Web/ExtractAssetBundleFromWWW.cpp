#include "Web/ExtractAssetBundleFromWWW.h"

#include "Assets/Bundles/ExtractAssetBundle.h"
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
    return ExtractAssetBundle(request.GetWebStream(), request.GetUrl());
}
