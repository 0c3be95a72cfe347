/*
 * Removing a link moves the last entry into the gap and corrects the one index that pointed at it.
 * Clearing either end therefore leaves the positions held by the remaining links valid. Sending
 * re-reads the count after a receiver has run, because receivers may shrink the array.
 */
#include "Objects/UserList.h"

#include "Objects/Messages/SendMessage.h"
#include "Objects/Object.h"

#include <algorithm>

void UserListNode::Clear()
{
    if (IsLinked())
        m_List->RemoveEntryAt(m_Index);
    ForgetList();
}

void UserListNode::ForgetList()
{
    m_List = nullptr;
    m_Index = kNoIndex;
}

void UserList::AddUser(UserListNode& node)
{
    // Must come before the count is read: a node already in this list gives up its entry here,
    // which lowers the count.
    node.Clear();
    node.m_List = this;
    node.m_Index = GetCount();
    m_Entries.push_back({&node, kNoIndex});
}

void UserList::LinkWith(UserList& other)
{
    // A list linked with itself gets both entries, one after the other.
    const int index = GetCount();
    // With 3 entries, a self-link stores entry 3 pointing to 4 and entry 4 pointing to 3.
    const int otherIndex = &other == this ? index + 1 : other.GetCount();
    m_Entries.push_back({&other, otherIndex});
    other.m_Entries.push_back({this, index});
}

void UserList::Clear()
{
    // By reference, since removing from a list linked twice with this one rewrites the backIndex
    // of a later entry here. Self-links are skipped, as removal would change the array being
    // walked.
    for (const Entry& entry : m_Entries)
    {
        if (entry.IsNode())
            entry.Node().ForgetList();
        else if (entry.target != this)
            entry.List().RemoveEntryAt(entry.backIndex);
    }
    m_Entries.clear_dealloc();
}

void UserList::SendMessageToUsers(const MessageDefinition& message)
{
    const InstanceID ownerID = GetOwner().GetInstanceID();
    // For an owner that was not registered beforehand, a failed lookup later would prove nothing.
    const bool isOwnerRegistered = FindObjectInMemory(ownerID) != nullptr;

    for (int remaining = GetCount(); remaining > 0; remaining = std::min(GetCount(), remaining - 1))
    {
        SendMessageToObject(m_Entries[remaining - 1].target->GetOwner(), message);

        // This list is gone if the receiver destroyed its owner.
        if (isOwnerRegistered && FindObjectInMemory(ownerID) == nullptr)
            return;
    }
}

void UserList::RemoveEntryAt(int index)
{
    if (index + 1 != GetCount())
    {
        const Entry moved = m_Entries.back();
        m_Entries[index] = moved;
        if (moved.IsNode())
            moved.Node().m_Index = index;
        else
            moved.List().m_Entries[moved.backIndex].backIndex = index;
    }
    m_Entries.pop_back();
}
