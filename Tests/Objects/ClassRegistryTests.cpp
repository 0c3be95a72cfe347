/*
 * Checks the class registry: ancestry, names, factories and listings of derived classes, and the
 * callbacks that run at the stages of a class's life. Two small classes, an abstract base and a
 * concrete class derived from it, are registered afresh through the fixture for the lookups. The
 * callback test stands apart from the fixture and records numbers in a shared vector, so the
 * expected calling order reads as a rising sequence.
 */
#include "Objects/ClassRegistry.h"
#include "Objects/NamedObject.h"
#include "Tests/Support/LogCapture.h"
#include "Tests/Support/ObjectTest.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Abstract, and given a higher ID than its subclass Apple, so a base does not always precede its
// subclasses by ID.
class Fruit : public NamedObject
{
    DECLARE_OBJECT_CLASS_WITH_ID(Fruit, NamedObject, ClassID{220}, true)

protected:
    using NamedObject::NamedObject;
};

class Apple final : public Fruit
{
    DECLARE_OBJECT_CLASS_WITH_ID(Apple, Fruit, ClassID{210}, false)

public:
    explicit Apple(MemoryLabel label) : Super(label) {}
};

class ClassRegistryTest : public ObjectTest
{
    // Fruit is left out on purpose to show that registering Apple brings it in.
    void RegisterTestClasses() override { RegisterObjectClass<Apple>(); }
};

std::vector<int> s_Calls;

// Each Number gives a distinct plain function, which can be passed as a callback without any
// captured state.
template <int Number>
void RecordCall()
{
    s_Calls.push_back(Number);
}
} // namespace

TEST_F(ClassRegistryTest, AClassBringsItsBasesWithIt)
{
    // The list starts with Apple itself, since a registered class counts as derived from itself.
    for (const ClassID base :
         {Apple::kClassID, Fruit::kClassID, ClassID::NamedObject, ClassID::EditorExtension, ClassID::Object})
        EXPECT_TRUE(ClassDerivesFrom(Apple::kClassID, base)) << ClassIDToString(base);

    EXPECT_FALSE(ClassDerivesFrom(Fruit::kClassID, Apple::kClassID));
    EXPECT_EQ(GetBaseClassID(Apple::kClassID), Fruit::kClassID);
    // The root is its own base, so a walk up the ancestry has to stop at Object and not wait for
    // Undefined.
    EXPECT_EQ(GetBaseClassID(ClassID::Object), ClassID::Object);
    EXPECT_EQ(StringToClassID("Fruit"), Fruit::kClassID);
    EXPECT_EQ(ClassIDToString(Apple::kClassID), "Apple");
    EXPECT_EQ(FindClassRecord(Apple::kClassID)->size, sizeof(Apple));

    // Bases are registered on demand by each of their subclasses: a second registration of an ID changes nothing.
    RegisterClass(Apple::kClassID, ClassID::Object, "Pear", 4, nullptr, true);
    EXPECT_EQ(ClassIDToString(Apple::kClassID), "Apple");
    EXPECT_EQ(StringToClassID("Pear"), ClassID::Undefined);
    EXPECT_EQ(GetBaseClassID(Apple::kClassID), Fruit::kClassID);
    // The second registration passed a null factory; had it replaced the first, this would return
    // null.
    EXPECT_NE(CreateObject<Apple>(), nullptr);
}

