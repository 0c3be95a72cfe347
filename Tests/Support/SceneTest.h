// The fixture of tests about game objects. Its components stand in for those of higher layers, under their names and
// class IDs. Each writes what happens to it in a journal ("Deactivate Child") and then runs the test's reaction.
#pragma once

#include "Objects/Behaviour.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Messages/EngineMessages.h"
#include "Objects/Messages/MessageHandler.h"
#include "Objects/Transform.h"
#include "Tests/Support/GameManagersTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>

namespace StandIn
{
// The journal is shared by all probes, so a test can check the order of events across several
// objects. Reactions, masks and last seen values belong to the single probe.
class Probe : public Behaviour
{
    DECLARE_OBJECT_CLASS_WITH_ID(Probe, Behaviour, ClassID{210}, true)

public:
    explicit Probe(MemoryLabel label) : Super(label) {}

    // Static, so entries last beyond a test until TakeJournal empties it.
    static inline std::vector<std::string> s_Journal;

    static void InitializeClass()
    {
        // The argument is stored before Record, so the reaction can already look at it.
        const MessageReceiver receive = [](Object& probe, MessageID message, const MessageArgument& argument) {
            static_cast<Probe&>(probe).lastArgument = argument;
            static_cast<Probe&>(probe).Record(GetMessageHandler().MessageIDToName(message));
        };
        for (const auto* message : {&Messages::kOnLayersChanged, &Messages::kOnDidAddComponent})
            GetMessageHandler().RegisterReceiver(kClassID, *message, receive);
    }

    void Deactivate(DeactivateMode mode) override
    {
        // The base goes first and the mode is stored next, so a reaction to "Deactivate" finds
        // both done.
        Super::Deactivate(mode);
        lastDeactivateMode = mode;
        Record("Deactivate");
    }
    void OnLoaded(LoadMode mode) override
    {
        // Before the base, which may destroy it.
        loadModes.push_back(mode);
        // No member may be used after this call.
        Super::OnLoaded(mode);
    }
    void WillDestroy() override { Record("WillDestroy"); }
    std::uint32_t GetWantedMessageMask() const override { return wantedMask; }
    void SetGameObjectMessageMask(std::uint32_t mask) override { receivedMask = mask; }

    // The reaction runs at the next such event only.
    void Once(const std::string& event, std::function<void()> reaction) { m_Reactions[event] = std::move(reaction); }

    // The test sets wantedMask as the answer to GetWantedMessageMask; receivedMask keeps the
    // latest mask handed to the probe.
    std::uint32_t wantedMask = 0;
    std::uint32_t receivedMask = 0;
    DeactivateMode lastDeactivateMode = DeactivateMode::Normal;
    std::vector<LoadMode> loadModes;
    MessageArgument lastArgument;

private:
    // Being added to the manager is journalled as "Enable". Removal leaves no entry of its own.
    void AddToManager() override { Record("Enable"); }
    void RemoveFromManager() override {}

    // Writes the entry before the reaction runs, so whatever the reaction sets off comes later in
    // the journal.
    void Record(const std::string& event)
    {
        s_Journal.push_back(event + " " + GetName());
        // extract takes the reaction out of the map before it runs. After Once("Enable", f) the
        // first "Enable" calls f and the second is only journalled, unless f has called Once
        // again. The local node owns the function, which therefore outlives the map entry and even
        // the probe while it runs.
        if (const auto reaction = m_Reactions.extract(event))
            reaction.mapped()();
    }

