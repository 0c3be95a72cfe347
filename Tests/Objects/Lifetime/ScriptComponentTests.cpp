/*
 * Checks how components are added to, found on and removed from a game object when scripts and
 * their requirements are involved. Tests describe classes as records in a fake scripting runtime,
 * whose hooks answer from those records, so a change made through the reference Define returned
 * shows in the next answer. A script component's scripting object is its class record, which in
 * turn leads to the script. Results are compared as component order, returned error or log.
 */
#include "Objects/GameObjectQueries.h"
#include "Objects/Lifetime/ComponentRemoval.h"
#include "Objects/Lifetime/ScriptCreation.h"
#include "Objects/ScriptComponents.h"
#include "Tests/Support/MockScriptingHooks.h"
#include "Tests/Support/SceneTest.h"

#include <list>

using testing::ElementsAre;

namespace
{
// One record plays a managed class, its type object, an instance of it and its script asset's data.
struct ManagedClass
{
    std::string name;
    ClassID engineClass = ClassID::Undefined;
    // IsSubclassOf follows this link one step and doesn't count a class as its own subclass, so a
    // grandparent isn't recognised as a base.
    ManagedClass* base = nullptr;
    std::vector<ManagedClass*> required = {};
    Object* script = nullptr;
    ScriptClassStatus status = ScriptClassStatus::Usable;
    bool isEditorScript = false;

    // The handles are the record's own address under another pointer type, so they may be compared
    // and passed back through Of but not used as real scripting objects.
    ScriptingClass* AsClass() { return reinterpret_cast<ScriptingClass*>(this); }
    ScriptingObject* AsObject() { return reinterpret_cast<ScriptingObject*>(this); }
    static ManagedClass& Of(auto& handle) { return reinterpret_cast<ManagedClass&>(handle); }
};

class ScriptRuntime : public MockScriptingHooks
{
public:
    // The reference stays valid while further classes are defined, because list nodes don't move;
    // base, required and the handles rely on that.
    ManagedClass& Define(const ManagedClass& description) { return m_Classes.emplace_back(description); }
    ManagedClass& DefineScript(const ManagedClass& description)
    {
        ManagedClass& defined = Define(description);
        CreateScriptForClass(*defined.AsClass());
        return defined;
    }

    ScriptingObject* ObjectToScriptingWrapper(Object& object) override
    {
        // The wrapper is the object's own address and not a class record, so cast it back to the
        // object and don't hand it to ManagedClass::Of.
        return reinterpret_cast<ScriptingObject*>(&object);
    }
    ScriptingClass* ScriptingClassFromType(ScriptingObject& type) override { return ManagedClass::Of(type).AsClass(); }
    ScriptingClass* GetClassOfManagedObject(ScriptingObject& object) override
    {
        return ManagedClass::Of(object).AsClass();
    }
    ScriptingClass* GetClassOfEngineClass(ClassID classID) override
    {
        ManagedClass* found = Find(classID, &ManagedClass::engineClass);
        return found ? found->AsClass() : nullptr;
    }
    std::string GetScriptingClassName(ScriptingClass& type) override { return ManagedClass::Of(type).name; }
    std::string GetScriptingClassNamespace(ScriptingClass& type) override
    {
        return IsEngineComponentClass(type) ? "veltoengine" : "";
    }
    bool IsSubclassOf(ScriptingClass& derived, ScriptingClass& base) override
    {
        return ManagedClass::Of(derived).base == &ManagedClass::Of(base);
    }
    bool IsEngineComponentClass(ScriptingClass& type) override
    {
        return ManagedClass::Of(type).engineClass != ClassID::Undefined;
    }
    std::vector<ScriptingClass*> GetRequiredComponentTypes(ScriptingClass& type) override
    {
        // The leading null puts an empty entry into each answer, even for a class that requires
        // nothing, so the callers must cope with one.
        std::vector<ScriptingClass*> types{nullptr};
        for (ManagedClass* required : ManagedClass::Of(type).required)
            types.push_back(required->AsClass());
        return types;
    }

