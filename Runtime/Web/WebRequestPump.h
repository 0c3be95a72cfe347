// The transfers of all web requests, over one libcurl multi handle. It is pumped on the main thread: once a frame,
// between frames, and inside the waits that must let a transfer finish. Transfers call back only from within a pump,
// so their requests change on the main thread only.
#pragma once

class WebRequestPump
{
public:
    // What a transfer reports when it has ended.
    class Transfer
    {
    public:
        // `result` is the library's code for how it ended.
        virtual void OnTransferEnded(int result) = 0;

    protected:
        ~Transfer() = default;
    };

    // Runs the transfers as far as they can go now, first waiting up to `waitMilliseconds` for one to have news.
    static void Pump(int waitMilliseconds = 0);

    // How many transfers were still running at the last pump, with those added since.
    static int GetRunningTransferCount();

    // `transfer` is the easy handle's private pointer until it is removed.
    static bool Add(void* handle, Transfer& transfer);
    // Stops the transfer and frees the handle; inside a pump, once its callbacks have returned.
    static void Remove(void* handle);

    // A connection that takes longer than this to open, or delivers nothing for this long, ends with an error.
    static void SetStallTimeout(long seconds);
    static long GetStallTimeout();

    static constexpr long kDefaultStallTimeout = 60;
};