    // Keyed by the event alone, without the object's name; a second Once for the same event
    // replaces the first.
    std::map<std::string, std::function<void()>> m_Reactions;
};

// The classes made here add only an identity, and everything they do is inherited. The macro ends
// without a semicolon, which each use supplies.
#define DECLARE_STAND_IN(Class, Base, classID, isAbstract)                                                             \
    class Class : public Base                                                                                          \
    {                                                                                                                  \
        DECLARE_OBJECT_CLASS_WITH_ID(Class, Base, classID, isAbstract)                                                 \
    public:                                                                                                            \
        explicit Class(MemoryLabel label) : Super(label) {}                                                            \
    }

DECLARE_STAND_IN(Camera, Probe, ClassID::Camera, false);
DECLARE_STAND_IN(FlareLayer, Probe, ClassID::FlareLayer, false);
DECLARE_STAND_IN(Renderer, Probe, ClassID::Renderer, true);
DECLARE_STAND_IN(MeshRenderer, Renderer, ClassID::MeshRenderer, false);
DECLARE_STAND_IN(AudioBehaviour, Probe, ClassID::AudioBehaviour, true);
DECLARE_STAND_IN(AudioListener, AudioBehaviour, ClassID::AudioListener, false);
DECLARE_STAND_IN(AudioSource, AudioBehaviour, ClassID::AudioSource, false);
DECLARE_STAND_IN(AudioEchoFilter, Probe, ClassID{211}, false);
DECLARE_STAND_IN(MonoBehaviour, Probe, ClassID::MonoBehaviour, false);
// Not a Probe, unlike the others: it writes no journal and must not be given to AddProbe or
// ProbeOf.
DECLARE_STAND_IN(AssetBundle, EditorExtension, ClassID::AssetBundle, false);

#undef DECLARE_STAND_IN
} // namespace StandIn

// A test builds its objects with Make and AddProbe, acts on them, and compares TakeJournal with
// the events it expects. Because both helpers empty the journal, it then holds only what happened
// since the last of them.
class SceneTest : public GameManagersTest
{
protected:
    using Probe = StandIn::Probe;

    void RegisterTestClasses() override
    {
        // Probe is registered apart from the rest because it alone passes an initialize function,
        // which connects the message receivers.
        RegisterObjectClass<Probe>({.initialize = Probe::InitializeClass});
        RegisterAll<StandIn::Camera, StandIn::FlareLayer, StandIn::MeshRenderer, StandIn::AudioListener,
                    StandIn::AudioSource, StandIn::AudioEchoFilter, StandIn::MonoBehaviour, StandIn::AssetBundle>();
    }

    // An active game object with a transform and one probe. Like AddProbe, it empties the journal.
    static GameObject& Make(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        // The parent is set before the probe exists, so the probe has no part in this move.
        if (parent)
            Move(gameObject, parent);
        AddProbe(gameObject);
        return gameObject;
    }

    static Probe& AddProbe(GameObject& gameObject, ClassID classID = ClassID::AudioSource)
    {
        Component* probe = AddComponent(gameObject, classID);
        // Drops the entries of all probes, not just the new one's, so a test must take the journal
        // before it adds another probe.
        TakeJournal();
        // The cast is unchecked: classID must name a class derived from Probe.
        return static_cast<Probe&>(*probe);
    }

    // The game object must have a probe, as the result is dereferenced unchecked.
    static Probe& ProbeOf(const GameObject& gameObject) { return *gameObject.QueryComponent<Probe>(); }

    static bool Move(GameObject& child, GameObject* parent)
    {
        // A null parent is passed on as a null transform, which leaves the child without a parent.
        return child.GetTransform()->SetParent(parent ? parent->GetTransform() : nullptr);
    }

    // Moves the entries out and leaves the journal empty, so each call returns only the events
    // since the one before.
    static std::vector<std::string> TakeJournal() { return std::exchange(Probe::s_Journal, {}); }
    // No list is passed, since only the count is wanted.
    static int CountObjects(ClassID classID) { return FindObjectsOfClass(classID, nullptr); }

    // The names come in the order of the component indices, so a test can check order as well as
    // presence.
    static std::vector<std::string> ComponentClassesOf(const GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (std::size_t index = 0; index < gameObject.GetComponentCount(); ++index)
            names.push_back(gameObject.GetComponentPtrAtIndex(index)->GetClassName());
        return names;
    }

    // As a member of the fixture it listens from before SetUp until after TearDown. A capture made
    // inside a test takes the messages away from it for as long as that one exists.
    LogCapture m_Log;

private:
    // The fold over the comma operator registers the classes from left to right.
    template <class... Classes>
    static void RegisterAll()
    {
        (RegisterObjectClass<Classes>(), ...);
    }
};