    Object* FindScriptByClassName(std::string_view name) override
    {
        const ManagedClass* found = Find(name, &ManagedClass::name);
        return found ? found->script : nullptr;
    }
    Object* FindScriptForClass(ScriptingClass& type) override { return ManagedClass::Of(type).script; }
    Object* CreateScriptForClass(ScriptingClass& type) override
    {
        Object* script = CreateObject<GameObject>(); // Any object with a name will do.
        script->SetName(GetScriptingClassName(type));
        // Recording the script here is what lets ClassOf find the class again; a second call for
        // the same class replaces the script and leaves the old one without a class.
        return ManagedClass::Of(type).script = script;
    }
    ScriptingClass* GetScriptClass(const Object& script) override { return ClassOf(script).AsClass(); }
    ScriptClassStatus GetScriptClassStatus(const Object& script) override { return ClassOf(script).status; }
    bool IsEditorScript(const Object& script) override { return ClassOf(script).isEditorScript; }
    std::string GetScriptFullClassName(const Object& script) override { return ClassOf(script).name; }

    Object* GetBehaviourScript(const Object& behaviour) override
    {
        return behaviour.GetScriptingObject() ? ManagedClass::Of(*behaviour.GetScriptingObject()).script : nullptr;
    }
    void SetBehaviourScript(Object& behaviour, Object* script) override
    {
        behaviour.SetScriptingObject(ClassOf(*script).AsObject());
    }
    bool IsBehaviourDestroying(const Object& behaviour) override { return &behaviour == destroying; }

    const Object* destroying = nullptr;

private:
    ManagedClass* Find(const auto& value, auto field)
    {
        // Gives the first match in order of definition, or null; field is a member pointer used as
        // the projection, so one search serves names, class IDs and scripts.
        const auto found = std::ranges::find(m_Classes, value, field);
        return found != m_Classes.end() ? &*found : nullptr;
    }
    // Precondition: the script was made by CreateScriptForClass and is still its class's current
    // one, since the search result is dereferenced without a null check.
    ManagedClass& ClassOf(const Object& script) { return *Find(&script, &ManagedClass::script); }

    std::list<ManagedClass> m_Classes;
};

class ScriptComponentTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_Host = &CreateGameObjectWithTransform("Host");
    }

    std::vector<std::string> DescribeComponents() const
    {
        std::vector<std::string> descriptions;
        for (std::size_t index = 1; index < m_Host->GetComponentCount(); ++index)
            descriptions.push_back(DescribeObject(m_Host->GetComponentPtrAtIndex(index)));
        return descriptions;
    }

    ScriptRuntime m_Runtime;
    // Must stay below m_Runtime: members are initialised in order of declaration, and this one
    // calls Define on it.
    ManagedClass& m_AudioSource = m_Runtime.Define({"AudioSource", ClassID::AudioSource});
    GameObject* m_Host = nullptr;
};
} // namespace

// Egg requires Hen, which is already being added, so the circle ends there. Egg brings AudioSource
// and goes on before Hen, whose own need for an AudioSource then adds no second one. Unknown has
// neither an engine class nor a script and is passed over without an error.
TEST_F(ScriptComponentTest, AScriptBringsWhatItRequiresEvenInACycle)
{
    ManagedClass& unknown = m_Runtime.Define({"Unknown"});
    ManagedClass& renderer = m_Runtime.Define({"Renderer", ClassID::Renderer});
    ManagedClass& hen = m_Runtime.DefineScript({"Hen"});
    ManagedClass& egg = m_Runtime.DefineScript({.name = "Egg", .required = {&hen, &m_AudioSource}});
    hen.required = {&unknown, &renderer, &egg, &m_AudioSource};

    // The add succeeds although the Renderer requirement can't be met; that failure is logged and
    // the other requirements are still handled.
    ASSERT_NE(AddComponentByName(*m_Host, "Hen"), nullptr);

    EXPECT_THAT(DescribeComponents(), ElementsAre("Host (VeltoEngine.AudioSource)", "Host (Egg)", "Host (Hen)"));
    EXPECT_THAT(
        m_Log.Errors(),
        ElementsAre(
            "Adding component failed. Add required component of type 'MeshRenderer' to the game object 'Host' first."));
}

