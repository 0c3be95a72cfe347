/*
 * Checks in which order LoadedObjectLists wakes its objects, and how it treats objects that are
 * cloned, destroyed early or created for the loading thread. Small test classes report their
 * waking through one shared callback, which the fixture points at its own records of objects and
 * modes. Most tests add objects in a chosen order, wake the lists and compare those records.
 */
#include "Objects/LoadedObjectLists.h"

#include "Objects/Cloning/Cloning.h"
#include "Objects/Component.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/LevelGameManager.h"
#include "Objects/NamedObject.h"
#include "Tests/Support/MockScriptingHooks.h"
#include "Tests/Support/ObjectTest.h"

#include <functional>

using testing::Each;
using testing::ElementsAre;
using testing::Ref;
using testing::Return;

namespace
{
// Shared by all Sleeper classes and must be set before one of them wakes, since calling an empty
// std::function throws.
std::function<void(Object&, LoadMode)> s_OnWake;

// The instances differ in nothing but base and class ID, so a difference in waking order between
// two kinds comes from those.
template <class Base, ClassID id>
class Sleeper final : public Base
{
    DECLARE_OBJECT_CLASS_WITH_ID(Sleeper, Base, id, false)
    using Base::BeginTypeTree;
    using Base::EndTypeTree;

public:
    using Base::Transfer;

    explicit Sleeper(MemoryLabel label) : Base(label) {}

    void OnLoaded(LoadMode mode) override { s_OnWake(*this, mode); }
};

using Manager = Sleeper<LevelGameManager, ClassID{210}>;
using Asset = Sleeper<NamedObject, ClassID{211}>;
using Body = Sleeper<Component, ClassID::Rigidbody>;
using Part = Sleeper<Component, ClassID{212}>;
using LatePart = Sleeper<Component, ClassID{156}>;
using Script = Sleeper<Component, ClassID::MonoBehaviour>;

class LoadedObjectListsTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override
    {
        RegisterObjectClass<Manager>();
        RegisterObjectClass<Asset>();
        RegisterObjectClass<Body>();
        RegisterObjectClass<Part>();
        RegisterObjectClass<LatePart>();
        RegisterObjectClass<Script>();
        s_OnWake = [this](Object& object, LoadMode mode) {
            m_Woken.push_back(&object);
            m_Modes.push_back(mode);
        };
    }

    // Each one has a lower instance ID than the one before.
    template <class T>
    Object* Add()
    {
        Object* object = CreateObject<T>();
        m_Lists.Add(*object);
        return object;
    }

    LoadedObjectLists m_Lists{MemoryLabel::Serialization};
    std::vector<Object*> m_Woken;
    std::vector<LoadMode> m_Modes;
};

// The script is added first and still wakes last, because kind comes before order of adding. Among
// the two Part objects, AwakeInScriptOrder keeps the order of adding, while AwakeByInstanceID goes
// by ascending ID, so newerPart, with the lower ID, overtakes olderPart.
TEST_F(LoadedObjectListsTest, ObjectsWakeByKindAndThenByIDOrInsertion)
{
    Object* script = Add<Script>();
    Object* olderPart = Add<Part>();
    Object* asset = Add<Asset>();
    Object* late = Add<LatePart>();
    Object* manager = Add<Manager>();
    Object* newerPart = Add<Part>();
    Object* body = Add<Body>();
    // A game object is no component, yet wakes with them.
    Object* gameObject = Add<GameObject>();
    EXPECT_THAT(m_Lists.GetInstanceIDs(LoadedObjectLists::List::GameObjectsAndComponents),
                ElementsAre(olderPart->GetInstanceID(), newerPart->GetInstanceID(), gameObject->GetInstanceID()));

    m_Lists.AwakeInScriptOrder(LoadMode::FromFile);
    // The game object is missing here because it isn't a Sleeper and so never reaches the
    // callback.
    EXPECT_THAT(m_Woken, ElementsAre(manager, asset, body, olderPart, newerPart, late, script));
    EXPECT_THAT(m_Modes, Each(LoadMode::FromFile));

    m_Woken.clear();
    m_Modes.clear();
    m_Lists.ClearList(LoadedObjectLists::List::Managers);
    // Waking doesn't empty the lists: what is left after clearing the managers wakes a second
    // time.
    m_Lists.AwakeByInstanceID(LoadMode::Activated);
    EXPECT_THAT(m_Woken, ElementsAre(asset, body, newerPart, olderPart, late, script));
    EXPECT_THAT(m_Modes, Each(LoadMode::Activated));

    m_Woken.clear();
    m_Lists.Clear();
    m_Lists.AwakeByInstanceID(LoadMode::Default);
    EXPECT_THAT(m_Woken, testing::IsEmpty());
}

TEST_F(LoadedObjectListsTest, ScriptsWakeByExecutionOrderAndThenByDescendingID)
{
    Object* older = Add<Script>();
    Object* early = Add<Script>();
    Object* newer = Add<Script>();
    MockScriptingHooks scripting;
    SetScriptingHooks(&scripting);
    EXPECT_CALL(scripting, GetScriptExecutionOrder).WillRepeatedly(Return(0));
    // Later expectations are matched first, so this one must follow the general one. With orders
    // 0, -100 and 0, early wakes first, and the tie goes to older, whose ID is higher.
    EXPECT_CALL(scripting, GetScriptExecutionOrder(Ref(*early))).WillRepeatedly(Return(-100));

    m_Lists.AwakeInScriptOrder(LoadMode::Default);

    EXPECT_THAT(m_Woken, ElementsAre(early, older, newer));
}

TEST_F(LoadedObjectListsTest, AClonedScriptBehaviourHasItsScriptBeforeItIsSorted)
{
    Object& source = *CreateObject<Script>();
    MockScriptingHooks scripting;
    SetScriptingHooks(&scripting);
    const testing::InSequence inOrder;
    // The second argument must be an object other than the source; within the sequence, asking for
    // an execution order before this copy fails the test.
    EXPECT_CALL(scripting, CopyScriptReference(Ref(source), testing::Not(Ref(source))));
    EXPECT_CALL(scripting, GetScriptExecutionOrder);

    Instantiate(source);
}

TEST_F(LoadedObjectListsTest, AnObjectDestroyedBeforeItsTurnIsSkipped)
{
    Object* asset = Add<Asset>();
    Object* doomed = Add<Script>();
    // The asset wakes ahead of scripts, so doomed is gone when its turn comes; had it woken, it
    // would appear in m_Woken as well.
    s_OnWake = [&](Object& object, LoadMode) {
        m_Woken.push_back(&object);
        DestroySingleObject(doomed);
    };

    m_Lists.AwakeInScriptOrder(LoadMode::Default);

    EXPECT_THAT(m_Woken, ElementsAre(asset));
}

TEST_F(LoadedObjectListsTest, ObjectsOfTheLoadingThreadAreFoundOnceRegistered)
{
    constexpr InstanceID kID = 20;
    Object* asset =
        CreateObjectFromClassID(Asset::kClassID, kID, MemoryLabel::BaseObject, ObjectCreationMode::FromLoadingThread);
    // Adding to the lists doesn't yet make the object findable by ID; RegisterLoadedObjectLists
    // does.
    m_Lists.Add(*asset);
    EXPECT_EQ(FindObjectInMemory(kID), nullptr);

    m_Lists.RegisterLoadedObjectLists();

    EXPECT_EQ(FindObjectInMemory(kID), asset);
}
} // namespace
