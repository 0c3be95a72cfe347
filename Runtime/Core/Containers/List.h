// An intrusive doubly linked list. An object joins through a ListNode that it holds as a member, so joining and leaving
// take constant time and never allocate. A node is in at most one list, and leaves it when either is destroyed.
// One thread at a time.
#pragma once

#include <cstddef>
#include <iterator>

template <class T>
class List;

template <class T>
class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;
    ~ListNode() { RemoveFromList(); }

    T* GetOwner() const { return m_Owner; }
    bool IsInList() const { return m_Next != this; }

    void RemoveFromList()
    {
        Link(*m_Previous, *m_Next);
        Link(*this, *this);
    }

private:
    friend class List<T>;

    static void Link(ListNode& first, ListNode& second)
    {
        first.m_Next = &second;
        second.m_Previous = &first;
    }

    ListNode* m_Previous = this;
    ListNode* m_Next = this;
    T* m_Owner;
};

template <class T>
class List
{
public:
    using Node = ListNode<T>;

    // Yields the nodes' owners. Use a SafeListIterator when the loop's body may change the list.
    class iterator
    {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;

        iterator() = default;
        explicit iterator(const Node* node) : m_Node(node) {}

        T& operator*() const { return *m_Node->m_Owner; }
        T* operator->() const { return m_Node->m_Owner; }
        iterator& operator++() { return *this = iterator(m_Node->m_Next); }
        iterator& operator--() { return *this = iterator(m_Node->m_Previous); }
        iterator operator++(int) { return iterator((++*this).m_Node->m_Previous); }
        iterator operator--(int) { return iterator((--*this).m_Node->m_Next); }
        bool operator==(const iterator&) const = default;

    private:
        const Node* m_Node = nullptr;
    };

    List() = default;
    ~List() { clear(); }

    iterator begin() const { return iterator(m_Head.m_Next); }
    iterator end() const { return iterator(&m_Head); }
    T& front() const { return *m_Head.m_Next->m_Owner; }
    T& back() const { return *m_Head.m_Previous->m_Owner; }
    bool empty() const { return !m_Head.IsInList(); }
    // Counts the nodes one by one.
    std::size_t size() const { return std::distance(begin(), end()); }

    // Both take the node out of any list it is in.
    void push_back(Node& node)
    {
        node.RemoveFromList();
        InsertAfter(*m_Head.m_Previous, node, node);
    }

    void push_front(Node& node)
    {
        node.RemoveFromList();
        InsertAfter(m_Head, node, node);
    }

    // Unlinks the first node and answers it; null when the list is empty.
    Node* pop_front()
    {
        if (empty())
            return nullptr;
        Node* node = m_Head.m_Next;
        node->RemoveFromList();
        return node;
    }

    // Moves all nodes of `other` to the end of this list, in order.
    void append(List& other)
    {
        if (other.empty())
            return;
        Node& first = *other.m_Head.m_Next;
        Node& last = *other.m_Head.m_Previous;
        other.m_Head.RemoveFromList();
        InsertAfter(*m_Head.m_Previous, first, last);
    }

    void clear()
    {
        while (!empty())
            pop_front();
    }

private:
    static void InsertAfter(Node& position, Node& first, Node& last)
    {
        Node::Link(last, *position.m_Next);
        Node::Link(position, first);
    }

    Node m_Head;
};

// Walks a list whose members may join, leave or be destroyed on the way. A node that leaves before its turn is not
// visited, nor is one that joins during the walk. Nodes that are still waiting for their turn are held by the iterator
// and are not in the list; they go back when it is destroyed.
template <class T>
class SafeListIterator
{
public:
    explicit SafeListIterator(List<T>& list) : m_List(list) { m_Waiting.append(list); }
    ~SafeListIterator() { m_List.append(m_Waiting); }

    // The next owner, or null at the end.
    T* Next()
    {
        ListNode<T>* node = m_Waiting.pop_front();
        if (!node)
            return nullptr;
        m_List.push_back(*node);
        return node->GetOwner();
    }

    // The owner that Next will answer after `skipped` more calls, or null; for a look ahead that changes nothing.
    T* Peek(std::size_t skipped = 0) const
    {
        auto node = m_Waiting.begin();
        for (; skipped > 0 && node != m_Waiting.end(); --skipped)
            ++node;
        return node != m_Waiting.end() ? &*node : nullptr;
    }

private:
    List<T>& m_List;
    List<T> m_Waiting;
};
