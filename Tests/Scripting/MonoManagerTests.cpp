/*
 * Checks how a scripting manager selects and loads assemblies, maps engine classes to managed
 * ones, fills its common slots and lets go of all this on a later load. Questions about a complete
 * setup go to the engine's own manager, which the tests only query; loads are tried on a second
 * manager that the fixture makes and destroys. Both share one managed runtime, so images and
 * classes can be compared by pointer between them. A load also reaches live objects of the whole
 * process, which is why the test of behaviours and wrappers creates its own and looks at them
 * afterwards.
 */
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoManager.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingMethod.h"
#include "Scripting/ScriptingRuntime.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

namespace
{
using testing::IsEmpty;

// A second scripting manager beside the engine's, which stays in charge.
class MonoManagerTests : public testing::Test
{
protected:
    // Runs after a failed ASSERT as well, so the second manager does not stay behind for the next
    // test.
    void TearDown() override { DestroySingleObject(m_Other); }

    // Replaces the one made before, which would otherwise outlive the test.
    MonoManager& MakeOther(std::vector<std::string> names)
    {
        // A reference from an earlier call is dead from here on; a test that calls this twice must
        // be done with the first manager.
        DestroySingleObject(m_Other);
        m_Other = CreateObject<MonoManager>();
        m_Other->SetAssemblyNames(std::move(names));
        return *m_Other;
    }

