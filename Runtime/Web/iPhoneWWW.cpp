/*
 * Runs one web request as a libcurl transfer and gathers its reply in a growing buffer. The
 * constructor splits off the credentials, checks the address and hands the handle to
 * WebRequestPump; from then on the pump calls ReceiveHeader, ReceiveData and ReportProgress, and
 * at the end OnTransferEnded. Every ending sets `finished`, after which the callbacks take no more
 * bytes. Fail is the common way out for errors once the transfer runs, and m_Handle is null
 * whenever no connection is held.
 */
#include "Web/iPhoneWWW.h"

#include "Assets/Bundles/VeltoWebStream.h"
#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "Platform/RealtimeClock.h"
#include "Web/HttpStatusPhrases.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr long kMaximumRedirects = 10;
constexpr std::size_t kMaximumCredentialLength = 255;
constexpr std::string_view kLineBreaks = "\r\n";

// Takes off all trailing line break characters, so the blank line that ends a header block becomes
// empty, which ReceiveHeader looks for.
std::string_view TrimLineEnd(std::string_view line)
{
    while (!line.empty() && kLineBreaks.find(line.back()) != std::string_view::npos)
        line.remove_suffix(1);
    return line;
}

bool IsSupportedScheme(std::string_view scheme)
{
    return scheme == "http" || scheme == "https" || scheme == "file";
}

// An error text when the address cannot be fetched.
std::optional<std::string> CheckAddress(const std::string& url)
{
    // Both the parsed address and the scheme text are libcurl's to free, so every outcome runs
    // through the one exit below. With no flags given, an address without a scheme is refused
    // rather than completed by a guess.
    CURLU* parsed = curl_url();
    std::optional<std::string> error;
    char* scheme = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        error = "The address is not valid: " + url;
    else if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !IsSupportedScheme(scheme))
        error = "The address's scheme is not supported: " + url;
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return error;
}
} // namespace

// Always gives an object: a request that could not start is returned already finished, with its
// error set.
WWW* WWW::Create(std::string_view url, const std::uint8_t* body, int bodyLength, const Headers& headers, bool cached,
                 int cacheVersion, std::uint32_t expectedCRC)
{
    return new iPhoneWWW(url, body, bodyLength, headers, cached, cacheVersion, expectedCRC);
}

// Only the part between "://" and the first "/", "?" or "#" is searched, so an "@" in a path is
// left alone. The last "@" there ends the credentials and their first colon divides them:
// "u:p:q@host/a@b" after the scheme gives user "u", password "p:q" and the rest "host/a@b". An
// address without credentials comes back unchanged.
iPhoneWWW::SplitAddress iPhoneWWW::SplitUserInformation(std::string_view url)
{
    SplitAddress split{std::string(url), {}, {}};
    const std::size_t start = url.find("://");
    if (start == std::string_view::npos)
        return split;
    const std::size_t hostStart = start + 3;
    const std::size_t authorityEnd = std::min(url.find_first_of("/?#", hostStart), url.size());
    const std::size_t at = url.substr(0, authorityEnd).rfind('@');
    if (at == std::string_view::npos || at < hostStart)
        return split;

    // Each part is cut to 255 characters. Without a colon, npos is the larger value in the min, so
    // the whole text is the user name and the password stays empty.
    const std::string_view information = url.substr(hostStart, at - hostStart);
    const std::size_t colon = information.find(':');
    split.user = information.substr(0, std::min(colon, kMaximumCredentialLength));
    if (colon != std::string_view::npos)
        split.password = information.substr(colon + 1, kMaximumCredentialLength);
    split.url = std::string(url.substr(0, hostStart)) + std::string(url.substr(at + 1));
    return split;
}

iPhoneWWW::iPhoneWWW(std::string_view url, const std::uint8_t* body, int bodyLength, const Headers& headers,
                     bool cached, int cacheVersion, std::uint32_t expectedCRC)
    : WWW(cached, cacheVersion, expectedCRC)
{
    m_Delegate.www = this;
    // A small block is taken up front, so `data` is not null even for an empty reply, and null can
    // mean that memory ran out.
    m_Delegate.alloc_size = 2;
    m_Delegate.data = static_cast<std::uint8_t*>(std::calloc(m_Delegate.alloc_size, 1));
    m_Delegate.startTime = GetRealtimeSinceStartup();

    // Split before Start, so that the address check, libcurl and GetUrl work with the address as
    // it is after the split.
    SplitAddress split = SplitUserInformation(url);
    m_Url = std::move(split.url);
    m_Delegate.user = std::move(split.user);
    m_Delegate.passwd = std::move(split.password);

    if (std::optional<std::string> error = Start(body, bodyLength, headers))
    {
        m_Delegate.error = std::move(error);
        m_Delegate.finished = true;
    }
}

