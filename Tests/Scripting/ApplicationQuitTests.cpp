#include "Input/InputManager.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Player/PlayerStartup.h"
#include "Scripting/MonoScript.h"
#include "Scripting/ScriptingInvocation.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>

namespace
{
void CallApplication(const char* method)
{
    ScriptingInvocation invocation("VeltoEngine", "Application", method);
    invocation.Invoke();
}
} // namespace

// The player ends after a frame in which the input manager holds a quit request, so a script's quit must reach it.
TEST(ApplicationQuitTests, AScriptsQuitReachesThePlayersRequestAndCanBeWithdrawn)
{
    InputManager* input = GetInputManager();
    ASSERT_NE(input, nullptr);
    ASSERT_FALSE(input->IsQuitRequested());

    CallApplication("Quit");
    EXPECT_TRUE(input->IsQuitRequested());

    CallApplication("CancelQuit");
    EXPECT_FALSE(input->IsQuitRequested());
}

// Quitting tells every active script, and a script may take back a quit that is not forced.
TEST(ApplicationQuitTests, ScriptsHearTheQuitAndMayTakeBackOneThatIsNotForced)
{
    MonoClass* keeperClass = ScriptingTestEngine::FindClass("VeltoEngine.Tests", "QuitKeeper");
    ASSERT_NE(keeperClass, nullptr);
    MonoClassField* heard = mono_class_get_field_from_name(keeperClass, "heard");
    MonoVTable* statics = mono_class_vtable(mono_domain_get(), keeperClass);
    int count = 0;
    mono_field_static_set_value(statics, heard, &count);
    MonoScript* script = CreateMonoScriptForClass(keeperClass);
    GameObject& gameObject = CreateGameObjectWithTransform("Keeper");
    std::string error;
    ASSERT_NE(AddComponent(gameObject, ClassID::MonoBehaviour, script, &error), nullptr) << error;

    EXPECT_FALSE(NotifyQuit(false)) << "the script took the quit back";
    mono_field_static_get_value(statics, heard, &count);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(GetInputManager()->IsQuitRequested());

    DestroyObjectImmediate(&gameObject);
    DestroySingleObject(script);
}
