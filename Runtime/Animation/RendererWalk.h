// The renderers that make a game object visible for the animation components' culling: its own and those of every
// object below it, depth first with the children in their order. Main thread.
#pragma once

#include "Graphics/Renderers/Renderer.h"
#include "Objects/GameObject.h"
#include "Objects/Transform.h"

#include <cstddef>
#include <vector>

template <class Visit>
void ForEachRendererBelow(GameObject* gameObject, const Visit& visit)
{
    std::vector<Transform*> pending;
    if (Transform* root = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr)
        pending.push_back(root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (GameObject* owner = transform->GetGameObject())
        {
            if (auto* renderer = owner->QueryComponent<Renderer>())
                visit(*renderer);
        }
        for (std::size_t i = transform->GetChildCount(); i-- > 0;)
            if (Transform* child = transform->GetChild(i))
                pending.push_back(child);
    }
}