iPhoneWWW::~iPhoneWWW()
{
    m_Delegate.www = nullptr;
    // libcurl uses the header list without copying it, so the connection is stopped before the
    // list is freed.
    StopConnection();
    curl_slist_free_all(m_HeaderList);
}

// Returns an error text, or nothing once the pump has the transfer. The early returns leave
// m_Handle null; a header list built until then stays in m_HeaderList for the destructor.
std::optional<std::string> iPhoneWWW::Start(const std::uint8_t* body, int bodyLength, const Headers& headers)
{
    if (m_Delegate.data == nullptr)
        return "WWW: out of memory";
    if (std::optional<std::string> error = CheckAddress(m_Url))
        return error;

    // The given headers are checked and sent only along with a body; without one the request is a
    // plain GET.
    const bool hasBody = body != nullptr && bodyLength >= 1;
    if (hasBody)
    {
        for (const auto& [name, value] : headers)
        {
            // A line break would end the header early and turn the rest of its text into another
            // one.
            if (name.find_first_of(kLineBreaks) != std::string::npos ||
                value.find_first_of(kLineBreaks) != std::string::npos)
                return "A request header holds a line break: refused.";
            // An empty value is sent as one, where a plain "Name:" would only take away the library's own header.
            m_HeaderList = curl_slist_append(m_HeaderList, (value.empty() ? name + ";" : name + ": " + value).c_str());
        }
        // Left to itself, libcurl may announce a larger body with "Expect: 100-continue" and hold
        // it back for the server's answer. A name with nothing after its colon removes that
        // header, unless the caller set one.
        if (headers.find("Expect") == headers.end())
            m_HeaderList = curl_slist_append(m_HeaderList, "Expect:");
    }

    m_Handle = curl_easy_init();
    if (m_Handle == nullptr)
        return "WWW: out of memory";
    CURL* handle = m_Handle;
    curl_easy_setopt(handle, CURLOPT_URL, m_Url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Without "file" here, as a server's redirect must not lead to a local file.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaximumRedirects);
    // Keeps libcurl from using signals for its timeouts, which do not suit a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_ErrorBuffer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, ReceiveHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, ReceiveData);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, ReportProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    // The progress callback is called only when this is switched off.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    const long stallTimeout = WebRequestPump::GetStallTimeout();
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, stallTimeout);
    // Together these end a transfer that stays below 1 byte a second for the stall timeout. A slow
    // one that keeps delivering has no limit on its total time.
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, stallTimeout);
    // Answered only when the server asks, and never sent on to another host after a redirect.
    if (!m_Delegate.user.empty() || !m_Delegate.passwd.empty())
    {
        curl_easy_setopt(handle, CURLOPT_USERNAME, m_Delegate.user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, m_Delegate.passwd.c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPAUTH, static_cast<unsigned long>(CURLAUTH_ANY));
    }
    if (hasBody)
    {
        // The size has to be set before the body: COPYPOSTFIELDS copies that many bytes at once,
        // and without a size it would stop at the first zero byte. The caller's buffer is not
        // needed afterwards.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bodyLength));
        curl_easy_setopt(handle, CURLOPT_COPYPOSTFIELDS, body);
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_HeaderList);
    }
    if (!WebRequestPump::Add(handle, *this))
    {
        StopConnection();
        return "The transfer could not be started.";
    }
    return std::nullopt;
}

// May be called repeatedly. The null handle also tells the receiving callbacks to refuse further
// bytes, as inside a pump the real handle lives on until the pump ends.
void iPhoneWWW::StopConnection()
{
    if (m_Handle == nullptr)
        return;
    WebRequestPump::Remove(m_Handle);
    m_Handle = nullptr;
}

void iPhoneWWW::Fail(std::string error)
{
    // The first ending wins: a later error or cancel does not replace its text.
    if (m_Delegate.finished)
        return;
    m_Delegate.error = std::move(error);
    m_Delegate.finished = true;
    StopConnection();
    EndWebStream();
}

void iPhoneWWW::Cancel()
{
    if (m_Delegate.finished)
        return;
    // Set before Fail, which publishes the end through `finished`.
    m_Delegate.aborted = true;
    Fail(std::string(kCancelledRequestError));
}

float iPhoneWWW::GetProgress()
{
    // Zero stands for a length that was not announced, so such a reply shows no progress.
    // Otherwise 50 of 200 bytes give 0.25.
    if (m_Delegate.estimated_size == 0)
        return 0.0f;
    return static_cast<float>(m_Delegate.size) / static_cast<float>(m_Delegate.estimated_size);
}