    // Shared with every other test of the process, so the tests here ask it questions and leave
    // loading to the second manager.
    static MonoManager& Engine() { return *GetMonoManager(); }

private:
    MonoManager* m_Other = nullptr;
};

TEST_F(MonoManagerTests, LoadsTheEngineNeverTheSecondAndThoseOthersThatExist)
{
    LogCapture log;
    MonoManager& manager = MakeOther({"VeltoEngine.dll", "VeltoEngine.Tests.dll", "Absent.dll", "nunit.framework.dll"});

    // One flag comes back for each name, in order. The first place is taken without regard to the
    // file, as the next check shows with an absent one. The second is refused although other tests
    // here load that very assembly. From the third on, existence decides: Absent.dll is out,
    // nunit.framework.dll is in.
    EXPECT_EQ(manager.SelectAssemblies(), std::vector<bool>({true, false, false, true}));
    EXPECT_EQ(MakeOther({"Absent.dll"}).SelectAssemblies(), std::vector<bool>({true}));
    // Passing over an absent assembly is no error at this stage; the complaint comes only when a
    // load was told to take it.
    EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(MonoManagerTests, AnEngineClassWithoutAManagedClassGetsItsNearestAncestors)
{
    MonoClass* holder = Engine().GetScriptingClassByIndex(Holder::kClassID);
    MonoClass* objectClass = Engine().GetScriptingClassByIndex(ClassID::Object);

    ASSERT_NE(holder, nullptr);
    // Holder has no managed class of its own, so the index answers with Component's. Several class
    // IDs can therefore share one managed class.
    EXPECT_EQ(holder, Engine().GetScriptingClassByIndex(ClassID::Component));
    EXPECT_STREQ(mono_class_get_name(objectClass), "Object");
    EXPECT_EQ(Engine().ScriptingClassToClassID(objectClass), ClassID::Object);
    // A class that stands for no engine class maps to Undefined.
    EXPECT_EQ(Engine().ScriptingClassToClassID(mono_get_string_class()), ClassID::Undefined);
}

TEST_F(MonoManagerTests, FindsAClassInOneOfItsAssembliesOrInOneTheRuntimeLoaded)
{
    EXPECT_NE(Engine().FindClassInAssembly("VeltoEngine.Tests", "InvocationSubject", "VeltoEngine.Tests.dll"), nullptr);
    EXPECT_EQ(Engine().FindClassInAssembly("VeltoEngine.Tests", "InvocationSubject", "VeltoEngine.dll"), nullptr);
    // The core library is not among the manager's own assemblies; it is found because the runtime
    // holds it, under its name without the extension.
    EXPECT_EQ(Engine().FindClassInAssembly("System", "String", "mscorlib"), mono_get_string_class());
    EXPECT_EQ(Engine().FindClassInAssembly("System", "String", "Absent"), nullptr);
    // Being found by name does not give an assembly a place in the manager's list, so the core
    // library's image has no index.
    EXPECT_EQ(Engine().GetAssemblyIndexOfImage(mono_get_corlib()), -1);
}

TEST_F(MonoManagerTests, FillsTheCommonSlotsWhoseClassesExist)
{
    const CommonScriptingClasses& common = Engine().GetCommonClasses();

    EXPECT_EQ(common.GetClass(CommonSlot::Object), Engine().GetScriptingClassByIndex(ClassID::Object));
    EXPECT_EQ(common.GetClass(CommonSlot::String), mono_get_string_class());
    // The slot holds the one-dimensional float array; the runtime keeps one class for each array
    // type, so comparing pointers is enough.
    EXPECT_EQ(common.GetClass(CommonSlot::SingleArray), mono_array_class_get(mono_get_single_class(), 1));
    EXPECT_STREQ(mono_class_get_name(common.GetClass(CommonSlot::IEnumerator)), "IEnumerator");
    ASSERT_NE(common.GetMethod(CommonSlot::IEnumeratorMoveNext), nullptr);
    EXPECT_STREQ(common.GetMethod(CommonSlot::IEnumeratorMoveNext)->GetName(), "MoveNext");
    // A slot holds either a class or a method. Asking a method's slot for a class gives null, not
    // the class that declares the method.
    EXPECT_EQ(common.GetClass(CommonSlot::IEnumeratorMoveNext), nullptr);

    // Each slot holds its own class, or its own method's class, from the engine, the core library or the game
    // services; a quiet slot whose class this engine lacks stays empty.
    struct Row
    {
        CommonSlot slot;
        const char* nameSpace;
        const char* name;
    };
    for (const Row& row :
         {Row{CommonSlot::MonoBehaviour, "VeltoEngine", "MonoBehaviour"},
          Row{CommonSlot::Vector2, "VeltoEngine", "Vector2"},
          Row{CommonSlot::Vector3, "VeltoEngine", "Vector3"},
          Row{CommonSlot::Quaternion, "VeltoEngine", "Quaternion"},
          Row{CommonSlot::Color, "VeltoEngine", "Color"},
          Row{CommonSlot::Color32, "VeltoEngine", "Color32"},
          Row{CommonSlot::Collider, "VeltoEngine", "Collider"},
          Row{CommonSlot::Camera, "VeltoEngine", "Camera"},
          Row{CommonSlot::SerializeField, "VeltoEngine", "SerializeField"},
          Row{CommonSlot::Enum, "System", "Enum"},
          Row{CommonSlot::SystemObject, "System", "Object"},
          Row{CommonSlot::UInt16, "System", "UInt16"},
          Row{CommonSlot::Int32, "System", "Int32"},
          Row{CommonSlot::Double, "System", "Double"},
          Row{CommonSlot::WaitForSeconds, "VeltoEngine", "WaitForSeconds"},
          Row{CommonSlot::Coroutine, "VeltoEngine", "Coroutine"},
          Row{CommonSlot::Event, "VeltoEngine", "Event"},
          Row{CommonSlot::EventSecondCopy, "VeltoEngine", "Event"},
          Row{CommonSlot::HideInInspector, "VeltoEngine", "HideInInspector"},
          Row{CommonSlot::GUIStyle, "VeltoEngine", "GUIStyle"},
          Row{CommonSlot::AnimationCurve, "VeltoEngine", "AnimationCurve"},
          Row{CommonSlot::Gradient, "VeltoEngine", "Gradient"},
          Row{CommonSlot::GameCenterPlatform, "VeltoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform"},
          Row{CommonSlot::GcScoreData, "VeltoEngine.SocialPlatforms.GameCenter", "GcScoreData"},
          Row{CommonSlot::GcUserProfileData, "VeltoEngine.SocialPlatforms.GameCenter", "GcUserProfileData"}})
    {
        MonoClass* klass = common.GetClass(row.slot);
        // Namespace and name are both compared below, since a short name alone is ambiguous:
        // System.Object and the engine's Object have separate slots.
        ASSERT_NE(klass, nullptr) << row.name;
        EXPECT_STREQ(mono_class_get_namespace(klass), row.nameSpace) << row.name;
        EXPECT_STREQ(mono_class_get_name(klass), row.name);
    }
    // Only the first element spells out std::pair; the list's element type is deduced from it, and
    // the other braces are converted to that type.
    for (const auto& [slot, name] : {std::pair{CommonSlot::CallLogCallback, "CallLogCallback"},
                                     {CommonSlot::InvokeStatic, "InvokeStatic"},
                                     {CommonSlot::IEnumeratorCurrent, "get_Current"},
                                     {CommonSlot::IDisposableDispose, "Dispose"},
                                     {CommonSlot::EndGUI, "EndGUI"}})
    {
        ASSERT_NE(common.GetMethod(slot), nullptr) << name;
        EXPECT_STREQ(common.GetMethod(slot)->GetName(), name);
    }
    // One of the quiet slots: its class does not exist here, and the slot stays null.
    EXPECT_EQ(common.GetClass(CommonSlot::RPC), nullptr);
}

TEST_F(MonoManagerTests, AManagerWithoutTheEngineAssemblyHasNoClasses)
{
    LogCapture log;
    MonoManager& manager = MakeOther({"Absent.dll"});

    // The flags run parallel to the assembly names, and the first place is the engine's assembly.
    // Its failure decides the result, whatever else was asked for.
    EXPECT_EQ(manager.ReloadAssembly({true}), MonoManager::ReloadResult::EngineAssemblyMissing);
    EXPECT_EQ(manager.GetEngineImage(), nullptr);
    EXPECT_EQ(manager.GetScriptingClassByIndex(ClassID::Object), nullptr);
    EXPECT_TRUE(log.Contains("Loading script assembly \"Managed/Absent.dll\" failed!"));

    GameObject& lane = CreateGameObjectWithTransform("Lane");
    // Wrappers are still made after the failed load, because the engine's manager stays in charge
    // and has kept its classes.
    EXPECT_NE(ObjectToScriptingWrapper(&lane), nullptr);
    DestroyObjectImmediate(&lane);
}

TEST_F(MonoManagerTests, AMissingScriptAssemblyIsReportedAndTheRestLoads)
{
    LogCapture log;
    MonoManager& manager = MakeOther({"VeltoEngine.dll", "Assembly-CSharp-firstpass.dll", "Absent.dll"});

    // The middle assembly is flagged false, so it is not tried and cannot fail. The result comes
    // from Absent.dll alone, which was asked for and is missing.
    EXPECT_EQ(manager.ReloadAssembly({true, false, true}), MonoManager::ReloadResult::SomeScriptAssemblyFailed);
    // The runtime holds one image of an assembly, so both managers point to the same one.
    EXPECT_EQ(manager.GetEngineImage(), Engine().GetEngineImage());
    EXPECT_EQ(manager.GetAssemblyIndexOfImage(Engine().GetEngineImage()), 0);
    EXPECT_TRUE(log.Contains("Loading script assembly \"Managed/Absent.dll\" failed!"));
}

// A load drops the method records made before it: a lookup after it answers a record that the load made.
TEST_F(MonoManagerTests, ASecondLoadIsReportedAndLoadsAnyway)
{
    MonoManager& manager = MakeOther({"VeltoEngine.dll"});
    EXPECT_EQ(manager.ReloadAssembly({true}), MonoManager::ReloadResult::Loaded);
    MonoClass* objectClass = manager.GetScriptingClassByIndex(ClassID::Object);
    const ScriptingMethod* before = manager.GetMethodRegistry().GetMethod(objectClass, "Instantiate");
    ASSERT_NE(before, nullptr);
    // The runtime's method is copied out now because the next load drops the record behind
    // "before", which must not be read after it.
    MonoMethod* instantiate = before->method;
    // Capturing starts after the first load, so the message checked below belongs to the second.
    LogCapture log;

    EXPECT_EQ(manager.ReloadAssembly({true}), MonoManager::ReloadResult::Loaded);
    EXPECT_TRUE(log.Contains("Reload Assembly may not be called multiple times in the player"));
    EXPECT_EQ(manager.GetEngineImage(), Engine().GetEngineImage());
    const ScriptingMethod* after = manager.GetMethodRegistry().GetMethod(objectClass, "Instantiate");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->method, instantiate);
    // Looking up by name and by runtime method must lead to one and the same record, not to two
    // equal ones.
    EXPECT_EQ(after, manager.GetMethodRegistry().GetMethodFromRuntimeMethod(instantiate));
}

// What a load no longer asks for is let go of: an assembly left out, the types found in it, and everything when the
// engine's own assembly is missing.
TEST_F(MonoManagerTests, AReloadLetsGoOfWhatItNoLongerLoads)
{
    LogCapture log;
    MonoManager& manager = MakeOther({"VeltoEngine.dll", "Unused.dll", "VeltoEngine.Tests.dll"});
    // Unused.dll is flagged false, so it need not exist; it leaves an empty place between two
    // loaded ones for the check of the null image.
    ASSERT_EQ(manager.ReloadAssembly({true, false, true}), MonoManager::ReloadResult::Loaded);
    ASSERT_NE(manager.FindClassInAssembly("VeltoEngine.Tests", "InvocationSubject", "VeltoEngine.Tests.dll"), nullptr);
    ASSERT_NE(manager.GetTypeRegistry().GetType("VeltoEngine.Tests", "InvocationSubject"), nullptr);
    // A plain comparison with the stored images would match the empty place and answer 1.
    EXPECT_EQ(manager.GetAssemblyIndexOfImage(nullptr), -1) << "the place never loaded holds no image";

    // The names stay as they were; only the last flag changes, so leaving an assembly out is what
    // must clear its classes and types.
    EXPECT_EQ(manager.ReloadAssembly({true, false, false}), MonoManager::ReloadResult::Loaded);
    EXPECT_EQ(manager.FindClassInAssembly("VeltoEngine.Tests", "InvocationSubject", "VeltoEngine.Tests.dll"), nullptr);
    EXPECT_EQ(manager.GetTypeRegistry().GetType("VeltoEngine.Tests", "InvocationSubject"), nullptr);
    ASSERT_NE(manager.GetScriptingClassByIndex(ClassID::Object), nullptr);

    // An engine assembly without the engine's classes leaves no class of the engine mapped.
    manager.SetAssemblyNames({"nunit.framework.dll"});
    // Whatever stands first is taken as the engine's assembly. The load counts as done once that
    // assembly is there, even if it holds none of the engine's classes.
    EXPECT_EQ(manager.ReloadAssembly({true}), MonoManager::ReloadResult::Loaded);
    // The class comes from the engine's manager, as this one no longer has it; a leftover entry in
    // the reverse map would still answer Object.
    EXPECT_EQ(manager.ScriptingClassToClassID(Engine().GetScriptingClassByIndex(ClassID::Object)), ClassID::Undefined);

    manager.SetAssemblyNames({"VeltoEngine.dll"});
    // Fills the manager again, so that the failing load below has classes to drop and the null
    // answers after it prove something.
    ASSERT_EQ(manager.ReloadAssembly({true}), MonoManager::ReloadResult::Loaded);
    ASSERT_NE(manager.GetScriptingClassByIndex(ClassID::Object), nullptr);
    manager.SetAssemblyNames({"Absent.dll"});
    EXPECT_EQ(manager.ReloadAssembly({true}), MonoManager::ReloadResult::EngineAssemblyMissing);
    EXPECT_EQ(manager.GetEngineImage(), nullptr);
    EXPECT_EQ(manager.GetScriptingClassByIndex(ClassID::Object), nullptr);
    EXPECT_EQ(manager.ScriptingClassToClassID(Engine().GetScriptingClassByIndex(ClassID::Object)), ClassID::Undefined);
    EXPECT_EQ(manager.GetCommonClasses().GetClass(CommonSlot::Camera), nullptr);
}

// The runtime starts once per process, and only with a folder to load its assemblies from.
TEST(ScriptingRuntimeTests, ARuntimeThatRunsIsNotStartedAgain)
{
    ASSERT_TRUE(IsMonoRuntimeRunning());
    // Folders are given here, so the refusal comes from the runtime that already runs.
    EXPECT_FALSE(InitializeMonoRuntime({"Managed"}, "Managed"));
    EXPECT_FALSE(InitializeMonoRuntime({}, "Managed"));
    EXPECT_TRUE(IsMonoRuntimeRunning());
}

TEST_F(MonoManagerTests, AMissingEngineClassIsReportedUnlessQuiet)
{
    LogCapture log;

    // The second argument silences the report and leaves the answer the same. This call comes
    // first because the log gathers messages, and the check for an empty one would fail after the
    // loud call.
    EXPECT_EQ(Engine().GetEngineClass("Absent", true), nullptr);
    EXPECT_THAT(log.Messages(), IsEmpty());
    EXPECT_EQ(Engine().GetEngineClass("Absent"), nullptr);
    EXPECT_TRUE(log.Contains("Mono Class Absent couldn't be found! This might lead to random crashes later on!"));
    EXPECT_EQ(Engine().GetEngineClass("Camera"), Engine().GetCommonClasses().GetClass(CommonSlot::Camera));
}

TEST_F(MonoManagerTests, AnEngineAssemblyWithoutTheCommonClassesReportsEachMissing)
{
    LogCapture log;
    MonoManager& manager = MakeOther({"nunit.framework.dll"});

    // Missing common classes do not make the load fail; they show only as null slots and messages
    // in the log.
    EXPECT_EQ(manager.ReloadAssembly({true}), MonoManager::ReloadResult::Loaded);
    EXPECT_EQ(manager.GetCommonClasses().GetClass(CommonSlot::Camera), nullptr);
    EXPECT_TRUE(log.Contains("Unable to find type VeltoEngine.Camera"));
    // Collider is missing from this assembly just as Camera is, but its slot is quiet.
    // HideInInspector, checked next, is reported in other words than Camera.
    EXPECT_FALSE(log.Contains("Unable to find type VeltoEngine.Collider"));
    EXPECT_TRUE(
        log.Contains("Mono Class HideInInspector couldn't be found! This might lead to random crashes later on!"));
    // The engine's methods are found in the engine's assembly that the runtime holds; a quiet one goes unreported.
    EXPECT_FALSE(log.Contains("Unable to find method CullAllTerrains in Terrain"));
}

TEST_F(MonoManagerTests, ALoadReleasesTheScriptInstancesOfLiveBehavioursAndDetachesEveryWrapper)
{
    MonoClass* scriptClass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Pointer");
    ASSERT_NE(scriptClass, nullptr);
    MonoScript* script = CreateMonoScriptForClass(scriptClass);
    auto* behaviour = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
    behaviour->SetScript(script);
    GameObject& lane = CreateGameObjectWithTransform("Lane");
    // The handles give the test a way to the two managed objects after the load, when neither
    // native object leads to them any more.
    const std::uint32_t instance = ScriptingGCHandleNew(behaviour->GetInstance());
    const std::uint32_t wrapper = ScriptingGCHandleNew(ObjectToScriptingWrapper(&lane));

    // It is the second manager that loads, yet the behaviour and the game object made under the
    // engine's manager are affected: the effect covers the process, not one manager.
    MakeOther({"VeltoEngine.dll"}).ReloadAssembly({true});

    EXPECT_EQ(behaviour->GetInstance(), nullptr);
    EXPECT_EQ(behaviour->FindMethod("Awake"), nullptr);
    // The script instance loses both its instance ID and its native pointer, so it can no longer
    // lead back to the behaviour. The plain wrapper below loses only the pointer and keeps the ID.
    EXPECT_EQ(GetInstanceIDFromWrapper(ScriptingGCHandleGetTarget(instance)), kNoInstanceID);
    EXPECT_EQ(GetCachedPtrFromWrapper(ScriptingGCHandleGetTarget(instance)), nullptr);
    EXPECT_EQ(GetInstanceIDFromWrapper(ScriptingGCHandleGetTarget(wrapper)), lane.GetInstanceID());
    EXPECT_EQ(GetCachedPtrFromWrapper(ScriptingGCHandleGetTarget(wrapper)), nullptr);
    EXPECT_EQ(lane.GetScriptingObject(), nullptr);
    // A kept wrapper still finds its object by ID, and equals the object's next wrapper.
    EXPECT_EQ(ResolveWrapperToObject(ScriptingGCHandleGetTarget(wrapper)), &lane);
    // The game object has forgotten its old wrapper, so this makes a new one. The two are
    // different managed objects that must still compare as equal.
    MonoObject* next = ObjectToScriptingWrapper(&lane);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, ScriptingGCHandleGetTarget(wrapper));
    EXPECT_TRUE(CompareScriptingObjects(ScriptingGCHandleGetTarget(wrapper), next));
    // Destroying the native objects does not free these handles; each one made above needs its own
    // release.
    ScriptingGCHandleFree(instance);
    ScriptingGCHandleFree(wrapper);
    DestroySingleObject(behaviour);
    DestroySingleObject(script);
    DestroyObjectImmediate(&lane);
}
} // namespace
