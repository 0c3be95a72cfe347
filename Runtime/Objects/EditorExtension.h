// The base of game objects, components and named assets. It adds no stored fields.
#pragma once

#include "Objects/Object.h"

class EditorExtension : public Object
{
    DECLARE_OBJECT_CLASS(EditorExtension, Object)

public:
    explicit EditorExtension(MemoryLabel label) : Super(label) {}

    // A game object that has such data is never active. No class of the player has any.
    virtual const void* GetEditorOnlyData() const { return nullptr; }
};
