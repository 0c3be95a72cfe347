/*
 * Exercises the path of a native call into a script: a method is looked up in the registry by
 * class, name and flags, put into an invocation with its arguments, checked, and run. The managed
 * side is InvocationSubject and its base InvocationBase, whose results show which method ran and
 * what reached it. Tests of refused calls open a LogCapture first, since they compare the logged
 * errors as well as the answers. The last test stands apart: it parses stack trace text and calls
 * no script.
 */
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Scripting/ScriptingExceptions.h"
#include "Scripting/ScriptingInvocation.h"
#include "Scripting/ScriptingManager.h"
#include "Scripting/ScriptingStrings.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Keeps no state between tests. The helpers go through the running engine's managers without
// checking for null, so ScriptingTestEngine::Start must have succeeded before any test here runs.
class ScriptingInvocationTests : public testing::Test
{
protected:
    static MonoClass* Subject() { return ScriptingTestEngine::FindClass("VeltoEngine.Tests", "InvocationSubject"); }
    static MonoClass* Base() { return ScriptingTestEngine::FindClass("VeltoEngine.Tests", "InvocationBase"); }
    static ScriptingMethodRegistry& Registry() { return GetScriptingManager()->GetMethodRegistry(); }

    static MonoObject* NewSubject()
    {
        // mono_object_new only allocates; the call after it runs the parameterless constructor.
        MonoObject* subject = mono_object_new(mono_domain_get(), Subject());
        mono_runtime_object_init(subject);
        return subject;
    }

    static std::string ToText(MonoObject* string)
    {
        // The cast is unchecked, so only the result of a method that returns a string may be
        // passed in.
        return ScriptingStringToStdString(reinterpret_cast<MonoString*>(string));
    }
};

// The name covers an instance method without parameters and a static one with a single parameter.
// Asking for no parameters must therefore give the very same entry as asking for instance methods.
TEST_F(ScriptingInvocationTests, FlagsChooseAmongMethodsOfOneName)
{
    ScriptingMethod* instance = Registry().GetMethod(Subject(), "Overloaded", kInstanceMethodsOnly);
    ScriptingMethod* statics = Registry().GetMethod(Subject(), "Overloaded", kStaticMethodsOnly);
    ScriptingMethod* withoutParameters = Registry().GetMethod(Subject(), "Overloaded", kMethodsWithoutParameters);

    ASSERT_NE(instance, nullptr);
    ASSERT_NE(statics, nullptr);
    EXPECT_TRUE(instance->isInstance);
    EXPECT_EQ(statics->GetParameterCount(), 1);
    EXPECT_EQ(withoutParameters, instance);
}

// Answer is static, so the instance lookup misses. The miss comes first on purpose: if it were
// remembered for the name alone, the static lookup after it would fail too. The third lookup shows
// that the hit does not leak into the instance flags either.
TEST_F(ScriptingInvocationTests, AMissAnswersOnlyTheFlagsItWasAskedWith)
{
    EXPECT_EQ(Registry().GetMethod(Subject(), "Answer", kInstanceMethodsOnly), nullptr);
    EXPECT_NE(Registry().GetMethod(Subject(), "Answer", kStaticMethodsOnly), nullptr);
    EXPECT_EQ(Registry().GetMethod(Subject(), "Answer", kInstanceMethodsOnly), nullptr);
}

TEST_F(ScriptingInvocationTests, BaseClassesAreSearchedUnlessTheFlagSaysNot)
{
    ScriptingMethod* inherited = Registry().GetMethod(Subject(), "Inherited");

    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(mono_method_get_class(inherited->method), Base());
    // Comparing pointers shows that one managed method has one registry entry, whether it is
    // reached through the derived class or through its own.
    EXPECT_EQ(Registry().GetMethod(Base(), "Inherited"), inherited);
    EXPECT_EQ(Registry().GetMethod(Subject(), "Inherited", kDoNotSearchBaseClasses), nullptr);
}

// The order is the class first, then its base, and an override does not hide what it overrides:
// Describe is listed once for each class. The static Overloaded is left out by the flags.
TEST_F(ScriptingInvocationTests, ListsTheMethodsOfAClassBeforeThoseOfItsBases)
{
    std::vector<ScriptingMethod*> methods;
    Registry().AllMethodsInClass(Subject(), methods, kInstanceMethodsOnly | kMethodsWithoutParameters);
    std::vector<std::string> names;
    for (const ScriptingMethod* method : methods)
    {
        // The walk goes on up to System.Object, whose methods belong to the runtime's library and
        // not to the test classes, so they are dropped before comparing.
        if (mono_method_get_class(method->method) != mono_get_object_class())
            names.emplace_back(method->GetName());
    }

    EXPECT_THAT(names, ElementsAre(".ctor", "Describe", "Overloaded", ".ctor", "Inherited", "Describe"));
}