TEST_F(ClassRegistryTest, TheObjectModelsOwnClassesHaveTheirNamesBasesAndFactories)
{
    struct Row
    {
        ClassID classID;
        const char* name;
        ClassID base;
        bool isAbstract;
    };
    const Row rows[] = {
        {ClassID::Object, "Object", ClassID::Object, true},
        {ClassID::EditorExtension, "EditorExtension", ClassID::Object, false},
        {ClassID::GameObject, "GameObject", ClassID::EditorExtension, false},
        {ClassID::Component, "Component", ClassID::EditorExtension, false},
        {ClassID::NamedObject, "NamedObject", ClassID::EditorExtension, true},
        {ClassID::GameManager, "GameManager", ClassID::Object, true},
        {ClassID::LevelGameManager, "LevelGameManager", ClassID::GameManager, true},
        {ClassID::GlobalGameManager, "GlobalGameManager", ClassID::GameManager, true},
        {ClassID::TagManager, "TagManager", ClassID::GlobalGameManager, false},
        {ClassID::Behaviour, "Behaviour", ClassID::Component, true},
    };
    for (const Row& row : rows)
    {
        const ClassRegistration* record = FindClassRecord(row.classID);
        // An assertion and not an expectation, because the record is dereferenced below.
        ASSERT_NE(record, nullptr) << row.name;
        EXPECT_EQ(record->name, row.name);
        EXPECT_EQ(StringToClassID(row.name), row.classID);
        EXPECT_EQ(GetBaseClassID(row.classID), row.base) << row.name;
        EXPECT_EQ(record->isAbstract, row.isAbstract) << row.name;
        // A factory is missing exactly when the class is abstract.
        EXPECT_EQ(record->factory == nullptr, row.isAbstract) << row.name;
    }
}

TEST_F(ClassRegistryTest, AnUnknownClassHasNoNameAncestryOrInstances)
{
    // 219 and 221 lie on either side of Fruit's 220, so a lookup that settles for the nearest ID
    // would fail. 219 is also TracedBehaviour's ID, so that class must not be registered while
    // this test runs.
    for (const ClassID unknown : {ClassID::Undefined, ClassID{219}, ClassID{221}, ClassID{INT32_MAX}})
    {
        // Unlike a registered class, an unknown one does not even derive from itself.
        EXPECT_FALSE(ClassDerivesFrom(unknown, unknown));
        EXPECT_FALSE(ClassDerivesFrom(unknown, ClassID::Object));
        EXPECT_FALSE(ClassDerivesFrom(Apple::kClassID, unknown));
        EXPECT_THAT(ClassIDToString(unknown), IsEmpty());
        EXPECT_EQ(CreateObjectFromClassID(unknown), nullptr);
    }
    // Names are matched by case: "Apple" is registered, "apple" is not.
    EXPECT_EQ(StringToClassID("apple"), ClassID::Undefined);
}

TEST_F(ClassRegistryTest, AbstractClassesCannotBeCreatedAndCanBeLeftOutOfAListing)
{
    std::vector<ClassID> classes;
    FindAllDerivedClasses(Fruit::kClassID, &classes, false);
    // Appends to the vector without clearing it, so the result of the first call stays in front.
    FindAllDerivedClasses(Fruit::kClassID, &classes, true);

    // The first call gives Apple and Fruit, the starting class included; the second leaves out the
    // abstract Fruit and adds only Apple.
    EXPECT_THAT(classes, ElementsAre(Apple::kClassID, Fruit::kClassID, Apple::kClassID));
    EXPECT_EQ(CreateObject<Fruit>(), nullptr);
    EXPECT_EQ(CreateObject<Object>(), nullptr);
}

TEST(ClassCallbacksTest, RunInAscendingClassIDAndTheLaterOfTwoRegistrationsWins)
{
    const LogCapture log;
    s_Calls.clear();
    RegisterClassCallbacks(ClassID{9}, nullptr, {.initialize = RecordCall<0>});
    // Replaces the whole earlier entry for 9, so RecordCall<0> is never called, and logs the one
    // message expected below.
    RegisterClassCallbacks(ClassID{9}, RecordCall<1>, {RecordCall<3>, RecordCall<4>, RecordCall<6>});
    RegisterClassCallbacks(ClassID{7}, nullptr, {.initialize = RecordCall<2>, .cleanUp = RecordCall<5>});

    RunClassRegistrations();
    RunClassInitialisers();
    RunClassPostInitialisers();
    RunClassCleanups();
    // A second cleanup must call nothing, or 5 and 6 would appear twice.
    RunClassCleanups();

    // Registration runs 1 for class 9, as 7 has none. Initialising runs 2 for 7 and then 3 for 9,
    // post-initialising 4 for 9, and cleanup 5 for 7 and then 6 for 9. Cleanup thus ascends by ID
    // too and is not reversed.
    EXPECT_THAT(s_Calls, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_THAT(log.Messages(), ElementsAre("ClassID: 9 is already registered. ClassID's have to be unique"));
}