// The cases also fix which reason wins when two apply: a file name mismatch is reported ahead of
// the editor flag, and the editor flag ahead of an interface.
TEST_F(ScriptComponentTest, AnUnusableScriptIsRefusedByItsStatus)
{
    using enum ScriptClassStatus;
    const std::tuple<ScriptClassStatus, bool, const char*> cases[] = {
        {FileNameMismatch, true, "behaviour Bad. The scripts file name does not match"},
        {Interface, true, "behaviour Bad because it is an editor script."},
        {Interface, false, "behaviour Bad. The script can't be an interface!"},
        {Abstract, false, "behaviour Bad. The script class can't be abstract!"},
        {NoClassInformation, false, "Script Bad has not finished compilation yet."},
        {Generic, false, "behaviour Bad. Generic MonoBehaviours are not supported!"},
        {NotABehaviour, false, "behaviour Bad. The script needs to derive from MonoBehaviour!"},
    };
    ManagedClass& bad = m_Runtime.DefineScript({"Bad"});
    for (const auto& [status, isEditorScript, reason] : cases)
    {
        bad.status = status;
        bad.isEditorScript = isEditorScript;
        std::string error;
        EXPECT_EQ(AddComponentByName(*m_Host, "Bad", &error), nullptr);
        EXPECT_THAT(error, testing::HasSubstr(reason));
    }
}

// Adding Singer brings the first AudioSource, and the probe counts as a second. The first may
// therefore go, while the second is then the last one and is refused.
TEST_F(ScriptComponentTest, AScriptKeepsTheLastComponentOfATypeItRequires)
{
    m_Runtime.DefineScript({.name = "Singer", .required = {&m_AudioSource}});
    Component* singer = AddComponentByName(*m_Host, "Singer");
    Component* first = m_Host->GetComponentExact(ClassID::AudioSource);
    Probe& second = AddProbe(*m_Host);

    DestroyObjectImmediate(first);
    DestroyObjectImmediate(&second);
    // With singer marked, its own destruction is logged as a repeated one, and the component
    // refused above may now go.
    m_Runtime.destroying = singer;
    DestroyObjectImmediate(singer);

    EXPECT_THAT(m_Log.Errors(), ElementsAre("Can't remove AudioSource because Singer (Script) depends on it",
                                            testing::StartsWith("Destroying object multiple times.")));
    std::string error;
    EXPECT_TRUE(CanRemoveComponent(second, ClassID::AudioSource, error));
}

// Each of two copies of a script that requires its own class depends only on the other, so either may go.
TEST_F(ScriptComponentTest, ACopyOfAScriptIsFreeToGoWhileAnotherCopyStays)
{
    ManagedClass& twin = m_Runtime.DefineScript({.name = "Twin"});
    twin.required = {&twin};
    Component* first = AddComponentByName(*m_Host, "Twin");
    Component* second = AddComponentByName(*m_Host, "Twin");
    ASSERT_NE(second, nullptr);

    std::string error;
    EXPECT_TRUE(CanRemoveComponent(*second, ClassID::Undefined, error)) << error;
    DestroyObjectImmediate(first);
    EXPECT_THAT(m_Log.Errors(), testing::IsEmpty());
    // One component is left from two adds, so requiring its own class made neither add create an
    // extra copy.
    EXPECT_THAT(DescribeComponents(), ElementsAre(DescribeObject(second)));
}

// Every dependant is named, in component order; a script of another class is no stand-in for the one removed.
TEST_F(ScriptComponentTest, ARefusedRemovalNamesEachDependantAndIgnoresOtherScripts)
{
    ManagedClass& voice = m_Runtime.DefineScript({.name = "Voice"});
    m_Runtime.DefineScript({.name = "Singer", .required = {&voice}});
    m_Runtime.DefineScript({.name = "Dancer", .required = {&voice}});
    m_Runtime.DefineScript({.name = "Drummer"});
    // Voice goes on first, and Singer and Dancer make do with it; a second Voice would allow the
    // removal that is refused below.
    Component* removed = AddComponentByName(*m_Host, "Voice");
    for (const char* name : {"Singer", "Dancer", "Drummer"})
        ASSERT_NE(AddComponentByName(*m_Host, name), nullptr) << name;

    std::string error;
    EXPECT_FALSE(CanRemoveComponent(*removed, ClassID::Undefined, error));
    EXPECT_EQ(error, "Can't remove Voice (Script) because Singer (Script), Dancer (Script) depends on it");
}