TEST_F(ScriptingInvocationTests, CallsWithArgumentsOfEveryKind)
{
    GameObject& lane = CreateGameObjectWithTransform("Lane");
    ScriptingInvocation invocation(Subject(), "Join");
    invocation.arguments.AddString("lane");
    invocation.arguments.AddInt(3);
    invocation.arguments.AddFloat(0.5f);
    invocation.arguments.AddObject(ObjectToScriptingWrapper(&lane));

    EXPECT_EQ(ToText(invocation.InvokeChecked()), "lane 3 0.5 Lane");
    DestroyObjectImmediate(&lane);
}

TEST_F(ScriptingInvocationTests, AnswersABooleanResult)
{
    // Both values are tried, so an answer that is the same whatever the script returns fails in
    // one of the passes.
    for (const bool value : {false, true})
    {
        ScriptingInvocation invocation(Subject(), "Answer");
        invocation.arguments.AddBoolean(value);

        EXPECT_EQ(invocation.InvokeReturningBool(), value);
    }
}

TEST_F(ScriptingInvocationTests, ReachesTheOverrideOfAVirtualMethod)
{
    MonoObject* subject = NewSubject();
    // The lookup on the base yields the base's Describe. GetOverrideFor then picks the method by
    // the class of the actual object, which is why the answer is "subject".
    ScriptingInvocation invocation(Registry().GetMethod(Base(), "Describe")->GetOverrideFor(subject));
    invocation.object = subject;

    EXPECT_EQ(ToText(invocation.InvokeChecked()), "subject");
}

// Each invocation has one thing wrong with it, and Check must refuse it without running the
// script. The first three refusals log an error; too few arguments and an argument of the wrong
// class are refused with no error logged, so five failed checks leave three messages.
TEST_F(ScriptingInvocationTests, ChecksTargetAndArgumentsBeforeCalling)
{
    LogCapture log;
    ScriptingInvocation noMethod(Subject(), "Absent");
    ScriptingInvocation noTarget(Subject(), "Describe");
    ScriptingInvocation needlessTarget(Subject(), "Answer");
    // The boolean that Answer needs is supplied below, which leaves the superfluous target as the
    // one reason to refuse.
    needlessTarget.object = NewSubject();
    needlessTarget.arguments.AddBoolean(true);
    ScriptingInvocation tooFew(Subject(), "Answer");
    ScriptingInvocation wrongClass(Subject(), "Join");
    wrongClass.arguments.AddString("lane");
    wrongClass.arguments.AddInt(3);
    wrongClass.arguments.AddFloat(0.5f);
    // The first three arguments match the call to Join that succeeds above; only the object
    // differs, an InvocationSubject where a GameObject's wrapper was passed there.
    wrongClass.arguments.AddObject(NewSubject());

    EXPECT_FALSE(noMethod.Check());
    EXPECT_FALSE(noTarget.Check());
    EXPECT_FALSE(needlessTarget.Check());
    EXPECT_FALSE(tooFew.Check());
    EXPECT_FALSE(wrongClass.Check());
    EXPECT_THAT(log.Errors(),
                ElementsAre("Failed to call function because it was null",
                            "Failed to call instance function Describe because the no object was provided",
                            "Failed to call static function Answer because an object was provided"));
}

TEST_F(ScriptingInvocationTests, AnEleventhArgumentIsRefused)
{
    LogCapture log;
    ScriptingInvocation invocation(Subject(), "Answer");
    // The bound is inclusive, so with a maximum of 10 the loop adds 11 times. The count stays at
    // 10, and adding and checking together log a single error.
    for (int index = 0; index <= ScriptingArguments::kMaxArguments; ++index)
        invocation.arguments.AddBoolean(true);

    EXPECT_EQ(invocation.arguments.GetCount(), ScriptingArguments::kMaxArguments);
    EXPECT_FALSE(invocation.Check());
    EXPECT_THAT(log.Errors(), ElementsAre("A managed call takes at most 10 arguments"));
}

