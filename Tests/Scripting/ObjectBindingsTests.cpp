#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/Transform.h"
#include "Scripting/ScriptingWrapper.h"
#include "Tests/Scripting/ScriptingTestEngine.h"
#include "Tests/Support/MathMatchers.h"

#include <gmock/gmock.h>

namespace
{
TEST(ObjectBindingsTests, InstantiatesAtAPositionAndRotation)
{
    GameObject& note = CreateGameObjectWithTransform("Note");
    MonoMethod* instantiate =
        mono_class_get_method_from_name(ScriptingTestEngine::FindClass("VeltoEngine", "Object"), "Instantiate", 3);
    Vector3f position(1.0f, 2.0f, 3.0f);
    Quaternionf rotation(0.0f, 0.0f, 0.70710678f, 0.70710678f);
    void* arguments[] = {ObjectToScriptingWrapper(&note), &position, &rotation};

    MonoObject* exception = nullptr;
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
} // namespace