// A required script class that shares an engine class's name but lies outside the engine's namespace is a script; a
// component of another class that is also of the required type stands in for the one removed.
TEST_F(ScriptComponentTest, RequiredTypesAreMetByNamespaceAndByAnyComponentOfTheType)
{
    // No engine class is set, so the namespace is empty and Viewer's requirement is met by the
    // Camera script, listed without an engine prefix.
    ManagedClass& namesake = m_Runtime.DefineScript({"Camera"});
    m_Runtime.DefineScript({.name = "Viewer", .required = {&namesake}});
    ASSERT_NE(AddComponentByName(*m_Host, "Viewer"), nullptr);
    EXPECT_THAT(DescribeComponents(), ElementsAre("Host (Camera)", "Host (Viewer)"));

    ManagedClass& audio = m_Runtime.Define({"AudioBehaviour", ClassID::AudioBehaviour});
    // AudioSource and AudioListener get a common base one step up, which is as far as IsSubclassOf
    // looks. Singer requires that base, so either of the two meets it.
    m_AudioSource.base = &audio;
    m_Runtime.Define({.name = "AudioListener", .engineClass = ClassID::AudioListener, .base = &audio});
    Component* source = AddComponentByName(*m_Host, "AudioSource");
    ASSERT_NE(AddComponentByName(*m_Host, "AudioListener"), nullptr);
    m_Runtime.DefineScript({.name = "Singer", .required = {&audio}});
    ASSERT_NE(AddComponentByName(*m_Host, "Singer"), nullptr);

    std::string error;
    EXPECT_TRUE(CanRemoveComponent(*source, ClassID::Undefined, error)) << error;
    EXPECT_THAT(m_Log.Errors(), testing::IsEmpty());
}

// Failures give null; the unknown class name also leaves a message, while the null type stays
// silent, and neither is logged as an error.
TEST_F(ScriptComponentTest, ScriptsAddByTypeAndByNameAndHearOfFailuresInTheLog)
{
    // Fresh has no script until the add by type creates one, so FindScriptByClassName would give
    // null for it if the add by class name came first.
    ManagedClass& fresh = m_Runtime.Define({"Fresh"});

    EXPECT_NE(AddComponentByScriptingType(*m_Host, m_AudioSource.AsObject()), nullptr);
    EXPECT_NE(AddComponentByScriptingType(*m_Host, fresh.AsObject()), nullptr);
    EXPECT_NE(AddComponentByClassName(*m_Host, "Fresh"), nullptr);
    EXPECT_EQ(AddComponentByScriptingType(*m_Host, nullptr), nullptr);
    EXPECT_EQ(AddComponentByClassName(*m_Host, "Nothing"), nullptr);

    EXPECT_THAT(DescribeComponents(), ElementsAre("Host (VeltoEngine.AudioSource)", "Host (Fresh)", "Host (Fresh)"));
    EXPECT_THAT(m_Log.Messages(), ElementsAre("Can't add component because class 'Nothing' doesn't exist!"));
    EXPECT_TRUE(m_Log.Errors().empty());
}

// A class gets its script when it is first added by type; later adds of the class find that same script.
TEST_F(ScriptComponentTest, EachAddByTypeOfAClassRunsTheOneScriptOfTheClass)
{
    ManagedClass& fresh = m_Runtime.Define({"Fresh"});

    const auto* first = reinterpret_cast<Component*>(AddComponentByScriptingType(*m_Host, fresh.AsObject()));
    // Read between the two adds, so that a script replaced by the second one would show up as a
    // difference.
    const Object* script = fresh.script;
    const auto* second = reinterpret_cast<Component*>(AddComponentByScriptingType(*m_Host, fresh.AsObject()));

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(fresh.script, script);
    EXPECT_EQ(GetScriptOf(*first), script);
    EXPECT_EQ(GetScriptOf(*second), script);
}

// Stone goes on before Cat, so a search by MonoBehaviour alone would meet the wrong component
// first; Cat is found through its base Animal.
TEST_F(ScriptComponentTest, AScriptComponentIsFoundByItsClassOrABaseClass)
{
    ManagedClass& animal = m_Runtime.DefineScript({"Animal"});
    m_Runtime.DefineScript({"Stone"});
    m_Runtime.DefineScript({.name = "Cat", .base = &animal});
    AddComponentByName(*m_Host, "Stone");
    const Component* cat = AddComponentByName(*m_Host, "Cat");

    EXPECT_EQ(GetComponentByClassOrScript(*m_Host, ClassID::MonoBehaviour, animal.script), cat);
    // Two script components are present, yet without a script to look for, the MonoBehaviour
    // search finds none. For the Component class the null script doesn't matter, and the transform
    // is returned.
    EXPECT_EQ(GetComponentByClassOrScript(*m_Host, ClassID::MonoBehaviour, nullptr), nullptr);
    EXPECT_EQ(GetComponentByClassOrScript(*m_Host, ClassID::Component, nullptr), m_Host->GetTransform());
    EXPECT_EQ(DescribeObject(nullptr), "null");
}