float iPhoneWWW::GetUploadProgress()
{
    return m_Delegate.uploadFinished ? 1.0f : m_Delegate.uploadProgress;
}

std::optional<std::string> iPhoneWWW::GetError()
{
    // The transfer's own error comes first; the web stream's shows only when the transfer has
    // none.
    return m_Delegate.error ? m_Delegate.error : GetWebStreamError();
}

// Pumps all transfers, not just this one, so other requests may end and change meanwhile. Not for
// use inside a pump callback: a nested Pump returns at once and this loop would make no headway.
void iPhoneWWW::BlockUntilDone()
{
    constexpr int kPumpWaitMilliseconds = 10;
    while (!m_Delegate.finished)
        WebRequestPump::Pump(kPumpWaitMilliseconds);
    if (m_WebStream != nullptr)
        m_WebStream->WaitForCompletion();
}

std::size_t iPhoneWWW::GetSizeHint() const
{
    return m_Delegate.estimated_size != 0 ? static_cast<std::size_t>(m_Delegate.estimated_size)
                                          : GetDeclaredStreamSize();
}

std::size_t iPhoneWWW::ReceiveHeader(char* bytes, std::size_t size, std::size_t count, void* request)
{
    auto& self = *static_cast<iPhoneWWW*>(request);
    const std::size_t length = size * count;
    // Taking fewer bytes than were offered makes libcurl abort the transfer.
    if (self.m_Delegate.finished || self.m_Handle == nullptr)
        return 0;
    ConnectionDelegate& state = self.m_Delegate;
    const std::string_view line = TrimLineEnd({bytes, length});
    if (line.starts_with("HTTP/"))
    {
        // A new response: what came before belonged to an interim one or a redirect.
        state.header.assign(line);
        state.header += '\n';
        // The length of a redirect's body must not be taken for that of the reply that follows.
        state.estimated_size = 0;
    }
    else if (line.empty())
    {
        self.OnResponseHeaders();
    }
    else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos)
    {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        state.header.append(line.substr(0, colon)).append(": ").append(value) += '\n';
    }
    // OnResponseHeaders may have failed the request over its size; zero then stops the transfer
    // before its body comes.
    return state.finished ? 0 : length;
}

