// What scripts read of the graphics device's capabilities through SystemInfo.
#include "Graphics/Device/GraphicsCaps.h"
#include "Scripting/ScriptingInvocation.h"

#include <gmock/gmock.h>

namespace
{
// Calls a static getter by its method name, so the get_ prefix is part of what is passed.
MonoObject* Read(const char* property)
{
    ScriptingInvocation invocation("VeltoEngine", "SystemInfo", property);
    return invocation.InvokeChecked();
}

// T must be the exact type the getter returns, as the unboxed memory is read without conversion. A
// null result fails the test but yields T(), so the test goes on.
template <typename T>
T ReadValue(const char* property)
{
    MonoObject* boxed = Read(property);
    EXPECT_NE(boxed, nullptr) << property;
    return boxed != nullptr ? *static_cast<T*>(mono_object_unbox(boxed)) : T();
}

TEST(SystemInfoGraphics, TheShaderLevelAndImageEffectsFollowTheCapabilities)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The reference reaches the live capabilities, so this copy is put back at the end.
    // Expectations, unlike assertions, let a failing test get that far.
    const GraphicsCaps saved = caps;
    caps.shaderCaps = 30;
    caps.hasRenderToTexture = true;
    caps.npotRT = kNPOTRestricted;
    EXPECT_EQ(ReadValue<int>("get_graphicsShaderLevel"), 30);
    EXPECT_TRUE(ReadValue<bool>("get_supportsImageEffects"));

    caps.shaderCaps = 6;
    caps.npotRT = kNPOTNone;
    EXPECT_EQ(ReadValue<int>("get_graphicsShaderLevel"), 6);
    EXPECT_FALSE(ReadValue<bool>("get_supportsImageEffects")) << "only power-of-two render textures";
    caps.npotRT = kNPOTFull;
    caps.hasRenderToTexture = false;
    EXPECT_FALSE(ReadValue<bool>("get_supportsImageEffects")) << "no render textures";
    caps = saved;
}
} // namespace
