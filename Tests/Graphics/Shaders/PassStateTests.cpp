/*
 * Checks how a parsed pass state becomes device values: common stencil settings land on the face
 * that culling leaves visible, and float or vector values resolve from literals, the given sheet
 * or the global one.
 */
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PassState.h"
#include "Graphics/Shaders/PropertySheet.h"

#include <gtest/gtest.h>

using namespace Fenwright;

namespace
{
TEST(PassStateTest, CommonStencilOperationsGoToTheFaceThatIsDrawn)
{
    ParserState state = ParserState::MakeDefault();
    EXPECT_FALSE(MakeStencilState(state).stencilEnable);

    state.stencil = StencilFace{.pass = 2, .fail = 0, .zFail = 0, .comp = kCompareEqual};
    GfxStencilState drawnFront = MakeStencilState(state);
    EXPECT_TRUE(drawnFront.stencilEnable);
    EXPECT_EQ(drawnFront.front.comp, kCompareEqual);
    EXPECT_EQ(drawnFront.front.pass, 2);
    EXPECT_EQ(drawnFront.back.comp, kCompareAlways);

    // Culling front faces moves the same settings to the back, and the front returns to compare
    // always with pass 0.
    state.cull = kCullFront;
    GfxStencilState drawnBack = MakeStencilState(state);
    EXPECT_EQ(drawnBack.back.comp, kCompareEqual);
    EXPECT_EQ(drawnBack.front.comp, kCompareAlways);
    EXPECT_EQ(drawnBack.front.pass, 0);
}

TEST(PassStateTest, ValuesResolveThroughTheGlobalSheet)
{
    CleanupGlobals();
    PropertySheet sheet;
    const int fogStart = FastPropertyName::Init("_FogStartHere");
    GetGlobalProperties().SetFloat(fogStart, 12.0f);
    EXPECT_EQ(ResolveFloatProperty(FloatVal::Literal(3.0f), sheet), 3.0f);
    EXPECT_EQ(ResolveFloatProperty(FloatVal{0.0f, fogStart}, sheet), 12.0f);

    VectorVal mixed = VectorVal::Literal(1, 2, 3, 4);
    // Only component 1 names a property, so (1, 2, 3, 4) resolves to (1, 12, 3, 4).
    mixed.components[1] = FloatVal{0.0f, fogStart};
    EXPECT_EQ(ResolveVectorProperty(mixed, sheet), (Vector4{1, 12, 3, 4}));
    const int tint = FastPropertyName::Init("_Tint");
    sheet.SetVector(tint, {0.5f, 0.5f, 0.5f, 1});
    VectorVal whole;
    whole.property = tint;
    EXPECT_EQ(ResolveVectorProperty(whole, sheet), (Vector4{0.5f, 0.5f, 0.5f, 1}));
    // The global sheet outlives this test, and no fixture empties it, so 12 would otherwise stay
    // for later tests.
    CleanupGlobals();
}
} // namespace
