// The internal calls of VeltoEngine.AssetBundleCreateRequest.
#include "Assets/Bundles/AssetBundleCreateRequest.h"
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingAsyncOperation.h"
#include "Scripting/ScriptingWrapper.h"

namespace
{
AssetBundleCreateRequest& GetRequestOrRaise(MonoObject* self)
{
    auto* request = dynamic_cast<AssetBundleCreateRequest*>(GetNativeOperation(self));
    if (request == nullptr)
        RaiseNullException();
    return *request;
}

MonoObject* AssetBundleCreateRequest_get_assetBundle(MonoObject* self)
{
    const AssetBundleCreateRequest& request = GetRequestOrRaise(self);
    return request.IsDone() ? ObjectToScriptingWrapper(request.GetAssetBundle()) : nullptr;
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(MonoObject* self)
{
    GetRequestOrRaise(self).DisableCompatibilityChecks();
}

const InternalCallTable kAssetBundleCreateRequestCalls(
    "VeltoEngine.AssetBundleCreateRequest",
    {
        INTERNAL_CALL("get_assetBundle", AssetBundleCreateRequest_get_assetBundle),
        INTERNAL_CALL("DisableCompatibilityChecks", AssetBundleCreateRequest_DisableCompatibilityChecks),
    });
} // namespace
