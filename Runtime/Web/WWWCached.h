// The request behind a script's cached bundle download: it opens the bundle from the download cache, or else downloads
// it into the cache through a plain request and then opens the fresh copy. Its one product is the bundle; its raw data
// cannot be read. It moves on only while somebody asks whether it is done. Main thread only.
#pragma once

#include "Assets/Cache/AsyncCachedVeltoWebStream.h"
#include "Web/WWW.h"

class AssetBundle;

class WWWCached final : public WWW
{
public:
    WWWCached(std::string_view url, int version, std::uint32_t crc);

    const std::uint8_t* GetData() override;
    const std::uint8_t* GetPartialData() override;
    std::size_t GetSize() override;
    std::size_t GetPartialSize() override;
    double GetETA() override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override { return 0.0f; }
    std::uint64_t GetAnnouncedSize() override;
    std::optional<std::string> GetError() override;
    std::string GetUrl() override { return m_Url; }
    bool IsDataReady() override;
    WWWType GetType() override { return WWWType::Cached; }
    void SetThreadPriority(int priority) override;
    void SetMaximumSize(std::size_t size) override;
    bool HasPassedMaximumSize() const override;
    bool IsDownloadingDone() override;

    // Waits until done. Null after an error, and, logged, while the open from the cache waits behind a load that is
    // being integrated (the wait would be inside that integration): it is ready once that load is.
    AssetBundle* GetAssetBundle();
    // Returns early in that case too.
    void BlockUntilDone() override;

private:
    ~WWWCached() override;

    void StartDownload(bool useCache);
    void OpenCached();
    bool HasOpenedBundle() const;
    bool StepDownload();
    bool StepCacheOpen();
    void WaitForCacheOpen();
    bool IsCacheOpenStuckBehindIntegration() const;

    const std::string m_Url;
    bool m_IsLoadingFromCache = false;
    bool m_IsDone = false;
    WWW* m_Download = nullptr;
    std::string m_Error;
    OperationRef<AsyncCachedVeltoWebStream> m_CacheOpen;
    bool m_IsBundleTaken = false;
};