// Adjusting only ever shortens the list. Answer takes one parameter, so two arguments become one;
// Join takes four, and its single argument stays single instead of being padded.
TEST_F(ScriptingInvocationTests, AdjustsTheArgumentCountDownToTheParameters)
{
    ScriptingInvocation surplus(Subject(), "Answer");
    surplus.arguments.AddBoolean(true);
    surplus.arguments.AddInt(2);
    ScriptingInvocation shortfall(Subject(), "Join");
    shortfall.arguments.AddString("lane");

    surplus.AdjustArgumentCountToMethod();
    shortfall.AdjustArgumentCountToMethod();

    EXPECT_EQ(surplus.arguments.GetCount(), 1);
    EXPECT_EQ(shortfall.arguments.GetCount(), 1);
    // The true that was added first comes back, so it is the surplus at the end that was cut.
    EXPECT_TRUE(surplus.InvokeReturningBool());
}

TEST_F(ScriptingInvocationTests, AThrownExceptionIsStoredAndLoggedUnlessToldOtherwise)
{
    for (const bool logs : {true, false})
    {
        // A fresh capture for each pass keeps the message logged in the first from being seen in
        // the second, which expects none.
        LogCapture log;
        ScriptingInvocation invocation(Subject(), "Throw");
        invocation.arguments.AddString("lane jammed");
        invocation.logException = logs;

        EXPECT_EQ(invocation.InvokeChecked(), nullptr);
        // An assertion, not an expectation, because the next line dereferences the exception to
        // read its class.
        ASSERT_NE(invocation.exception, nullptr);
        EXPECT_STREQ(mono_class_get_name(mono_object_get_class(invocation.exception)), "InvalidOperationException");
        if (logs)
            EXPECT_THAT(log.Messages(), ElementsAre(HasSubstr("lane jammed")));
        else
            EXPECT_THAT(log.Messages(), IsEmpty());
    }
}

// A missing class and a missing method each give null and one error naming what was sought. No
// exception pointer is passed, so the log is where the reason is found.
TEST_F(ScriptingInvocationTests, StaticCallsByNameReportWhatIsMissing)
{
    LogCapture log;

    EXPECT_EQ(InvokeStaticMethodByClassName("NoSuchClass", "Run", nullptr), nullptr);
    EXPECT_EQ(InvokeMethodByName(Subject(), "NoSuchMethod", nullptr), nullptr);
    EXPECT_THAT(log.Errors(),
                ElementsAre("Couldn't call method Run because the class NoSuchClass couldn't be found.",
                            "Couldn't call method NoSuchMethod in class InvocationSubject because it wasn't found."));
}

TEST(ScriptLocationTests, FindsTheFrameThatPointsIntoTheScripts)
{
    // An empty file together with line -1 stands for a trace in which no location was found.
    struct Case
    {
        std::string_view trace;
        std::string_view projectFolder;
        std::string file;
        int line;
    };
    // With a project folder, the first frame whose path is relative or lies under that folder
    // wins: /build/Engine.cs:40 is passed over for Scripts/Lane.cs:12. When no frame qualifies, as
    // with the lone /build/Engine.cs:40, that frame is still the answer. Backslashes come back as
    // forward slashes, and a frame without "(at file:line)" gives no location.
    const Case cases[] = {
        {"Lane.Play () (at Scripts/Lane.cs:12)\n", "", "Scripts/Lane.cs", 12},
        {"Lane.Play () (at Scripts\\Play\\Lane.cs:7)\n", "", "Scripts/Play/Lane.cs", 7},
        {"Engine.Run () (at /build/Engine.cs:40)\nLane.Play () (at Scripts/Lane.cs:12)\n", "/project/",
         "Scripts/Lane.cs", 12},
        {"Engine.Run () (at /build/Engine.cs:40)\nEngine.Step () (at /build/Step.cs:8)\nLane.Play () (at "
         "Scripts/Lane.cs:12)\n",
         "/project/", "Scripts/Lane.cs", 12},
        {"Lane.Play () (at /project/Scripts/Lane.cs:3)\nBoard.Run () (at Board.cs:9)\n", "/project/",
         "/project/Scripts/Lane.cs", 3},
        {"Engine.Run () (at /build/Engine.cs:40)\n", "/project/", "/build/Engine.cs", 40},
        {"Lane.Play () in Lane.cs\n", "", "", -1},
        {"Lane.Play () (at Lane.cs)\n", "", "", -1},
    };
    for (const Case& example : cases)
    {
        const ScriptLocation location = ExtractFileAndLineFromStackTrace(example.trace, example.projectFolder);

        EXPECT_EQ(location.file, example.file) << example.trace;
        EXPECT_EQ(location.line, example.line) << example.trace;
    }
}
} // namespace
