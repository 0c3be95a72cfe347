/*
 * Drives all web transfers over one lazily created libcurl multi handle, without threads of its
 * own. Add attaches an easy handle, Pump moves the transfers on and reports those that ended, and
 * Remove detaches and frees. While a pump runs, Remove only queues, as libcurl forbids removing a
 * handle from within its callbacks.
 */
#include "Web/WebRequestPump.h"

#include "Core/Process/RuntimeInitializers.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

namespace
{
CURLM* s_Multi = nullptr;
bool s_IsPumping = false;
// Removed inside a pump, freed after it.
std::vector<CURL*> s_Removed;
long s_StallTimeout = WebRequestPump::kDefaultStallTimeout;
int s_Running = 0;

CURLM* GetMulti()
{
    if (s_Multi == nullptr)
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        s_Multi = curl_multi_init();
    }
    return s_Multi;
}

// A request may outlive the multi handle when a finalizer lets it go during shutdown.
void FreeHandle(CURL* handle)
{
    if (s_Multi != nullptr)
        curl_multi_remove_handle(s_Multi, handle);
    curl_easy_cleanup(handle);
}

void FreeRemovedHandles()
{
    // Swapped out first, so that the shared list is already empty while the handles are freed.
    std::vector<CURL*> removed;
    removed.swap(s_Removed);
    for (CURL* handle : removed)
        FreeHandle(handle);
}

// The multi handle goes before the global state it rests on; null then tells FreeHandle there is
// nothing to detach from.
const RuntimeInitializer s_Initializer(nullptr, [] {
    if (s_Multi == nullptr)
        return;
    curl_multi_cleanup(s_Multi);
    s_Multi = nullptr;
    curl_global_cleanup();
});
} // namespace

bool WebRequestPump::Add(void* handle, Transfer& transfer)
{
    curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
    // On failure the handle stays with the caller, who still has to pass it to Remove.
    if (curl_multi_add_handle(GetMulti(), handle) != CURLM_OK)
        return false;
    ++s_Running;
    return true;
}

void WebRequestPump::Remove(void* handle)
{
    // Cleared at once, so that a message still queued for this handle cannot reach a transfer that
    // may be gone.
    curl_easy_setopt(handle, CURLOPT_PRIVATE, nullptr);
    if (s_IsPumping)
        s_Removed.push_back(handle);
    else
        FreeHandle(handle);
}

void WebRequestPump::Pump(int waitMilliseconds)
{
    CURLM* multi = GetMulti();
    if (s_IsPumping)
        return;
    s_IsPumping = true;
    if (waitMilliseconds > 0)
        curl_multi_poll(multi, nullptr, 0, waitMilliseconds, nullptr);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Stored before the messages are handled, so that a transfer added from OnTransferEnded counts
    // on top of it.
    s_Running = running;

    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* handle = message->easy_handle;
        if (std::ranges::count(s_Removed, handle) != 0)
            continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
        if (transfer != nullptr)
            transfer->OnTransferEnded(message->data.result);
    }
    s_IsPumping = false;
    FreeRemovedHandles();
}

int WebRequestPump::GetRunningTransferCount()
{
    return s_Running;
}

void WebRequestPump::SetStallTimeout(long seconds)
{
    s_StallTimeout = seconds;
}

long WebRequestPump::GetStallTimeout()
{
    return s_StallTimeout;
}
