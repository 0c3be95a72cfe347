/*
 * Takes a dying manager out of the context, so that no slot keeps a dangling pointer.
 */
#include "Objects/Managers/GameManager.h"

#include "Objects/Managers/ManagerContext.h"

GameManager::GameManager(MemoryLabel label) : Object(label) {}

GameManager::~GameManager()
{
    for (std::size_t index = 0; index < kManagerCount; ++index)
    {
        const auto slot = static_cast<ManagerSlot>(index);
        // A slot that already holds another manager is left alone.
        if (GetManagerPtrFromContext(slot) == this)
            SetManagerInContext(slot, nullptr);
    }
}
