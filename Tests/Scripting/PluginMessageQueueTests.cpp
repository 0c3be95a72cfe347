// Plug-in messages: what the console says about targets that are missing or deaf, and how values become managed
// objects.
#include "Core/Log/Console.h"
#include "Core/Text/Format.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Scripting/MonoScript.h"
#include "Scripting/PluginMessageConversion.h"
#include "Scripting/PluginMessageQueue.h"
#include "Scripting/ScriptingStrings.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using testing::ElementsAre;

namespace
{
// Filled by Capture while it is the log printer. It is shared by the whole file, so a test clears
// it before installing Capture.
std::vector<std::string> s_Printed;

// Expands the text during the call, because the va_list is valid only until the printer returns.
void Capture(PrintChannel /*channel*/, const char* format, va_list arguments)
{
    s_Printed.push_back(VFormat(format, arguments));
}

// Sets only the type and the integer; the other fields keep their defaults.
PluginMessageValue Number(int value)
{
    PluginMessageValue number;
    number.type = PluginMessageValueType::Integer;
    number.integerValue = value;
    return number;
}

// Takes the elements by value and moves them in, so a caller can wrap a value in itself: in value
// = ArrayOf({value}) the copy is made before the assignment.
PluginMessageValue ArrayOf(std::vector<PluginMessageValue> elements)
{
    PluginMessageValue array;
    array.type = PluginMessageValueType::Array;
    array.arrayValue = std::move(elements);
    return array;
}
} // namespace

// A missing target and a deaf one are told; a receiver that destroys its own game object was heard all the same.
TEST(PluginMessageQueue, AMissingTargetAndAMissingReceiverAreToldAndDeliveryGoesOn)
{
    GameObject& target = CreateGameObjectWithTransform("Silent");
    // The script outlives the game object that its component destroys, so the test destroys it
    // separately after delivery.
    MonoScript* destructor =
        CreateMonoScriptForClass(ScriptingTestEngine::FindClass("VeltoEngine.Tests", "SelfDestructor"));
    std::string error;
    ASSERT_NE(AddComponent(CreateGameObjectWithTransform("Vanishing"), ClassID::MonoBehaviour, destructor, &error),
              nullptr)
        << error;
    s_Printed.clear();
    // Installed only after the objects are set up, so that the list holds nothing logged by their
    // creation.
    SetLogPrinter(Capture);
    QueuePluginMessage("Nobody", "OnPluginText", "lost");
    QueuePluginMessage("Vanishing", "OnBeat", "heard");
    QueuePluginMessage("Silent", "OnPluginText", "unheard");
    // Null names are queued as empty ones, which is why the last expected line has two spaces
    // after "object".
    QueuePluginMessage(nullptr, nullptr, nullptr);
    DeliverPluginMessages(GetPluginMessageQueue());
    // Taken out before the cleanup and the checks, so later log output does not reach the list.
    SetLogPrinter(nullptr);
    DestroyGameObjectHierarchy(target);
    DestroySingleObject(destructor);

    // The match is exact and in queue order: four messages give three lines, since the one to
    // Vanishing leaves none.
    EXPECT_THAT(s_Printed, ElementsAre("SendMessage: object Nobody not found!\n",
                                       "SendMessage: object Silent does not have receiver for function OnPluginText!\n",
                                       "SendMessage: object  not found!\n"));
    // Messages that found no target or receiver are used up too, not kept for the next delivery.
    EXPECT_EQ(GetPluginMessageQueue().GetCount(), 0u);
}

TEST(PluginMessageQueue, ValuesBecomeBoxedNumbersStringsAndObjectArrays)
{
    PluginMessageValue decimal;
    decimal.type = PluginMessageValueType::Float;
    decimal.floatValue = 2.5f;
    PluginMessageValue text;
    // The string itself is left unset, to check that its default converts to an empty managed
    // string.
    text.type = PluginMessageValueType::String;
    PluginMessageValue unknown;
    unknown.type = static_cast<PluginMessageValueType>(7);

    MonoObject* number = PluginMessageValueToScripting(Number(42));
    ASSERT_NE(number, nullptr);
    // The class is checked before unboxing, since mono_object_unbox returns an untyped pointer to
    // the boxed data.
    EXPECT_EQ(mono_object_get_class(number), mono_get_int32_class());
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(number)), 42);
    EXPECT_EQ(*static_cast<float*>(mono_object_unbox(PluginMessageValueToScripting(decimal))), 2.5f);
    auto* empty = reinterpret_cast<MonoString*>(PluginMessageValueToScripting(text));
    ASSERT_NE(empty, nullptr) << "an empty text is an empty string, not null";
    EXPECT_EQ(ScriptingStringToStdString(empty), "");
    EXPECT_EQ(PluginMessageValueToScripting(unknown), nullptr);
    // An element that cannot be converted keeps its place as null, so the array still has length 2
    // and later indices do not shift.
    auto* array = reinterpret_cast<MonoArray*>(PluginMessageValueToScripting(ArrayOf({Number(1), unknown})));
    ASSERT_EQ(mono_array_length(array), 2u);
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(mono_array_get(array, MonoObject*, 0))), 1);
    EXPECT_EQ(mono_array_get(array, MonoObject*, 1), nullptr);
}

TEST(PluginMessageQueue, ValuesNestedDeeperThanTenLevelsArriveAsNull)
{
    // Ten levels of arrays: the tenth holds the number, which would be the eleventh.
    PluginMessageValue value = Number(5);
    for (int level = 0; level < 10; ++level)
        value = ArrayOf({value});

    MonoObject* outer = PluginMessageValueToScripting(value);
    // Nine steps from the first array lead to the tenth, which must exist; only its element, at
    // level eleven, is null.
    for (int level = 0; level < 9; ++level)
        outer = mono_array_get(reinterpret_cast<MonoArray*>(outer), MonoObject*, 0);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(mono_array_get(reinterpret_cast<MonoArray*>(outer), MonoObject*, 0), nullptr);
    // Had the deep conversion left its depth count raised, this value of just two levels would
    // come out as null.
    EXPECT_NE(PluginMessageValueToScripting(ArrayOf({Number(5)})), nullptr) << "the depth is counted down again";
}

// What a plug-in hands over is copied as a text argument; missing texts are empty, and the number fields keep -1.
TEST(PluginMessageQueue, AQueuedMessageCarriesItsTextWithMissingPartsEmpty)
{
    QueuePluginMessage("Radio", "OnPluginText", "on air");
    QueuePluginMessage(nullptr, nullptr, nullptr);
    // Takes the messages without delivering them, so no object named Radio is needed and nothing
    // is logged.
    const std::vector<PluginMessage> messages = GetPluginMessageQueue().TakeAll();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].objectName.GetText(), "Radio");
    EXPECT_EQ(messages[0].methodName.GetText(), "OnPluginText");
    EXPECT_EQ(messages[0].argument.stringValue.GetText(), "on air");
    for (const PluginMessage& message : messages)
    {
        EXPECT_EQ(message.argument.type, PluginMessageValueType::String);
        EXPECT_EQ(message.argument.integerValue, -1);
        EXPECT_EQ(message.argument.floatValue, -1.0f);
    }
    EXPECT_EQ(messages[1].objectName.GetLength(), 0);
    EXPECT_EQ(messages[1].methodName.GetData(), nullptr);
    EXPECT_EQ(messages[1].argument.stringValue.GetText(), "");
}
