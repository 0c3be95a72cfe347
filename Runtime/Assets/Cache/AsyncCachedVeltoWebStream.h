// Opens a bundle from the download cache. Its results are for the main thread, once it is done: a bundle, or else an
// error text, which is not logged because a miss is ordinary.
#pragma once

#include "Assets/Bundles/AssetBundle.h"
#include "Assets/Loading/PreloadManagerOperation.h"

#include <optional>

class AsyncCachedVeltoWebStream final : public PreloadManagerOperation
{
public:
    AsyncCachedVeltoWebStream(std::string url, int version, std::uint32_t crc)
        : m_URL(std::move(url)), m_Version(version), m_ExpectedCRC(crc)
    {
    }

    AssetBundle* GetAssetBundle() const { return m_Bundle.GetIfLoaded(); }
    const std::string& GetError() const { return m_Error; }
    // Whether another bundle has a file of the same name open. Downloading this one again would not help.
    bool FailedOnSameName() const { return m_FailedOnSameName; }
    // Main thread: nobody will take the bundle; it is unloaded as soon as it is open.
    void Abandon() { m_IsAbandoned = true; }

    void LoadOnLoadingThread() override;
    void IntegrateOnMainThread() override;
    bool NeedsMainThreadIntegration() const override { return true; }

private:
    // Each answers an error text, which is empty on success.
    std::string LoadFromCache();
    std::string CheckCRC(const std::string& folder, std::optional<std::uint32_t> filesCRC) const;
    std::string OpenFiles(const std::string& folder);

    const std::string m_URL;
    const int m_Version;
    const std::uint32_t m_ExpectedCRC;
    std::vector<std::string> m_FileNames;
    PPtr<AssetBundle> m_Bundle;
    std::string m_Error;
    bool m_FailedOnSameName = false;
    bool m_IsAbandoned = false;
};
