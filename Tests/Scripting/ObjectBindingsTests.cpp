/*
 * Checks how managed objects and their native counterparts stand for each other when scripts
 * clone, query, search for and name them. The tests build native objects, reach the bindings
 * through Mono calls or the services behind them, and turn the results back into native pointers
 * or text to compare. Scripts are made at run time from classes of the test assembly. They are
 * native objects of their own, so a test destroys them itself, after the behaviours that use them.
 */
#include "Objects/GameObject.h"
#include "Objects/GameObjectQueries.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transform.h"
#include "Scripting/MonoBehaviour.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingObjectServices.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/MathMatchers.h"

#include <gmock/gmock.h>

namespace
{
TEST(ObjectBindingsTests, InstantiatesAtAPositionAndRotation)
{
    GameObject& note = CreateGameObjectWithTransform("Note");
    // Mono picks the overload by name and parameter count; the three are the original, the
    // position and the rotation.
    MonoMethod* instantiate =
        mono_class_get_method_from_name(ScriptingTestEngine::FindClass("VeltoEngine", "Object"), "Instantiate", 3);
    Vector3f position(1.0f, 2.0f, 3.0f);
    // Of unit length, since 0.7071 squared is one half and two such parts add up to 1.
    Quaternionf rotation(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    // Mono's invoke takes a reference argument as the object pointer itself and a value type as
    // the address of the value.
    void* arguments[] = {ObjectToScriptingWrapper(&note), &position, &rotation};

    MonoObject* exception = nullptr;
    // The null target marks a static method. A managed exception would land in the last argument
    // instead of ending the call.
    MonoObject* clone = mono_runtime_invoke(instantiate, nullptr, arguments, &exception);

    ASSERT_EQ(exception, nullptr);
    auto* copy = ObjectCast<GameObject>(ResolveWrapperToObject(clone));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &note);
    EXPECT_THAT(copy->GetTransform()->GetPosition(), IsCloseTo(position));
    EXPECT_THAT(copy->GetTransform()->GetRotation(), IsSameRotationAs(rotation));
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(&note);
}

TEST(ObjectBindingsTests, AComponentWithoutAGameObjectHasNoneAndRefusesWhatNeedsOne)
{
    // Created directly rather than by adding it to a game object, so it has an owner neither on
    // the native nor on the managed side.
    auto* loose = CreateObject<Transform>();
    ScriptingInvocation invocation("VeltoEngine.Tests", "LooseComponent", "Describe");
    invocation.arguments.AddObject(ObjectToScriptingWrapper(loose));

    MonoObject* description = invocation.Invoke();

    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<MonoString*>(description)),
              "no game object, The component is not attached to any game object!");
    DestroyObjectImmediate(loose);
}

// The search takes a managed type object, as a script would pass it, so the class is first turned
// into its reflection type.
MonoArray* FindSceneObjectsOfClass(MonoClass* klass)
{
    auto* type = reinterpret_cast<MonoObject*>(mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)));
    return FindAllObjectsOfType(type, ObjectSearch::SceneObjects);
}

TEST(ObjectBindingsTests, TheSceneSearchFindsScriptableObjectsButNoBehaviourWithoutAGameObject)
{
    MonoClass* playlistClass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Playlist");
    MonoClass* pointerClass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Pointer");
    ASSERT_NE(playlistClass, nullptr);
    ASSERT_NE(pointerClass, nullptr);
    MonoScript* playlistScript = CreateMonoScriptForClass(playlistClass);
    MonoScript* pointerScript = CreateMonoScriptForClass(pointerClass);
    auto* playlist = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
    auto* pointer = static_cast<MonoBehaviour*>(CreateObjectFromClassID(ClassID::MonoBehaviour));
    playlist->SetScript(playlistScript);
    pointer->SetScript(pointerScript);
    // Makes sure that the playlist really counts as a scriptable object, otherwise the search
    // result below would prove nothing.
    ASSERT_EQ(playlist->GetScriptType(), ScriptType::ScriptableObject);

    MonoArray* playlists = FindSceneObjectsOfClass(playlistClass);
    MonoArray* pointers = FindSceneObjectsOfClass(pointerClass);

    ASSERT_NE(playlists, nullptr);
    ASSERT_EQ(mono_array_length(playlists), 1u);
    EXPECT_EQ(mono_array_get(playlists, MonoObject*, 0), playlist->GetInstance());
    ASSERT_NE(pointers, nullptr);
    // Finding nothing gives an empty array, not null.
    EXPECT_EQ(mono_array_length(pointers), 0u);
    // The behaviours come before their scripts in the list and so are destroyed first.
    for (Object* object : std::initializer_list<Object*>{playlist, pointer, playlistScript, pointerScript})
        DestroySingleObject(object);
}

TEST(ObjectBindingsTests, ABehaviourIsNamedByItsScriptClassAndOnceItsScriptIsGoneByNothing)
{
    MonoScript* script = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "Listener"));
    GameObject& host = CreateGameObjectWithTransform("Host");
    // A behaviour whose script has gone has no managed object either.
    auto* orphan = static_cast<MonoBehaviour*>(AddComponent(host, ClassID::MonoBehaviour, script));
    ASSERT_NE(orphan, nullptr);
    // The component stays on the host and loses just its script, so the host now carries a
    // behaviour that no script search may return.
    orphan->SetScript(nullptr);
    EXPECT_EQ(DescribeObject(orphan), "Host ()");
    EXPECT_EQ(GetComponentByClassOrScript(host, ClassID::MonoBehaviour, script), nullptr);

    Component* listener = AddComponent(host, ClassID::MonoBehaviour, script);
    EXPECT_EQ(DescribeObject(listener), "Host (VeltoEngine.Tests.Listener)");
    // The orphan was added first and has the same class ID, so the search has to pass over it and
    // compare scripts.
    EXPECT_EQ(GetComponentByClassOrScript(host, ClassID::MonoBehaviour, script), listener);
    // A script class outside any namespace is named alone.
    MonoScript* bare = CreateMonoScriptForClass(ScriptingTestEngine::FindClass("", "NewCardRegistry"));
    EXPECT_EQ(DescribeObject(AddComponent(host, ClassID::MonoBehaviour, bare)), "Host (NewCardRegistry)");
    DestroyObjectImmediate(&host);
    DestroySingleObject(script);
    DestroySingleObject(bare);
}
} // namespace