void iPhoneWWW::OnResponseHeaders()
{
    m_Delegate.uploadFinished = true;
    curl_off_t length = -1;
    // libcurl gives -1 for an unknown length; the estimate then stays 0.
    if (curl_easy_getinfo(m_Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
        m_Delegate.estimated_size = static_cast<std::uint64_t>(length);

    long code = 0;
    curl_easy_getinfo(m_Handle, CURLINFO_RESPONSE_CODE, &code);
    // Only an accepted reply is judged by its announced size. A redirect has another response to
    // come, a refusal keeps its status as the error, and a file address reports code 0; Append
    // still bounds what arrives for them.
    if (code < 200 || code >= 300)
        return;
    if (m_Delegate.estimated_size > kMaximumReplySize)
        Fail(Format("The reply of %llu bytes is larger than a request can hold.",
                    static_cast<unsigned long long>(m_Delegate.estimated_size)));
    else if (m_Delegate.estimated_size > m_MaximumSize)
    {
        m_HasPassedMaximumSize = true;
        Fail(Format("The reply of %llu bytes is larger than the %zu bytes that this request takes.",
                    static_cast<unsigned long long>(m_Delegate.estimated_size), m_MaximumSize));
    }
}

// Called at the first bytes of the body, and again at the end for a reply that had none. It reads
// from m_Handle, so it has to run before StopConnection.
void iPhoneWWW::CheckStatus()
{
    if (m_HasCheckedStatus)
        return;
    long code = 0;
    curl_easy_getinfo(m_Handle, CURLINFO_RESPONSE_CODE, &code);
    // A file has no status.
    if (code != 0 && (code < 200 || code >= 300))
    {
        const int status = static_cast<int>(code);
        m_StatusError = Format("%d %s", status, std::string(GetHttpStatusPhrase(status)).c_str());
    }
    m_HasCheckedStatus = true;
}

std::size_t iPhoneWWW::ReceiveData(char* bytes, std::size_t size, std::size_t count, void* request)
{
    auto& self = *static_cast<iPhoneWWW*>(request);
    const std::size_t length = size * count;
    if (self.m_Delegate.finished || self.m_Handle == nullptr)
        return 0;
    self.CheckStatus();
    if (!self.m_StatusError.empty())
    {
        // With 60 KiB held, a piece of 8 KiB would pass the 64 KiB limit: it is dropped and the
        // request fails now with the status text. A shorter body is kept, and OnTransferEnded
        // reports the status.
        if (self.m_Delegate.size + length > kMaximumRefusalSize)
        {
            self.Fail(self.m_StatusError);
            return 0;
        }
        return self.Append({reinterpret_cast<const std::uint8_t*>(bytes), length}) ? length : 0;
    }
    if (!self.Append({reinterpret_cast<const std::uint8_t*>(bytes), length}))
        return 0;
    ConnectionDelegate& state = self.m_Delegate;
    // Worked out after Append, so that the new bytes count.
    state.eta = ComputeETA(state.size, static_cast<std::size_t>(state.estimated_size), state.startTime);
    self.FeedWebStream(false);
    return length;
}

// Adds bytes under the data lock, growing the buffer when needed. Growing may move the block, so a
// pointer from GetPartialData holds only while its reader keeps the lock. False means the request
// has failed, and none of these bytes were kept.
bool iPhoneWWW::Append(std::span<const std::uint8_t> bytes)
{
    ConnectionDelegate& state = m_Delegate;
    // Noted under the lock but acted on after it, so that Fail stops the connection and ends the
    // stream without holding up readers.
    std::optional<std::string> error;
    {
        const ScopedLock lock(m_DataLock);
        const std::size_t length = bytes.size();
        // Compared by subtraction, which cannot wrap, as `size` never passes this limit.
        if (length > kMaximumReplySize - state.size)
        {
            error = Format("The reply is larger than the %zu bytes that a request can hold.", kMaximumReplySize);
        }
        else if (length > m_MaximumSize - std::min(state.size, m_MaximumSize) && m_StatusError.empty())
        {
            m_HasPassedMaximumSize = true;
            error = Format("The reply is larger than the %zu bytes that this request takes.", m_MaximumSize);
        }
        else if (state.size + length > state.alloc_size)
        {
            // From the first 2 bytes, a piece of 1000 with no announced length gives 3 + 1000 =
            // 1003. An announced 5,000,000 is reserved whole, while of an announced 100,000,000
            // only 16 MiB is taken at first.
            const std::size_t hint = GetSizeHint();
            const auto grown = static_cast<std::size_t>(static_cast<double>(state.alloc_size) * 1.5) + length;
            std::size_t capacity = grown;
            // An announced length is believed only so far: the buffer then grows towards it as the bytes come.
            if (state.alloc_size + length <= hint)
                capacity = std::min(hint, std::max(grown, kMaximumFirstReserve));
            // Holds the growth to the largest reply but never below what this piece needs, which
            // the first check has shown to fit.
            capacity = std::max(std::min(capacity, kMaximumReplySize), state.size + length);
            // When realloc fails the old block stays valid, so what has arrived so far remains
            // readable.
            if (auto* grownData = static_cast<std::uint8_t*>(std::realloc(state.data, capacity)))
            {
                state.data = grownData;
                state.alloc_size = capacity;
            }
            else
            {
                LogError("WWW: out of memory");
                error = "WWW: out of memory";
            }
        }
        if (!error)
        {
            std::memcpy(state.data + state.size, bytes.data(), length);
            state.size += length;
        }
    }
    if (error)
        Fail(std::move(*error));
    // Moving the text out leaves the optional engaged, so this is still false after a failure.
    return !error;
}

int iPhoneWWW::ReportProgress(void* request, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto& self = *static_cast<iPhoneWWW*>(request);
    // The total is 0 while there is nothing to upload, and dividing by it must be avoided.
    if (uploadTotal > 0)
        self.m_Delegate.uploadProgress = static_cast<float>(uploaded) / static_cast<float>(uploadTotal);
    // Any other value would make libcurl abort the transfer.
    return 0;
}

void iPhoneWWW::OnTransferEnded(int code)
{
    if (m_Delegate.finished)
        return StopConnection();
    const auto result = static_cast<CURLcode>(code);
    // The buffer holds libcurl's detailed text for this transfer; the general text for the code
    // stands in when it is empty. A broken connection is reported ahead of a refusing status.
    if (result != CURLE_OK)
        return Fail(m_ErrorBuffer[0] != '\0' ? std::string(m_ErrorBuffer) : curl_easy_strerror(result));
    CheckStatus();
    if (!m_StatusError.empty())
        return Fail(m_StatusError);
    m_Delegate.finished = true;
    StopConnection();
    // The last feed: true tells the stream that no more bytes follow, where ReceiveData passes
    // false.
    FeedWebStream(true);
}
