// A component that can be switched on and off. Once loaded, it is registered with its managers
// exactly while it is enabled and its game object is active in the hierarchy. Main thread only.
#pragma once

#include "Objects/Component.h"

#include <cstdint>

class Behaviour : public Component
{
    DECLARE_ABSTRACT_OBJECT_CLASS(Behaviour, Component)

public:
    using Component::Component;

    static void InitializeClass();
    static void CleanupClass();

    void OnLoaded(LoadMode mode) override;
    void Deactivate(DeactivateMode mode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}

    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_Enabled != 0; }
    bool IsRegistered() const { return m_Registered; }

    // Registers or unregisters the behaviour to suit its own flag and the given activity.
    void UpdateEnabledState(bool active);

protected:
    // Called in strict alternation, beginning with AddToManager.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

private:
    bool IsGameObjectActive() const;

    std::uint8_t m_Enabled = 1;
    bool m_Registered = false;
};
