// The web request that talks to the network, named for the handheld platform that the engine reports itself as. It
// runs one libcurl transfer in the main thread's pump (WebRequestPump) and keeps the reply in the growing buffer of its
// ConnectionDelegate, whose callbacks change the request's state. Only http, https and file addresses are fetched,
// redirects go only to http and https, and certificates are checked. Every way of ending (completion, a refused status,
// a network error, a cancel, a reply too large for memory) leaves the request done, with an error text for all but the
// first. The status line of the final response heads the header text; those of interim responses are dropped.
#pragma once

#include "Core/Threads/Mutex.h"
#include "Web/WWW.h"
#include "Web/WebRequestPump.h"

#include <curl/curl.h>

#include <limits>
#include <memory>

class iPhoneWWW;

// The state of one transfer, changed by its callbacks on the main thread. `data`, `alloc_size` and `size` change only
// under the request's data lock. `finished` and `estimated_size` may be read on any thread; `error` is set before
// `finished` and not changed after it, so a reader that has seen `finished` may read it.
struct ConnectionDelegate
{
    ~ConnectionDelegate() { std::free(data); }

    std::atomic<bool> finished = false;
    bool uploadFinished = false;
    bool aborted = false;
    std::uint8_t* data = nullptr;
    std::optional<std::string> error;
    std::string user;
    std::string passwd;
    double eta = std::numeric_limits<double>::infinity();
    std::atomic<std::uint64_t> estimated_size = 0;
    std::size_t alloc_size = 0;
    std::size_t size = 0;
    float uploadProgress = 0.0f;
    double startTime = 0.0;
    std::string header;
    iPhoneWWW* www = nullptr;
};

class iPhoneWWW final : public WWW, private WebRequestPump::Transfer
{
public:
    // The largest reply: what a script's byte array holds.
    static constexpr std::size_t kMaximumReplySize = std::numeric_limits<std::int32_t>::max();
    // An announced length is reserved at once only up to this; beyond it the buffer grows as the bytes come.
    static constexpr std::size_t kMaximumFirstReserve = 16 << 20;
    // The body of a refused reply is kept up to this, for the server's words on why; a longer one is cut off.
    static constexpr std::size_t kMaximumRefusalSize = 64 << 10;

    iPhoneWWW(std::string_view url, const std::uint8_t* body, int bodyLength, const Headers& headers, bool cached,
              int cacheVersion, std::uint32_t expectedCRC);

    const std::uint8_t* GetData() override { return m_Delegate.data; }
    const std::uint8_t* GetPartialData() override { return m_Delegate.data; }
    std::size_t GetSize() override { return m_Delegate.size; }
    std::size_t GetPartialSize() override { return m_Delegate.size; }
    double GetETA() override { return m_Delegate.finished ? 0.0 : m_Delegate.eta; }
    void LockPartialData() override { m_DataLock.Lock(); }
    void UnlockPartialData() override { m_DataLock.Unlock(); }
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    std::uint64_t GetAnnouncedSize() override { return m_Delegate.estimated_size; }
    std::optional<std::string> GetError() override;
    std::string GetUrl() override { return m_Url; }
    std::string GetResponseHeaders() override { return m_Delegate.header; }
    bool IsDataReady() override { return m_Delegate.finished; }
    void BlockUntilDone() override;
    WWWType GetType() override { return WWWType::Plain; }
    bool IsDownloadingDone() override { return m_Delegate.finished; }

    std::size_t GetSizeHint() const;

    // The user name and password of an address, and the address without them.
    struct SplitAddress
    {
        std::string url;
        std::string user;
        std::string password;
    };
    static SplitAddress SplitUserInformation(std::string_view url);

private:
    ~iPhoneWWW() override;

    std::optional<std::string> Start(const std::uint8_t* body, int bodyLength, const Headers& headers);
    void OnTransferEnded(int result) override;

    static std::size_t ReceiveHeader(char* bytes, std::size_t size, std::size_t count, void* request);
    static std::size_t ReceiveData(char* bytes, std::size_t size, std::size_t count, void* request);
    static int ReportProgress(void* request, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t uploadTotal,
                              curl_off_t uploaded);
    void OnResponseHeaders();
    // Reads the status once; one that refuses the reply sets m_StatusError, and the body is then kept as data but
    // never fed to the web stream.
    void CheckStatus();
    bool Append(std::span<const std::uint8_t> bytes);
    // Ends the transfer with an error; the connection is stopped at once.
    void Fail(std::string error);
    void StopConnection();

    ConnectionDelegate m_Delegate;
    std::string m_Url;
    Mutex m_DataLock;
    CURL* m_Handle = nullptr;
    curl_slist* m_HeaderList = nullptr;
    bool m_HasCheckedStatus = false;
    // The error of a refusing status, set when the transfer ends.
    std::string m_StatusError;
    char m_ErrorBuffer[CURL_ERROR_SIZE] = {};
};
