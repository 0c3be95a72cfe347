/*
 * Carries messages from plug-ins to game objects through a list guarded by a mutex.
 * VeltoSendMessage passes its text to QueuePluginMessage, which copies it into a message and adds
 * that to the shared queue; DeliverPluginMessages later finds each target by its path and sends.
 */
#include "Scripting/PluginMessageQueue.h"

#include "Core/Log/Console.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"
#include "Scripting/PluginMessageConversion.h"
#include "Scripting/ScriptingMessages.h"

#include <string>
#include <utility>

void PluginMessageQueue::Queue(PluginMessage message)
{
    const ScopedLock lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

void PluginMessageQueue::Deliver()
{
    // Stays locked while receivers run. One that queues a message takes the lock again on the same
    // thread, so this relies on Mutex allowing that.
    const ScopedLock lock(m_Mutex);
    // A receiver may queue more, which can move the array: each message is taken out before it is sent.
    for (std::size_t index = 0; index < m_Messages.size(); ++index)
    {
        // The loop reads the size afresh each round: with two messages queued and a third added by
        // the first receiver, all three go out in this pass.
        const PluginMessage message = m_Messages[index];
        const std::string objectName(message.objectName.GetText());
        Transform* target = FindActiveTransformWithPath(objectName);
        if (target == nullptr)
        {
            PrintConsole("SendMessage: object %s not found!\n", objectName.c_str());
            continue;
        }
        // Converted after the target is found, so a message without one makes no managed objects.
        MonoObject* argument = PluginMessageValueToScripting(message.argument);
        GameObject* gameObject = target->GetGameObject();
        if (gameObject == nullptr || !SendMessageToGameObject(*gameObject, message.methodName.GetText(), argument))
        {
            const std::string methodName(message.methodName.GetText());
            PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", objectName.c_str(),
                         methodName.c_str());
        }
    }
    m_Messages.clear();
}

std::size_t PluginMessageQueue::GetCount()
{
    const ScopedLock lock(m_Mutex);
    return m_Messages.size();
}

std::vector<PluginMessage> PluginMessageQueue::TakeAll()
{
    const ScopedLock lock(m_Mutex);
    // Taking the list and leaving an empty one happen under one lock, so no message queued
    // meanwhile is lost.
    return std::exchange(m_Messages, {});
}

PluginMessageQueue& GetPluginMessageQueue()
{
    // Made once, safely when two threads ask first at the same time, and never destroyed.
    static PluginMessageQueue* const s_Queue = new PluginMessageQueue();
    return *s_Queue;
}

void QueuePluginMessage(const char* objectName, const char* methodName, const char* message)
{
    PluginMessage queued;
    // A string_view must not be made from a null pointer, hence the empty text.
    queued.objectName = CountedString(objectName != nullptr ? objectName : "");
    queued.methodName = CountedString(methodName != nullptr ? methodName : "");
    queued.argument.type = PluginMessageValueType::String;
    queued.argument.stringValue = CountedString(message != nullptr ? message : "");
    GetPluginMessageQueue().Queue(std::move(queued));
}

void DeliverPluginMessages(PluginMessageQueue& queue)
{
    queue.Deliver();
}

extern "C" [[gnu::visibility("default")]] void VeltoSendMessage(const char* objectName, const char* methodName,
                                                                const char* message)
{
    QueuePluginMessage(objectName, methodName, message);
}
