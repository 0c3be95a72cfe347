// Two-way links between an object and the objects that use it, such as a motion and its animators.
// Both ends know each other's position, so either removes a link in constant time; removal does not
// keep the order of the entries. A list or node is a member of its owner and drops its links when it
// is destroyed. Main thread only.
#pragma once

#include "Core/Containers/dynamic_array.h"

class MessageDefinition;
class Object;
class UserList;

// One end of a link.
class UserListBase
{
public:
    UserListBase(const UserListBase&) = delete;
    UserListBase& operator=(const UserListBase&) = delete;

    Object& GetOwner() const { return m_Owner; }

protected:
    static constexpr int kNoIndex = -1;

    explicit UserListBase(Object& owner) : m_Owner(owner) {}
    ~UserListBase() = default;

private:
    Object& m_Owner;
};

// The end of a user that is in one list at most.
class UserListNode final : public UserListBase
{
public:
    explicit UserListNode(Object& owner) : UserListBase(owner) {}
    ~UserListNode() { Clear(); }

    bool IsLinked() const { return m_List != nullptr; }
    void Clear();

private:
    friend class UserList;

    void ForgetList();

    UserList* m_List = nullptr;
    int m_Index = kNoIndex;
};

class UserList final : public UserListBase
{
public:
    explicit UserList(Object& owner) : UserListBase(owner) {}
    ~UserList() { Clear(); }

    int GetCount() const { return static_cast<int>(m_Entries.size()); }
    void Reserve(int count) { m_Entries.reserve(count); }

    // Takes the node out of the list it was in.
    void AddUser(UserListNode& node);

    // Gives each list an entry for the other. Every call makes a link of its own.
    void LinkWith(UserList& other);

    void Clear();

    // From the last entry to the first. Receivers may remove links and destroy either end.
    void SendMessageToUsers(const MessageDefinition& message);

private:
    friend class UserListNode;

    struct Entry
    {
        UserListBase* target;
        // Where the target list has its entry for this link; kNoIndex when the target is a node.
        int backIndex;

        bool IsNode() const { return backIndex == kNoIndex; }
        UserListNode& Node() const { return static_cast<UserListNode&>(*target); }
        UserList& List() const { return static_cast<UserList&>(*target); }
    };

    // Removes this end only.
    void RemoveEntryAt(int index);

    dynamic_array<Entry> m_Entries{MemoryLabel::DynamicArray};
};
