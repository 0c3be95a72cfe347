// The fixture of the tests that build hierarchies, and a component that lets a test act from inside the engine's calls.
#pragma once

#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

// Forwards engine calls to static hooks that a test sets. An unset hook is skipped, so a probe
// without hooks acts as a plain component.
class HierarchyProbe final : public Component
{
    DECLARE_OBJECT_CLASS_WITH_ID(HierarchyProbe, Component, ClassID{215}, false)

public:
    using Component::Component;

    // Shared by all probes, so that they outlive a probe that they destroy, and reach clones as well.
    static inline std::function<void(HierarchyProbe&, int argument)> s_OnMessage;
    static inline std::function<void(HierarchyProbe&, LoadMode)> s_OnLoaded;
    static inline std::function<void(HierarchyProbe&)> s_OnDeactivate;

    static void InitializeClass()
    {
        for (const MessageDefinition* message : {&Messages::kOnTransformChanged, &Messages::kSetLightmapIndex})
            GetMessageHandler().RegisterReceiver(kClassID, *message, Receive);
    }

    void OnLoaded(LoadMode mode) override
    {
        // The base class finishes first, so the hook sees a component that has already been
        // through its own loading step.
        Super::OnLoaded(mode);
        if (s_OnLoaded)
            s_OnLoaded(*this, mode);
    }

    void Deactivate(DeactivateMode mode) override
    {
        // The hook comes last and nothing touches the probe after it, so it may destroy objects,
        // this probe included.
        Super::Deactivate(mode);
        if (s_OnDeactivate)
            s_OnDeactivate(*this);
    }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(numbers, "numbers");
        transfer.Transfer(targets, "targets");
    }

    std::vector<std::int32_t> numbers;
    std::vector<PPtr<Object>> targets;
    // Left out of Transfer, so a test can tell stored state, which a transfer carries over, from
    // state that it does not.
    int notStored = 0;

private:
    static void Receive(Object& receiver, MessageID, const MessageArgument& argument)
    {
        // The cast relies on the registration under kClassID, which makes every receiver a probe.
        // Both messages arrive here, and the hook gets the argument without the message's ID.
        if (s_OnMessage)
            s_OnMessage(static_cast<HierarchyProbe&>(receiver), argument.AsInt());
    }
};

MATCHER_P(IsNear, expected, "")
{
    // The tolerance is absolute: a difference of length 0.0005 passes and one of 0.002 fails,
    // however large the values are.
    return Magnitude(arg - expected) < 1e-3f;
}

class TransformTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterObjectClass<HierarchyProbe>({.initialize = HierarchyProbe::InitializeClass});
    }

    void TearDown() override
    {
        // The hooks are static and may hold references to locals of the finished test body.
        // Clearing them before the base teardown keeps a probe that is deactivated there from
        // calling them, and keeps them out of the next test.
        HierarchyProbe::s_OnMessage = nullptr;
        HierarchyProbe::s_OnLoaded = nullptr;
        HierarchyProbe::s_OnDeactivate = nullptr;
        ObjectTest::TearDown();
    }

    // An active game object with a transform and a probe.
    static Transform& Make(const char* name, Transform* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        // The parent is set before the probe exists, so this first SetParent does not reach the
        // new object's own probe.
        gameObject.GetTransform()->SetParent(parent, ReparentMode::KeepLocalValues);
        AddComponent(gameObject, HierarchyProbe::kClassID);
        return *gameObject.GetTransform();
    }

    static HierarchyProbe& ProbeOf(const Transform& transform)
    {
        // The result is dereferenced unchecked: the transform must belong to a game object with a
        // probe, as those from Make do.
        return *transform.GetGameObject()->QueryComponent<HierarchyProbe>();
    }

    static std::vector<Transform*> ChildrenOf(const Transform& parent)
    {
        // A copy in slot order, which stays as it was when the hierarchy changes later.
        std::vector<Transform*> children;
        for (std::size_t slot = 0; slot < parent.GetChildCount(); ++slot)
            children.push_back(parent.GetChild(slot));
        return children;
    }
};
