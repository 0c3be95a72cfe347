// Walks a game object's components while calling code that may change them. Every component is met once, in order:
// removed ones are not met, appended ones are, and the walk ends when the game object is destroyed.
// A cursor lives on the stack of the main thread.
#pragma once

#include "Objects/GameObject.h"

class ComponentCursor
{
public:
    explicit ComponentCursor(GameObject& gameObject) : m_GameObject(&gameObject), m_Outer(gameObject.m_InnermostCursor)
    {
        gameObject.m_InnermostCursor = this;
    }
    ~ComponentCursor()
    {
        if (m_GameObject)
            m_GameObject->m_InnermostCursor = m_Outer;
    }
    ComponentCursor(const ComponentCursor&) = delete;
    ComponentCursor& operator=(const ComponentCursor&) = delete;

    // The next component whose listed class passes the filter; null at the end.
    template <class ClassFilter>
    Component* Next(ClassFilter accepts)
    {
        while (m_GameObject && m_NextIndex < m_GameObject->m_Component.size())
        {
            const GameObject::ComponentEntry& entry = m_GameObject->m_Component[m_NextIndex++];
            if (Component* component = accepts(entry.classID) ? entry.component.Get() : nullptr)
                return component;
        }
        return nullptr;
    }

    Component* Next()
    {
        return Next([](ClassID) { return true; });
    }

private:
    friend class GameObject;

    GameObject* m_GameObject;
    ComponentCursor* m_Outer; // The walk of the same game object that this one is nested in.
    std::size_t m_NextIndex = 0;
};
