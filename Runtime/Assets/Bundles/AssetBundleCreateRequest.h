// Makes a bundle from bytes in memory, unpacking them off the main thread. A request that fails has logged why, and is
// done without a bundle.
#pragma once

#include "Assets/Bundles/ExtractAssetBundle.h"
#include "Assets/Loading/PreloadManagerOperation.h"

#include <span>

class AssetBundleCreateRequest final : public PreloadManagerOperation
{
public:
    // Copies the bytes and queues the request.
    static OperationRef<AssetBundleCreateRequest> Create(std::span<const std::uint8_t> bytes);

    // Main thread only, before the request is done.
    void DisableCompatibilityChecks() { m_Checks = CompatibilityChecks::Disabled; }
    AssetBundle* GetAssetBundle() const { return m_Bundle.Get(); }

    float GetProgress() override;
    void LoadOnLoadingThread() override;
    void IntegrateOnMainThread() override;
    bool NeedsMainThreadIntegration() const override { return true; }

private:
    explicit AssetBundleCreateRequest(std::span<const std::uint8_t> bytes);

    std::shared_ptr<VeltoWebStream> m_Stream;
    PPtr<AssetBundle> m_Bundle;
    CompatibilityChecks m_Checks = CompatibilityChecks::Enabled;
};
