// Scripting hooks that are connected for as long as they exist. A call that the test has not announced
// with EXPECT_CALL does nothing and answers zero or null.
#pragma once

#include "Objects/Object.h"
#include "Objects/ScriptingHooks.h"

#include <gmock/gmock.h>

class ScriptingHooksCalls : public ScriptingHooks
{
public:
    ScriptingHooksCalls() { SetScriptingHooks(this); }
    ~ScriptingHooksCalls() override { SetScriptingHooks(nullptr); }

    MOCK_METHOD(void, CopyScriptReference, (Object&, Object&), (override));
    MOCK_METHOD(int, GetScriptExecutionOrder, (Object&), (override));
    MOCK_METHOD(ScriptingGCHandle, ScriptingGCHandleNew, (ScriptingObject*), (override));
    MOCK_METHOD(void, ScriptingGCHandleFree, (ScriptingGCHandle), (override));
    MOCK_METHOD(void, ScriptingWrapperClearNativePointer, (ScriptingObject*), (override));
};

using MockScriptingHooks = testing::NiceMock<ScriptingHooksCalls>;
