// The queue between native plug-ins and scripts. A plug-in on any thread queues a message for a game object by its
// path (a name, or names separated by "/" down the hierarchy; a leading "/" starts at the root objects); once a frame
// the player loop delivers the queued messages in their order as script messages. The queue is made on first use and
// lives as long as the process.
//
// Plug-ins reach it through the executable's exported C function VeltoSendMessage (object, method, text), which
// managed code can bind with [DllImport("__Internal")].
#pragma once

#include "Core/Threads/Mutex.h"
#include "Scripting/PluginMessage.h"

#include <vector>

class PluginMessageQueue
{
public:
    // Any thread. Waits while the main thread delivers.
    void Queue(PluginMessage message);

    // Main thread. Holds the queue for the whole delivery: a message that a receiver queues from the main thread lands
    // at the end and is delivered in the same pass, one from another thread waits for the next frame. A target that is
    // not found or has no receiver is reported on the console and dropped.
    void Deliver();

    // How many wait, and the waiting ones taken out undelivered; for tests.
    std::size_t GetCount();
    std::vector<PluginMessage> TakeAll();

private:
    Mutex m_Mutex;
    std::vector<PluginMessage> m_Messages;
};

PluginMessageQueue& GetPluginMessageQueue();

// A null name or text counts as empty. Any thread.
void QueuePluginMessage(const char* objectName, const char* methodName, const char* message);
void DeliverPluginMessages(PluginMessageQueue& queue);

extern "C" void VeltoSendMessage(const char* objectName, const char* methodName, const char* message);
