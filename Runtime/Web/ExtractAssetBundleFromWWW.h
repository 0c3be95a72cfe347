// The bundle that a finished web request brought. Main thread only.
#pragma once

class AssetBundle;
class WWW;

// Null until the request's data is ready; then waits for the request to be done. A cached download gives the bundle
// it opened from the cache, a plain one that of its web stream; null for anything else.
AssetBundle* ExtractAssetBundleFromWWW(WWW& request);
