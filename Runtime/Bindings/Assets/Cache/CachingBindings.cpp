// The internal calls of VeltoEngine.Caching.
#include "Assets/Cache/CachingManager.h"
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingStrings.h"

namespace
{
bool Caching_CleanCache()
{
    return GetCachingManager().GetCurrentCache()->CleanCache();
}

bool Caching_IsVersionCached(MonoString* url, int version)
{
    return GetCachingManager().IsVersionCached(ScriptingStringToStdString(url), version);
}

bool Caching_DeleteCachedVersion(MonoString* url, int version)
{
    return GetCachingManager().DeleteCachedVersion(ScriptingStringToStdString(url), version);
}

bool Caching_get_enabled()
{
    return GetCachingManager().IsEnabled();
}

bool Caching_get_ready()
{
    return GetCachingManager().IsReady();
}

const InternalCallTable kCachingCalls("VeltoEngine.Caching",
                                      {
                                          INTERNAL_CALL("CleanCache", Caching_CleanCache),
                                          INTERNAL_CALL("IsVersionCached", Caching_IsVersionCached),
                                          INTERNAL_CALL("DeleteCachedVersion", Caching_DeleteCachedVersion),
                                          INTERNAL_CALL("get_enabled", Caching_get_enabled),
                                          INTERNAL_CALL("get_ready", Caching_get_ready),
                                      });
} // namespace
