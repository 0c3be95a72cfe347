// The base of the assets that animate: a named asset with the objects that depend on it, which are told when it
// changes. Users add themselves and take themselves out; the list is unlinked when the motion goes. Main thread only.
#pragma once

#include "Core/Containers/List.h"
#include "Objects/NamedObject.h"

class MessageDefinition;

class Motion : public NamedObject
{
    DECLARE_ABSTRACT_OBJECT_CLASS(Motion, NamedObject)

public:
    explicit Motion(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AddObjectUser(ListNode<Object>& node) { m_ObjectUsers.push_back(node); }
    // Sends `message` to every user; a user that leaves the list meanwhile is skipped.
    void NotifyObjectUsers(const MessageDefinition& message);

protected:
    ~Motion() override = default;

private:
    List<Object> m_ObjectUsers;
};
