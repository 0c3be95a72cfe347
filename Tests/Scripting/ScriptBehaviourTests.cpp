// What a script behaviour tells its game object about the engine messages its script takes.
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Messages/EngineMessages.h"
#include "Scripting/MonoScript.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// The game object's mask holds a bit for each collision, rendering and animator message that one of its scripts has a
// method for, and the game object handles a message only when a script has its method.
TEST(ScriptBehaviourTests, AGameObjectLearnsTheMessagesItsScriptsHaveMethodsFor)
{
    struct Case
    {
        const char* className;
        std::uint32_t mask;
        bool handlesJointBreak;
    };
    const Case cases[] = {
        {"Recorder", 0x0, false},
        {"Joint", 0x0, true},
        {"StayAndRenderHearer", 0x1 | 0x10, false},
        {"ExitAndMoveHearer", 0x2 | 0x40, false},
        {"EnterIKAnd2DExitHearer", 0x2 | 0x80 | 0x100, false},
        {"Collision2DEnterHearer", 0x100, false},
        {"Collision2DStayHearer", 0x100, false},
    };
    for (const Case& example : cases)
    {
        MonoScript* script =
            CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", example.className));
        ASSERT_NE(script, nullptr) << example.className;
        GameObject& gameObject = CreateGameObjectWithTransform(example.className);
        std::string error;
        ASSERT_NE(AddComponent(gameObject, ClassID::MonoBehaviour, script, &error), nullptr) << error;

        EXPECT_EQ(gameObject.GetSupportedMessages(), example.mask) << example.className;
        EXPECT_EQ(gameObject.WillHandleMessage(Messages::kOnJointBreak), example.handlesJointBreak)
            << example.className;
        DestroyObjectImmediate(&gameObject);
        DestroySingleObject(script);
    }
}
} // namespace
