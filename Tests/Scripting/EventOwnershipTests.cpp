// A managed Event made over a record of the engine does not own it: letting the event go leaves the record alone,
// while one made by the script frees its own.
#include "Input/InputEvent.h"
#include "Scripting/ScriptingExceptions.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/exception.h>

#include <gmock/gmock.h>

namespace
{
MonoClass* EventClass()
{
    return ScriptingTestEngine::FindClass("VeltoEngine", "Event");
}

MonoObject* Invoke(const char* description, MonoObject* self, void** arguments)
{
    MonoMethodDesc* desc = mono_method_desc_new(description, true);
    MonoMethod* method = mono_method_desc_search_in_class(desc, EventClass());
    mono_method_desc_free(desc);
    EXPECT_NE(method, nullptr) << description;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, self, arguments, &exception);
    return exception != nullptr ? exception : result;
}

int RawType(MonoObject* event, bool& raised)
{
    MonoObject* result = Invoke("VeltoEngine.Event:get_rawType()", event, nullptr);
    raised = mono_object_isinst(result, mono_get_exception_class()) != nullptr;
    return raised ? -1 : *static_cast<int*>(mono_object_unbox(result));
}
} // namespace

TEST(EventOwnership, LettingGoOfAnEventOverAnEngineRecordLeavesTheRecord)
{
    InputEvent record;
    record.type = InputEventType::KeyDown;
    record.commandName = "kept";
    MonoObject* event = mono_object_new(mono_domain_get(), EventClass());
    void* pointer = &record;
    void* arguments[] = {&pointer};
    Invoke("VeltoEngine.Event:.ctor(intptr)", event, arguments);
    bool raised = false;
    EXPECT_EQ(RawType(event, raised), static_cast<int>(InputEventType::KeyDown));

    // What the finaliser does; a record on the stack that it freed would break the test.
    Invoke("VeltoEngine.Event:Cleanup()", event, nullptr);
    Invoke("VeltoEngine.Event:Cleanup()", event, nullptr);

    EXPECT_EQ(record.commandName, "kept");
    RawType(event, raised);
    EXPECT_TRUE(raised) << "the event no longer points at the record";
}

TEST(EventOwnership, AnEventMadeByAScriptFreesItsOwnRecordOnce)
{
    MonoObject* event = mono_object_new(mono_domain_get(), EventClass());
    Invoke("VeltoEngine.Event:.ctor()", event, nullptr);
    bool raised = true;
    EXPECT_EQ(RawType(event, raised), static_cast<int>(InputEventType::Ignore));

    Invoke("VeltoEngine.Event:Cleanup()", event, nullptr);
    Invoke("VeltoEngine.Event:Cleanup()", event, nullptr);
    RawType(event, raised);
    EXPECT_TRUE(raised);
}
