// Real drawing on Mesa through the device: fixed-function passes made into GLSL, written GLSL programs, render
// targets, grabbing, batching and the paths a changed capability record opens. Pixels are read back; each test
// also leaves a PNG beside the test program.
#include "Core/Memory/Allocators/BaseAllocator.h"
#include "Core/Memory/MemoryManager.h"
#include "Core/Threads/JobScheduler.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Meshes/SkinMeshInfo.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/ParseTree.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/TextureStage.h"
#include "Graphics/Textures/TextureDecompression.h"
#include "Platform/Displays/SurfaceBlitter.h"
#include "Tests/Graphics/Device/QuadGeometry.h"
#include "Tests/Support/GraphicsTest.h"

#include <GLES2/gl2.h>

#include <functional>
#include <memory>

using Fenwright::FastPropertyName;
using Fenwright::MakeCombiner;

namespace
{
using Color = std::array<std::uint8_t, 4>;

constexpr Color kRed = {255, 0, 0, 255};
constexpr Color kWhite = {255, 255, 255, 255};

// Gives the buffer back to whichever device is current when the pointer dies, so a VBOPtr must not
// outlive the device that created its buffer.
struct VBODeleter
{
    void operator()(VBO* vbo) const { GetGfxDevice().DeleteVBO(vbo); }
};
using VBOPtr = std::unique_ptr<VBO, VBODeleter>;

VBOPtr UploadGeometry(const QuadGeometry& geometry)
{
    VBOPtr vbo(GetGfxDevice().CreateVBO());
    vbo->UpdateVertexData(geometry.GetVertexData());
    vbo->UpdateIndexData(geometry.GetIndexData());
    return vbo;
}

// Uploads the geometry into a buffer of its own, draws all its indices from byte 0 over its whole
// vertex range and drops the buffer on return. Shaders, stages, depth and blend state are whatever
// the test set on the device before.
void Draw(const QuadGeometry& geometry, int topology = kPrimitiveTriangles)
{
    VBOPtr vbo = UploadGeometry(geometry);
    vbo->DrawVBO(VertexChannelBindings::MakeDefault(), 0, static_cast<std::uint32_t>(geometry.indices.size()), topology,
                 0, static_cast<std::uint32_t>(geometry.vertices.size()));
}

// Format code 4 takes four bytes a texel in red, green, blue, alpha order. The data must hold
// every level in a row, largest first: 3 x 3 with two levels is 36 + 4 bytes. A failed upload
// fails the test but still returns the id, because ASSERT cannot be used in a function that
// returns a value.
TextureID MakeTexture(int width, int height, const std::vector<std::uint8_t>& rgba, int mipCount = 1)
{
    GfxDevice& device = GetGfxDevice();
    const TextureID id = device.CreateTextureID();
    EXPECT_TRUE(device.UploadTexture2D(id, Fenwright::kTexDim2D, rgba.data(), rgba.size(), width, height, 4, mipCount,
                                       kUploadTextureCreate, 0, 0, 0));
    // Nearest filtering and clamping make each pixel read back one exact texel, without mixing at
    // texel borders or wrapping at the edges. Mip levels are asked for only when the upload
    // brought more than one.
    device.SetTextureParams(id, Fenwright::kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, mipCount > 1, 0);
    return id;
}

// Builds a sheet entry for a plain 2D texture. The matrix and the tex-gen mode keep their
// defaults; a test that wants the coordinates placed differently changes them on the returned copy
// before adding it to the sheet.
Fenwright::TexEnv TexEnvFor(TextureID texture)
{
    Fenwright::TexEnv texEnv;
    texEnv.assignedTextureID = texture;
    texEnv.effectiveTextureID = texture;
    texEnv.currentDimension = Fenwright::kTexDim2D;
    texEnv.declaredDimension = Fenwright::kTexDim2D;
    return texEnv;
}

// One stage that shows its texture as it is.
Fenwright::TextureStage TextureOnly(std::int32_t texture)
{
    Fenwright::TextureStage stage;
    stage.texture = texture;
    return stage;
}

// Each test fills the property sheet, binds stages or a program, draws quads and reads pixels,
// which count from the lower left corner. Device state stays as set from one draw to the next, so
// a test that draws several quads changes only what differs between them.
class DeviceDraw : public GraphicsTest
{
protected:
    // Makes the fixed-function path current. The sheet must already hold the textures the stages
    // name, since creation gets it as well. The ASSERT leaves only this function, so after a
    // failure the calling test runs on without the new stages.
    void BindStages(std::vector<Fenwright::TextureStage> stages)
    {
        m_Combiners =
            Device().CreateTextureCombiners(static_cast<int>(stages.size()), stages.data(), &m_Sheet, true, false);
        ASSERT_NE(m_Combiners, nullptr);
        // An empty shader list takes away a program bound earlier in the test; without this the
        // next draw could still run that program instead of the stages set below.
        Device().SetShaders({}, &m_Sheet);
        Device().SetTextureCombiners(m_Combiners, &m_Sheet);
    }

    // A quad over the whole target showing one texture.
    void DrawTextureFullScreen(TextureID texture)
    {
        // The same property name serves each call, so a second call replaces the texture shown by
        // the first. The render target test relies on this when it shows the target and then the
        // grab.
        const std::int32_t name = FastPropertyName::Init("_ShownTex");
        m_Sheet.AddTextureProperty(name, TexEnvFor(texture));
        BindStages({TextureOnly(name)});
        QuadGeometry quad;
        quad.AddQuad(-1, -1, 1, 1, 0, kWhite);
        Draw(quad);
    }

    // The device is handed the address of this sheet with shaders and combiners alike. As a member
    // it lives through the whole test body, longer than the draws that read it.
    Fenwright::PropertySheet m_Sheet;
    TextureCombinersHandle* m_Combiners = nullptr;
};
} // namespace

// Traced for the left half: stage 0 gives (255, 128, 0) * (128, 255, 255) = (128, 128, 0). Stage 1
// multiplies by (255, 255, 128) and adds 0.25 * 255 to blue, which makes (128, 128, 64). The quad
// ends at x = 0, so pixel 48 keeps the black of the clear.
TEST_F(DeviceDraw, TwoCombinerStagesMultiplyTheVertexColourAndAddAConstant)
{
    const std::int32_t first = FastPropertyName::Init("_First");
    const std::int32_t second = FastPropertyName::Init("_Second");
    m_Sheet.AddTextureProperty(first, TexEnvFor(MakeTexture(1, 1, {255, 128, 0, 255})));
    m_Sheet.AddTextureProperty(second, TexEnvFor(MakeTexture(1, 1, {255, 255, 128, 255})));

    Fenwright::TextureStage stage0 = TextureOnly(first);
    stage0.colorCombiner =
        MakeCombiner(1, Fenwright::kCombinerTexture, Fenwright::kCombinerMultiply, Fenwright::kCombinerPrimary);
    // previous * texture + constant
    Fenwright::TextureStage stage1 = TextureOnly(second);
    // In the multiply-add form the operation slot also carries an operand: the form flag is
    // combined with the texture, which becomes the factor, and the last argument is the one added.
    stage1.colorCombiner = MakeCombiner(
        1, Fenwright::kCombinerPrevious,
        std::uint32_t{Fenwright::kCombinerMultiplyAddForm} | Fenwright::kCombinerTexture, Fenwright::kCombinerConstant);
    stage1.constantColor = Fenwright::VectorVal::Literal(0, 0, 0.25f, 0);
    stage1.hasConstantColor = true;
    BindStages({stage0, stage1});

    QuadGeometry quad;
    quad.AddQuad(-1, -1, 0, 1, 0, {128, 255, 255, 255});
    Draw(quad);
    SavePng("TwoCombinerStages");
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {128, 128, 64, 255})) << int(ReadPixel(16, 32)[2]);
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {0, 0, 0, 255}));
}

// Creation answers null for a combiner it cannot build. Each case breaks one thing alone: the
// scale, the operation, the number of stages, the texture dimension.
TEST_F(DeviceDraw, CombinersTheDeviceCannotExpressAreRefused)
{
    Fenwright::TextureStage stage;
    stage.colorCombiner = MakeCombiner(3, Fenwright::kCombinerTexture, 0, 0); // a scale of 3
    EXPECT_EQ(Device().CreateTextureCombiners(1, &stage, &m_Sheet, false, false), nullptr);
    stage.colorCombiner = MakeCombiner(1, Fenwright::kCombinerTexture, 5, 0); // no operation 5
    EXPECT_EQ(Device().CreateTextureCombiners(1, &stage, &m_Sheet, false, false), nullptr);
    // Default stages, one more than the texture units the device reports, so the count is what
    // gets them refused whatever the driver's limit is.
    std::vector<Fenwright::TextureStage> tooMany(static_cast<std::size_t>(GetGraphicsCaps().maxTexUnits + 1));
    EXPECT_EQ(Device().CreateTextureCombiners(static_cast<int>(tooMany.size()), tooMany.data(), &m_Sheet, false, false),
              nullptr);
    // No texture is assigned here: the dimension declared in the sheet is enough for the refusal,
    // before a draw could bind anything.
    Fenwright::TexEnv volume;
    volume.declaredDimension = Fenwright::kTexDim3D;
    m_Sheet.AddTextureProperty(FastPropertyName::Init("_Volume"), volume);
    stage = TextureOnly(FastPropertyName::Init("_Volume"));
    EXPECT_EQ(Device().CreateTextureCombiners(1, &stage, &m_Sheet, false, false), nullptr);
}

TEST_F(DeviceDraw, TextureMatricesAndTexGenPlaceTheStageCoordinates)
{
    // Red on the left texel, green on the right.
    const TextureID id = MakeTexture(2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    const std::int32_t name = FastPropertyName::Init("_Placed");
    Fenwright::TexEnv halved = TexEnvFor(id);
    // At pixel 28 the quad's own u is 28.5 / 32 = 0.89, which would read green. Halved it is 0.45
    // and reads red, so the check at that pixel shows that the matrix was applied.
    halved.matrix[0] = 0.5f; // u from 0 to one half: the left texel only
    // The flag has to change together with the matrix, as it would otherwise still declare the
    // matrix an identity.
    halved.identityMatrix = false;
    m_Sheet.AddTextureProperty(name, halved);
    BindStages({TextureOnly(name)});
    QuadGeometry left;
    left.AddQuad(-1, -1, 0, 1, 0, kWhite);
    Draw(left);

    // Object-linear tex-gen: the coordinates are the positions, -1 to 1 across the target, clamped.
    Fenwright::TexEnv generated = TexEnvFor(id);
    generated.texGenMode = kTexGenObject;
    m_Sheet.AddTextureProperty(name, generated);
    // The stages are created again from the changed sheet entry, so the generated coordinates
    // replace the matrix of the first draw.
    BindStages({TextureOnly(name)});
    QuadGeometry right;
    right.AddQuad(0, -1, 1, 1, 0, kWhite);
    Draw(right);
    SavePng("TexturePlacement");
    EXPECT_TRUE(IsNearColor(ReadPixel(28, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(40, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(60, 32), {0, 255, 0, 255}));
    // A stage with a texture matrix and a stage with tex-gen need different generated programs, so
    // two draws must leave at least two. The cast is valid because the fixture's device is a
    // GfxDeviceGLES20.
    EXPECT_GE(static_cast<GfxDeviceGLES20&>(Device()).GetFixedFunctionProgramCount(), 2u);
}

// The reference is 0.5 and the vertex alphas lie on either side of it: 64 / 255 = 0.25 is
// discarded and leaves the black background, 192 / 255 = 0.75 passes and is written.
TEST_F(DeviceDraw, AlphaTestDiscardsFragmentsThatFailTheComparison)
{
    GfxBlendState blend;
    blend.alphaTest = 5; // Greater
    Device().SetBlendState(Device().CreateBlendState(blend), 0.5f);
    QuadGeometry quads;
    quads.AddQuad(-1, -1, 0, 1, 0, {255, 0, 0, 64});
    quads.AddQuad(0, -1, 1, 1, 0, {0, 255, 0, 192});
    Draw(quads);
    SavePng("AlphaTest");
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {0, 0, 0, 255}));
    // The back buffer may keep no alpha of its own.
    Color kept = ReadPixel(48, 32);
    // Alpha is set to the expected value, so the comparison below judges only red, green and blue.
    kept[3] = 192;
    EXPECT_TRUE(IsNearColor(kept, {0, 255, 0, 192}));
}

// A pass that writes no depth and tests less or equal cannot fail where the depth is all at the far plane, so the
// device leaves the software driver's test out there; wherever a draw, a clear to another depth or a clear of part of
// the target may have left something nearer, the test stays and hides what lies behind.
TEST_F(DeviceDraw, TheDepthTestIsLeftOutOnlyWhereItCannotFail)
{
    // Both states keep the default comparison, less or equal, and differ only in whether they
    // write depth. The device may leave the test out for the first alone, since a pass that writes
    // depth needs the test enabled in GL for its writes to happen.
    GfxDepthState testsOnly;
    testsOnly.depthWrite = false;
    const DeviceDepthState* behind = Device().CreateDepthState(testsOnly);
    const DeviceDepthState* writing = Device().CreateDepthState(GfxDepthState{});
    QuadGeometry nearRed;
    // Depth is (z + 1) / 2 here: the red quad at z = 0 stores 0.5 and the blue one at z = 0.5
    // comes to 0.75. Blue therefore passes against the far plane at 1.0 and fails both behind red
    // and after a clear to 0.6.
    nearRed.AddQuad(-1, -1, 1, 1, 0, {255, 0, 0, 255});
    QuadGeometry fartherBlue;
    fartherBlue.AddQuad(-1, -1, 1, 1, 0.5f, {0, 0, 255, 255});
    const std::array<int, 4> red = {255, 0, 0, 255};
    const std::array<int, 4> blue = {0, 0, 255, 255};
    const std::array<int, 4> black = {0, 0, 0, 255};
    struct Case
    {
        const char* name;
        // Run after a whole clear to black and the far plane, before the blue quad is drawn.
        std::function<void()> before;
        std::array<int, 4> left;
        std::array<int, 4> right;
        // Whether GL's own depth test should be off after the blue draw. It is separate from the
        // colours because a draw that passes looks the same with the test on or off.
        bool testLeftOut;
    };
    const Case cases[] = {
        {"after the clear alone", [] {}, blue, blue, true},
        {"behind a quad that wrote its depth",
         [&] {
             Device().SetDepthState(writing);
             Draw(nearRed);
         },
         red, red, false},
        {"behind a quad, its left half cleared again",
         [&] {
             Device().SetDepthState(writing);
             Draw(nearRed);
             // Only the left 32 columns go back to the far plane. Blue shows there, yet the right
             // half still holds 0.5, so the device has to keep the test for the whole draw.
             Device().SetScissorRect(0, 0, 32, 64);
             Device().Clear(kClearDepth, {}, 1.0f, 0);
             Device().DisableScissor();
         },
         blue, red, false},
        {"after a clear to a nearer depth", [&] { Device().Clear(kClearDepth, {}, 0.6f, 0); }, black, black, false},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        // Starts each case from a known depth. The case before left a state with depth writes off,
        // and GL's depth mask also blocks clears, so the device has to open the mask for this to
        // take effect.
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        testCase.before();
        Device().SetDepthState(behind);
        Draw(fartherBlue);
        // Asks GL itself rather than the device, and only after the draw, the call for which the
        // device decides about the test.
        EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST) == GL_FALSE, testCase.testLeftOut);
        EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), testCase.left));
        EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), testCase.right));
    }
}

// Both halves are set up for a fog factor of one half, so red over blue fog gives (128, 0, 128) in
// each. Mode 1 is linear: (end - z) / (end - start) = (1 - 0.5) / 1. Mode 2 is exponential:
// exp(-density * z).
TEST_F(DeviceDraw, LinearAndExponentialFogBlendTowardsTheFogColour)
{
    GfxFogParams fog;
    fog.mode = 1;
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color = {0, 0, 1, 1};
    Device().EnableFog(fog);
    QuadGeometry left;
    left.AddQuad(-1, -1, 0, 1, 0.5f, kRed); // half way into the fog
    Draw(left);

    fog.mode = 2;
    fog.density = 1.0f;
    Device().EnableFog(fog);
    QuadGeometry right;
    right.AddQuad(0, -1, 1, 1, 0.6931472f, kRed); // exp(-ln 2) = one half
    Draw(right);
    SavePng("Fog");
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {128, 0, 128, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {128, 0, 128, 255}));

    // Covers the lower half of the earlier quads once more, at a depth where fog would tint it.
    // Plain red at pixel (16, 16) shows that the fog is really off again.
    Device().DisableFog();
    QuadGeometry clear;
    clear.AddQuad(-1, -1, 1, 0, 0.5f, kRed);
    Draw(clear);
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 16), {255, 0, 0, 255}));
}

TEST_F(DeviceDraw, VertexLightsFromTheBuiltinBlockLightAQuad)
{
    Device().SetFixedFunctionLighting(true, false, 0);
    Device().SetMaterial({1, 1, 1, 1}, {1, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0.0f);
    Device().SetAmbient({0.2f, 0.2f, 0.2f, 1});
    GfxVertexLight front;
    // The last component tells the kinds of light apart: with 0 the vector is a direction, with 1
    // a place.
    front.position = {0, 0, 1, 0};
    front.color = {0.5f, 0.5f, 0.5f, 1};
    Device().SetLight(0, front);
    Device().DisableLights(1);
    QuadGeometry left;
    left.AddQuad(-1, -1, -0.34f, 1, 0, kWhite);
    Draw(left);

    GfxVertexLight slanted = front;
    slanted.position = {0, 0.8660254f, 0.5f, 0}; // 60 degrees off the normal
    Device().SetLight(0, slanted);
    QuadGeometry middle;
    middle.AddQuad(-0.33f, -1, 0.33f, 1, 0, kWhite);
    Draw(middle);

    GfxVertexLight point;
    point.position = {0, 0, 2, 1};
    // The light stands two units in front of the quad, twice its range, so it adds nothing and the
    // ambient 51 is all that remains.
    point.range = 1.0f; // the quad lies out of its reach
    Device().SetLight(0, point);
    QuadGeometry right;
    right.AddQuad(0.34f, -1, 1, 1, 0, kWhite);
    Draw(right);
    SavePng("VertexLit");
    EXPECT_TRUE(IsNearColor(ReadPixel(8, 32), {179, 51, 51, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {115, 51, 51, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(56, 32), {51, 51, 51, 255}));
}

// Follows one written program through its life: compiled from a single text, its uniform found and
// fed from the sheet, then drawn plain, with fog, and with a renderer's own value. The shader
// ignores the vertex colour, so the red of the quads must never show.
TEST_F(DeviceDraw, GlslProgramReadsItsPropertiesAndGetsAFogVariant)
{
    Fenwright::ParserSubProgram source;
    // One text holds both stages. It is compiled once with VERTEX defined and once with FRAGMENT,
    // and what stands outside the two sections belongs to both.
    source.text = "!!GLES\n"
                  "#ifdef VERTEX\n"
                  "attribute vec4 velto_Vertex;\n"
                  "uniform mat4 velto_MatrixMVP;\n"
                  "void main()\n{\n  gl_Position = velto_MatrixMVP * velto_Vertex;\n}\n"
                  "#endif\n"
                  "#ifdef FRAGMENT\n"
                  "precision mediump float;\n"
                  "uniform vec4 _Tint;\n"
                  "void main()\n{\n  gl_FragColor = _Tint;\n}\n"
                  "#endif\n";
    std::unique_ptr<GpuProgram> program = Device().CreateGpuProgram(source, nullptr);
    ASSERT_TRUE(program->IsSupported());
    const std::int32_t tint = FastPropertyName::Init("_Tint");
    // The property is known from the program's uniforms alone; nothing else in the test tells the
    // program about _Tint.
    EXPECT_TRUE(program->GetParams().GetUsedProperties().contains(tint));
    m_Sheet.SetVector(tint, {0, 1, 0, 1});
    // The program goes into the fragment slot only, although it brings the vertex stage too; the
    // other slots stay null.
    Device().SetShaders({nullptr, program.get(), nullptr, nullptr, nullptr, nullptr}, &m_Sheet);
    EXPECT_TRUE(Device().IsShaderActive(kShaderFragment));
    QuadGeometry left;
    left.AddQuad(-1, -1, 0, 1, 0.5f, kRed);
    Draw(left);

    // The shader text knows nothing of fog, so the device has to draw with a variant of the
    // program that adds it. At z = 0.5 the green tint and the blue fog mix half and half to (0,
    // 128, 128).
    GfxFogParams fog;
    fog.mode = 1;
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color = {0, 0, 1, 1};
    Device().EnableFog(fog);
    QuadGeometry right;
    right.AddQuad(0, -1, 1, 1, 0.5f, kRed);
    Draw(right);
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {0, 128, 128, 255}));

    // A renderer's own properties win over the material's for the draws it makes.
    Device().DisableFog();
    Fenwright::PropertySheet block;
    block.SetVector(tint, {1, 1, 0, 1});
    // The sheet still says green, so yellow at pixel (32, 60) can only come from this block.
    Device().SetRendererPropertyBlock(&block);
    QuadGeometry top;
    top.AddQuad(-1, 0.5f, 1, 1, 0.5f, kRed);
    Draw(top);
    // The device was given the address of a local sheet, so it is taken back before that sheet
    // goes out of scope and before later draws could read it.
    Device().SetRendererPropertyBlock(nullptr);
    SavePng("GlslProgram");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 60), {255, 255, 0, 255}));
}

// A draw that the camera found to magnify its texture reads the base level alone; the draws after it, of a program
// or of the fixed-function stages, read the mip chain again where they minify the texture.
TEST_F(DeviceDraw, AMagnifiedTextureIsReadAtItsBaseLevelForItsDrawAlone)
{
    // 8 x 8 red, then green, blue and white levels.
    std::vector<std::uint8_t> levels;
    const std::array<std::array<std::uint8_t, 4>, 4> colors = {
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}};
    for (int level = 0; level < 4; ++level)
    {
        // Each level has a quarter of the texels of the one before: 64, 16, 4 and 1, which is 85
        // texels or 340 bytes in all.
        for (int texel = 0; texel < (64 >> (2 * level)); ++texel)
            levels.insert(levels.end(), colors[level].begin(), colors[level].end());
    }
    const TextureID texture = MakeTexture(8, 8, levels, 4);
    Fenwright::ParserSubProgram source;
    source.text =
        "!!GLES\n"
        "varying mediump vec2 uv;\n"
        "#ifdef VERTEX\n"
        "attribute vec4 velto_Vertex;\n"
        "attribute vec4 velto_MultiTexCoord0;\n"
        "uniform mat4 velto_MatrixMVP;\n"
        "void main()\n{\n  gl_Position = velto_MatrixMVP * velto_Vertex;\n  uv = velto_MultiTexCoord0.xy;\n}\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision mediump float;\n"
        "uniform sampler2D _MainTex;\n"
        "void main()\n{\n  gl_FragColor = texture2D(_MainTex, uv);\n}\n"
        "#endif\n";
    std::unique_ptr<GpuProgram> program = Device().CreateGpuProgram(source, nullptr);
    ASSERT_TRUE(program->IsSupported());
    m_Sheet.AddTextureProperty(FastPropertyName::Init("_MainTex"), TexEnvFor(texture));
    // The whole texture over 2 x 2 pixels in the middle: a quarter of its base level's size, its third level.
    QuadGeometry small;
    // Two pixels span eight texels, four texels a pixel, and log2(4) = 2 picks the blue level. The
    // colour read back thus names the mip level that was sampled.
    small.AddQuad(-2.0f / 64, -2.0f / 64, 2.0f / 64, 2.0f / 64, 0, kWhite);
    // Clears before each draw, so the colour read is from this draw alone and the depth left by
    // the last one plays no part. The quad covers pixels 31 and 32 in both directions.
    const auto drawn = [&] {
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        Draw(small);
        return ReadPixel(32, 32);
    };
    Device().SetShaders({nullptr, program.get(), nullptr, nullptr, nullptr, nullptr}, &m_Sheet);
    EXPECT_TRUE(IsNearColor(drawn(), {0, 0, 255, 255}));
    Device().SetMagnifiedTexture(texture);
    EXPECT_TRUE(IsNearColor(drawn(), {255, 0, 0, 255}));
    // Zero ends the magnified state. The blue that follows shows that the texture's mip filter was
    // restored and not left at the base level.
    Device().SetMagnifiedTexture(0);
    EXPECT_TRUE(IsNearColor(drawn(), {0, 0, 255, 255}));
    // The fixed-function stages bind the texture their own way, after a magnified draw too.
    Device().SetMagnifiedTexture(texture);
    // The colour does not matter here. The draw only leaves the texture bound in its magnified
    // state, so that the fixed-function path has something to undo.
    drawn();
    Device().SetMagnifiedTexture(0);
    const std::int32_t shown = FastPropertyName::Init("_ShownTex");
    m_Sheet.AddTextureProperty(shown, TexEnvFor(texture));
    BindStages({TextureOnly(shown)});
    EXPECT_TRUE(IsNearColor(drawn(), {0, 0, 255, 255}));
}

// Creation returns an object even on failure, which is why the results are dereferenced without a
// check; callers learn of a failure through IsSupported.
TEST_F(DeviceDraw, BrokenGlslProgramsAreUnsupported)
{
    // The header is right, but the text has no VERTEX or FRAGMENT section.
    Fenwright::ParserSubProgram noStages;
    noStages.text = "!!GLES\nvoid main() {}\n";
    EXPECT_FALSE(Device().CreateGpuProgram(noStages, nullptr)->IsSupported());
    Fenwright::ParserSubProgram wontCompile;
    // Only the vertex stage names an undeclared variable. The fragment stage is valid, so one
    // stage that does not compile is enough to make the program unsupported.
    wontCompile.text = "!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = nothing; }\n#endif\n"
                       "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    EXPECT_FALSE(Device().CreateGpuProgram(wontCompile, nullptr)->IsSupported());
    Fenwright::ParserSubProgram otherDevice;
    // A text with another device's header is turned down as well.
    otherDevice.text = "!!ARBfp1.0\nEND\n";
    EXPECT_FALSE(Device().CreateGpuProgram(otherDevice, nullptr)->IsSupported());
}

// Takes an image on a round trip: drawn into a texture, shown on the back buffer, copied from
// there into a second texture and shown again.
TEST_F(DeviceDraw, RenderTargetIsDrawnIntoSampledAndGrabbedInto)
{
    GfxDevice& device = Device();
    const TextureID targetTexture = device.CreateTextureID();
    RenderSurface* color = device.CreateRenderColorSurface(targetTexture, 32, 32, 1, 1, Fenwright::kTexDim2D, 0, 0);
    // Texture id 0 means that the depth is never sampled; the surface only serves the depth test
    // of the draws into the target.
    RenderSurface* depth = device.CreateRenderDepthSurface(0, 32, 32, 1, Fenwright::kTexDim2D, 1, 0);
    ASSERT_NE(color, nullptr);
    ASSERT_NE(depth, nullptr);
    device.SetRenderTargets(1, &color, depth, -1, 0);
    EXPECT_EQ(device.GetActiveRenderColorSurface(0), color);
    // The target is smaller than the back buffer, so each change of target is followed by a
    // viewport of the right size; the old one would place the quads wrongly.
    device.SetViewport(0, 0, 32, 32);
    device.Clear(kClearAll, {0, 0, 1, 1}, 1.0f, 0);
    QuadGeometry leftHalf;
    leftHalf.AddQuad(-1, -1, 0, 1, 0, {0, 255, 0, 255});
    Draw(leftHalf);

    // A null colour surface stands for the back buffer. The render texture must be out of the
    // target before it is sampled below, since GL leaves reading from the texture being drawn into
    // undefined.
    RenderSurface* backBuffer = nullptr;
    device.SetRenderTargets(1, &backBuffer, nullptr, -1, 0);
    device.SetViewport(0, 0, kWidth, kHeight);
    DrawTextureFullScreen(targetTexture);
    EXPECT_TRUE(IsNearColor(ReadPixel(8, 32), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(56, 32), {0, 0, 255, 255}));

    // Grab the back buffer's lower-left corner, then show the grab over everything.
    const TextureID grabTexture = device.CreateTextureID();
    RenderSurface* grab = device.CreateRenderColorSurface(grabTexture, 16, 16, 1, 1, Fenwright::kTexDim2D, 0, 0);
    device.GrabIntoRenderTexture(grab, nullptr, 0, 0, 16, 16);
    DrawTextureFullScreen(grabTexture);
    SavePng("RenderTarget");
    // Before the grab this pixel was blue: it lies just right of the middle. The grabbed 16 x 16
    // corner is wholly green, so green here proves that the copy was taken and shown.
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 255, 0, 255}));

    // The back buffer has been the target since before the first showing, so none of these
    // surfaces is bound when it is destroyed.
    device.DestroyRenderSurface(grab);
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
    // The destroy call takes the pointer by reference and clears it, so a caller is not left with
    // a dangling one.
    EXPECT_EQ(color, nullptr);
}

// One buffer holds four quads with two kinds of indices, drawn as two batches of two meshes. Two
// draw calls then stand for four batched ones, and four quads of two triangles make eight
// primitives.
TEST_F(DeviceDraw, StaticBatchingDrawsManyMeshesOfOneBufferInOneCall)
{
    QuadGeometry quads;
    quads.AddQuad(-1, -1, 0, 0, 0, {255, 0, 0, 255});
    quads.AddQuad(0, -1, 1, 0, 0, {0, 255, 0, 255});
    // The last argument stores a quad as four indices instead of the six of two triangles. The
    // index ranges therefore start at bytes 0, 12, 24 and 32, with two bytes an index.
    quads.AddQuad(-1, 0, 0, 1, 0, {0, 0, 255, 255}, true);
    quads.AddQuad(0, 0, 1, 1, 0, {255, 255, 0, 255}, true);
    VBOPtr vbo = UploadGeometry(quads);
    const IndexBufferData indices = quads.GetIndexData();
    Device().BeginFrame();
    Device().ResetFrameStats();
    // Meshes are gathered from index data on the CPU side, and the vertex buffer is named only at
    // the end. That is why a batch can hold just meshes of one buffer and one topology.
    Device().BeginStaticBatching(VertexChannelBindings::MakeDefault(), kPrimitiveTriangles);
    Device().StaticBatchMesh(0, 4, indices, 0, 6);
    Device().StaticBatchMesh(4, 4, indices, 12, 6);
    Device().EndStaticBatching(*vbo, Matrix4x4f::kIdentity, kNoScaleTransform, 0);
    // Quads need a batch of their own, since a batch has a single topology.
    Device().BeginStaticBatching(VertexChannelBindings::MakeDefault(), kPrimitiveQuads);
    Device().StaticBatchMesh(8, 4, indices, 24, 4);
    Device().StaticBatchMesh(12, 4, indices, 32, 4);
    Device().StaticBatchMesh(12, 4, indices, 400, 4); // past the end: left out
    Device().EndStaticBatching(*vbo, Matrix4x4f::kIdentity, kNoScaleTransform, 0);
    SavePng("StaticBatching");
    const GfxDeviceStats& stats = Device().GetFrameStats();
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.batches, 2);
    // The range past the end is not counted either: four, not five.
    EXPECT_EQ(stats.batchedDrawCalls, 4);
    EXPECT_EQ(stats.primitives, 8);
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 16), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 16), {0, 255, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 48), {0, 0, 255, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 48), {255, 255, 0, 255}));
}

TEST_F(DeviceDraw, DynamicBatchingTransformsSmallMeshesIntoOneDraw)
{
    QuadGeometry quad;
    quad.AddQuad(-0.05f, -0.1f, 0.05f, 0.1f, 0, {255, 0, 255, 255});
    const VertexBufferData vertices = quad.GetVertexData();
    const IndexBufferData indices = quad.GetIndexData();
    // The channels must be those the geometry really has, as the batch copies just these for each
    // vertex.
    const std::uint32_t channels = ChannelBit(kChannelPosition) | ChannelBit(kChannelColor);
    constexpr int kMeshes = 10;
    Device().BeginFrame();
    Device().ResetFrameStats();
    // The counts are totals for the whole batch, 40 vertices and 60 indices, so they have to be
    // known before the first mesh is added.
    Device().BeginDynamicBatching(VertexChannelBindings::MakeDefault(), channels, 4 * kMeshes, 6 * kMeshes,
                                  kPrimitiveTriangles);
    for (int mesh = 0; mesh < kMeshes; ++mesh)
    {
        Matrix4x4f matrix;
        // Each mesh brings its own matrix, yet all share one draw. The vertices are therefore
        // transformed on the CPU as they are added, and the centres run from -0.9 to 0.9 in steps
        // of 0.2.
        matrix.SetTranslate({-0.9f + 0.2f * static_cast<float>(mesh), 0.5f, 0});
        Device().DynamicBatchMesh(matrix, vertices, 0, 4, indices, 0, 6);
    }
    Device().EndDynamicBatching(kNoScaleTransform);
    SavePng("DynamicBatching");
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 1);
    EXPECT_EQ(Device().GetFrameStats().batchedDrawCalls, kMeshes);
    for (int mesh = 0; mesh < kMeshes; ++mesh)
    {
        // Turns a mesh's centre into a pixel column: the first is 0.1 * 0.5 * 64 = 3.2, so 3, and
        // the last 1.9 * 0.5 * 64 = 60.8, so 60.
        const int x = static_cast<int>((0.1f + 0.2f * static_cast<float>(mesh)) * 0.5f * kWidth);
        EXPECT_TRUE(IsNearColor(ReadPixel(x, 48), {255, 0, 255, 255})) << mesh;
    }
    // The first quad ends at column 4.8 and the second begins at 8, so column 6 lies between them.
    EXPECT_TRUE(IsNearColor(ReadPixel(6, 48), {0, 0, 0, 255})); // the gap between the first two
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 16), {0, 0, 0, 255}));
}

// A chunk goes through three calls in a fixed order: GetChunk opens room to write into,
// ReleaseChunk says how much was filled, DrawChunk draws that much.
TEST_F(DeviceDraw, DynamicChunkWithoutIndicesDrawsNothing)
{
    DynamicVBO& vbo = Device().GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(vbo.GetChunk(ChannelBit(kChannelPosition), 0, 0, kDrawTriangles, &vertices, &indices));
    EXPECT_NE(vertices, nullptr); // room for 8 vertices even when none were asked for
    // Four vertices but no indices. Triangles are an indexed mode, so the draw below has nothing
    // to go by and must not be counted.
    vbo.ReleaseChunk(4, 0);
    Device().BeginFrame();
    Device().ResetFrameStats();
    vbo.DrawChunk(VertexChannelBindings::MakeDefault());
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 0);

    // More vertices than 16-bit indices reach are refused.
    EXPECT_FALSE(vbo.GetChunk(ChannelBit(kChannelPosition), 65537, 0, kDrawQuads, &vertices, &indices));

    // Quads need no indices.
    ASSERT_TRUE(vbo.GetChunk(ChannelBit(kChannelPosition), 4, 0, kDrawQuads, &vertices, &indices));
    // The refused request opened no chunk, so the next GetChunk worked without a release in
    // between. With only the position channel a vertex is three floats, which lets this array be
    // copied as it is.
    const float corners[4][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    std::memcpy(vertices, corners, sizeof(corners));
    vbo.ReleaseChunk(4, 0);
    vbo.DrawChunk(VertexChannelBindings::MakeDefault());
    EXPECT_EQ(Device().GetFrameStats().drawCalls, 1);
    EXPECT_EQ(Device().GetFrameStats().primitives, 2);
    // The chunk carries no colour channel, and such vertices come out white.
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {255, 255, 255, 255}));
}

// Each mode of the dynamic buffer covers a whole-target quad with its two triangles: indices only for the indexed
// modes, a draw call with two primitives and four vertices in the statistics, and both halves of the target white.
TEST_F(DeviceDraw, EachDynamicChunkModeDrawsBothTrianglesOfAQuad)
{
    using Corner = std::array<float, 3>;
    // The corners in order around the quad, and in the zigzag a strip needs. In a strip each new
    // corner forms a triangle with the two before it, so the order around would leave part of the
    // quad uncovered.
    const std::vector<Corner> around = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const std::vector<Corner> zigzag = {{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}};
    struct Case
    {
        const char* name;
        DynamicRenderMode mode;
        // Refers to the vectors above, which outlive the cases.
        const std::vector<Corner>& corners;
        std::vector<std::uint16_t> indices;
    };
    const Case cases[] = {{"triangles", kDrawTriangles, around, {0, 1, 2, 0, 2, 3}},
                          {"strip", kDrawTriangleStrip, zigzag, {}},
                          {"quads", kDrawQuads, around, {}},
                          {"indexed strip", kDrawIndexedTriangleStrip, around, {0, 1, 3, 2}}};
    DynamicVBO& vbo = Device().GetDynamicVBO();
    for (const Case& test : cases)
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(vbo.GetChunk(ChannelBit(kChannelPosition), 4, 6, test.mode, &vertices, &indices)) << test.name;
        // Six indices are asked for in every mode, but a mode that draws without them hands back a
        // null pointer. The copy below depends on that to know whether there is room to write.
        EXPECT_EQ(indices != nullptr, !test.indices.empty()) << test.name;
        std::memcpy(vertices, test.corners.data(), test.corners.size() * sizeof(Corner));
        if (indices != nullptr)
            std::memcpy(indices, test.indices.data(), test.indices.size() * sizeof(std::uint16_t));
        vbo.ReleaseChunk(4, static_cast<std::uint32_t>(test.indices.size()));
        Device().BeginFrame();
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        // Set back directly before the draw, so the counts belong to this mode alone.
        Device().ResetFrameStats();
        vbo.DrawChunk(VertexChannelBindings::MakeDefault());
        const GfxDeviceStats& stats = Device().GetFrameStats();
        EXPECT_EQ(stats.drawCalls, 1) << test.name;
        EXPECT_EQ(stats.primitives, 2) << test.name;
        EXPECT_EQ(stats.vertices, 4) << test.name;
        // One point in each of the triangles either diagonal cuts the quad into.
        EXPECT_TRUE(IsNearColor(ReadPixel(12, 40), {255, 255, 255, 255})) << test.name;
        EXPECT_TRUE(IsNearColor(ReadPixel(52, 24), {255, 255, 255, 255})) << test.name;
    }

    // Without vertices, or in an indexed mode without indices, the next draw draws nothing.
    for (const auto& [mode, vertexCount, indexCount] :
         {std::tuple{kDrawQuads, 0u, 0u}, std::tuple{kDrawIndexedTriangleStrip, 4u, 0u},
          std::tuple{kDrawTriangles, 0u, 6u}})
    {
        void* vertices = nullptr;
        void* indices = nullptr;
        ASSERT_TRUE(vbo.GetChunk(ChannelBit(kChannelPosition), 4, 6, mode, &vertices, &indices));
        // The counts given here decide, not the room asked for: each case reserves 4 vertices and
        // 6 indices and then releases too few of one kind. Nothing was written into the chunk,
        // which is fine as nothing may be drawn from it.
        vbo.ReleaseChunk(vertexCount, indexCount);
        Device().ResetFrameStats();
        vbo.DrawChunk(VertexChannelBindings::MakeDefault());
        EXPECT_EQ(Device().GetFrameStats().drawCalls, 0) << mode;
    }
}

// Every mesh topology draws with its primitive count and the vertex count it was given in the statistics; a strip of
// one quad's corners covers the whole quad, and quads drawn as quads cover theirs.
TEST_F(DeviceDraw, EachTopologyCountsItsPrimitives)
{
    // Three quads stored as quads give 12 vertices and 12 indices, enough for every topology in
    // the table below.
    QuadGeometry quads;
    for (int quad = 0; quad < 3; ++quad)
        quads.AddQuad(-1.0f + quad * 0.5f, -1, -0.5f + quad * 0.5f, 1, 0, kWhite, true);
    VBOPtr vbo = UploadGeometry(quads);
    struct Case
    {
        int topology;
        std::uint32_t indexCount;
        std::int64_t primitives;
    };
    // For n indices triangles count n / 3, a strip n - 2, lines n / 2, a line strip n - 1 and
    // points n. A quad counts as two triangles, and leftover indices are dropped: 10 indices make
    // two whole quads, so 4.
    for (const auto& [topology, indexCount, primitives] :
         {Case{kPrimitiveTriangles, 12, 4}, Case{kPrimitiveTriangleStripDeprecated, 12, 10},
          Case{kPrimitiveQuads, 10, 4}, Case{kPrimitiveLines, 12, 6}, Case{kPrimitiveLineStrip, 12, 11},
          Case{kPrimitivePoints, 12, 12}})
    {
        Device().BeginFrame();
        Device().ResetFrameStats();
        // The vertex count of 7 matches no other number in the table, so finding it in the
        // statistics shows that it was taken from this argument.
        vbo->DrawVBO(VertexChannelBindings::MakeDefault(), 0, indexCount, topology, 0, 7);
        EXPECT_EQ(Device().GetFrameStats().drawCalls, 1) << topology;
        EXPECT_EQ(Device().GetFrameStats().primitives, primitives) << topology;
        EXPECT_EQ(Device().GetFrameStats().vertices, 7) << topology;
    }

    QuadGeometry whole;
    whole.AddQuad(-1, -1, 1, 1, 0, kWhite, true);
    // Quads must come first: the strip's turn rewrites the shared index list, and the quad drawn
    // from that order would cross itself.
    for (int topology : {kPrimitiveQuads, kPrimitiveTriangleStripDeprecated})
    {
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        // As a strip the corners zigzag, and the second triangle is the top right half.
        if (topology == kPrimitiveTriangleStripDeprecated)
            whole.indices = {0, 1, 3, 2};
        Draw(whole, topology);
        EXPECT_TRUE(IsNearColor(ReadPixel(40, 56), {255, 255, 255, 255})) << topology;
        if (topology == kPrimitiveQuads)
        {
            EXPECT_TRUE(IsNearColor(ReadPixel(12, 40), {255, 255, 255, 255}));
        }
    }
    // Lines join pairs of corners, a line strip each corner to the next: only the strip draws the right side.
    QuadGeometry outline;
    // The edges are placed on pixel centres: (-0.484375 + 1) * 32 = 16.5 and (0.515625 + 1) * 32 =
    // 48.5. The lines then fill row 16 and column 48 without depending on how a driver rounds.
    outline.AddQuad(-0.484375f, -0.484375f, 0.515625f, 0.515625f, 0, kWhite, true);
    for (const auto& [topology, rightSide] : {std::pair{kPrimitiveLines, false}, std::pair{kPrimitiveLineStrip, true}})
    {
        Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        Draw(outline, topology);
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 16), {255, 255, 255, 255})) << topology;
        EXPECT_EQ(IsNearColor(ReadPixel(48, 32), {255, 255, 255, 255}), rightSide) << topology;
    }

    // Indices from a byte offset on: the second of two quads alone.
    QuadGeometry two;
    two.AddQuad(-1, -1, 0, 1, 0, kWhite);
    two.AddQuad(0, -1, 1, 1, 0, kRed);
    VBOPtr halves = UploadGeometry(two);
    Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
    // Six 16-bit indices come before the second quad, hence byte 12. Its indices refer to vertices
    // 4 to 7 of the buffer, hence first vertex 4 and count 4. The left half stays black because
    // the first quad is skipped.
    halves->DrawVBO(VertexChannelBindings::MakeDefault(), 12, 6, kPrimitiveTriangles, 4, 4);
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {0, 0, 0, 255}));

    // After the device reloaded its resources the buffers are uploaded again from the copy and still draw.
    Device().ReloadResources();
    Device().Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
    // The test uploads nothing again itself. Both quads have to appear from the buffer object it
    // already holds, drawn now with all 12 indices and 8 vertices.
    halves->DrawVBO(VertexChannelBindings::MakeDefault(), 0, 12, kPrimitiveTriangles, 0, 8);
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {255, 255, 255, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {255, 0, 0, 255}));
}

// A bad upload is refused before its data is read, so a size that does not fit cannot make GL read
// past the buffer. Each refused call is wrong in one respect and otherwise ordinary.
TEST_F(DeviceDraw, TextureUploadsAreCheckedAgainstTheirSize)
{
    GfxDevice& device = Device();
    const TextureID id = device.CreateTextureID();
    const std::vector<std::uint8_t> pixel = {1, 2, 3, 4};
    // Three bytes for a texel of four.
    EXPECT_FALSE(device.UploadTexture2D(id, 2, pixel.data(), 3, 1, 1, 4, 1, kUploadTextureCreate, 0, 0, 0));
    // Four bytes fill the first level, and nothing is left for the second one asked for.
    EXPECT_FALSE(device.UploadTexture2D(id, 2, pixel.data(), 4, 1, 1, 4, 2, kUploadTextureCreate, 0, 0, 0));
    EXPECT_FALSE(device.UploadTexture2D(id, 2, pixel.data(), 4, -1, 1, 4, 1, kUploadTextureCreate, 0, 0, 0));
    EXPECT_FALSE(device.UploadTexture2D(id, 2, pixel.data(), 4, 1, 1, 99, 1, kUploadTextureCreate, 0, 0, 0));
    EXPECT_FALSE(device.UploadTexture3D(id, pixel.data(), 4, 1, 1, 1, 4, 1, kUploadTextureCreate));
    const std::vector<std::uint8_t> fiveFaces(5 * 4, 255);
    // A cube needs six faces, 24 bytes for one texel each; five faces bring 20.
    EXPECT_FALSE(device.UploadTextureCube(id, fiveFaces.data(), fiveFaces.size(), 4, 1, 4, 1, kUploadTextureCreate, 0));

    // ARGB32 is stored as RGBA.
    const std::vector<std::uint8_t> argb = {255, 10, 20, 30};
    // The id turned down above is still usable for a good upload. No filter is set for it: one 1 x
    // 1 level is already a full mip chain, so the texture is complete either way.
    ASSERT_TRUE(device.UploadTexture2D(id, 2, argb.data(), argb.size(), 1, 1, 5, 1, kUploadTextureCreate, 0, 0, 0));
    DrawTextureFullScreen(id);
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {10, 20, 30, 255}));
}

TEST_F(DeviceDraw, NonPowerOfTwoTexturesLoseTheirMipChainOnARestrictedDevice)
{
    // Both lesser kinds of support must end the same way. The capability record is changed in
    // place, and the device consults it at upload, so this test reaches those paths on a driver
    // with full support.
    for (int support : {kNPOTRestricted, kNPOTNone})
    {
        GetGraphicsCaps().npot = support;
        // Nine texels of level 0 take 36 bytes, and the single texel of level 1 takes 4. The
        // second level stays black, so it could not pass for the green one.
        std::vector<std::uint8_t> levels(3 * 3 * 4 + 4, 0);
        for (std::size_t byte = 0; byte < 36; ++byte)
            levels[byte] = byte % 4 == 1 || byte % 4 == 3 ? 255 : 0; // green level 0
        const TextureID id = MakeTexture(3, 3, levels, 2);
        // With the mip chain kept the texture would be incomplete and sample black.
        DrawTextureFullScreen(id);
        EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 255, 0, 255})) << support;
        Device().DeleteTexture(id);
    }
}

TEST_F(DeviceDraw, CompressedFormatsTheDriverLacksAreDecodedAtUpload)
{
    GetGraphicsCaps().supportsTextureFormat[32] = false; // PVRTC 4 bpp, which Mesa never offers
    // Four 8-byte blocks of an 8 x 8 level: modulation bits, then colours A and B with their opaque bits set.
    std::vector<std::uint8_t> blocks;
    for (int block = 0; block < 4; ++block)
        blocks.insert(blocks.end(), {0x55, 0x55, 0x55, 0x55, 0x00, 0xFC, 0xE0, 0x83});
    // The expected texels come from the same decoder, called directly. The test therefore checks
    // that the upload decodes and places the image, not that the decoder itself is right.
    std::vector<std::uint8_t> decoded(8 * 8 * 4, 0);
    ASSERT_TRUE(DecompressTextureImage(32, 8, 8, blocks.data(), blocks.size(), 8, 8, decoded.data()));
    const TextureID id = Device().CreateTextureID();
    ASSERT_TRUE(
        Device().UploadTexture2D(id, 2, blocks.data(), blocks.size(), 8, 8, 32, 1, kUploadTextureCreate, 0, 0, 0));
    Device().SetTextureParams(id, 2, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    DrawTextureFullScreen(id);
    SavePng("DecodedAtUpload");
    // Texel (3, 3) fills pixels 24 to 31 of the 64 x 64 target.
    const std::uint8_t* texel = decoded.data() + (3 * 8 + 3) * 4;
    EXPECT_TRUE(IsNearColor(ReadPixel(28, 28), {texel[0], texel[1], texel[2], texel[3]}, 2))
        << int(texel[0]) << " " << int(texel[1]) << " " << int(texel[2]) << " " << int(texel[3]);
    // Guards the comparison above: were the expected texel black, a texture that failed to upload
    // and sampled black would pass too.
    EXPECT_GT(texel[0] + texel[1] + texel[2], 0);
    EXPECT_FALSE(
        Device().UploadTexture2D(id, 2, blocks.data(), blocks.size() - 1, 8, 8, 32, 1, kUploadTextureCreate, 0, 0, 0));
}

TEST_F(DeviceDraw, DepthSurfacesAreRenderbuffersWithoutDepthTextures)
{
    GfxDevice& device = Device();
    auto& gles = static_cast<GfxDeviceGLES20&>(device);
    // Set before the surface is created, because creation looks at this to choose between a
    // texture and a renderbuffer.
    GetGraphicsCaps().hasNativeDepthTexture = false;
    const TextureID depthTexture = device.CreateTextureID();
    RenderSurface* depth = device.CreateRenderDepthSurface(depthTexture, 16, 16, 1, 2, 2, 0);
    ASSERT_NE(depth, nullptr);
    // The texture id was given, but no GL texture stands behind it: name 0. The surface still
    // works as a depth buffer, as the clear and the readback from the 16 x 16 target show.
    EXPECT_EQ(gles.GetGLTextureName(depthTexture), 0u);
    const TextureID colorTexture = device.CreateTextureID();
    RenderSurface* color = device.CreateRenderColorSurface(colorTexture, 16, 16, 1, 1, 2, 0, 0);
    device.SetRenderTargets(1, &color, depth, -1, 0);
    device.SetViewport(0, 0, 16, 16);
    device.Clear(kClearAll, {1, 0, 0, 1}, 1.0f, 0);
    EXPECT_TRUE(IsNearColor(ReadPixel(8, 8), {255, 0, 0, 255}));
    device.DestroyRenderSurface(depth);
    device.DestroyRenderSurface(color);

    // Only a driver that has the extension can make a depth texture, so this part is skipped
    // elsewhere. It uses the same id again, which now gets a GL name.
    if (HasGLExtension("GL_OES_depth_texture"))
    {
        GetGraphicsCaps().hasNativeDepthTexture = true;
        RenderSurface* sampled = device.CreateRenderDepthSurface(depthTexture, 16, 16, 1, 2, 2, 0);
        EXPECT_NE(gles.GetGLTextureName(depthTexture), 0u);
        device.DestroyRenderSurface(sampled);
    }

    // Without render-to-texture a colour surface is refused with null, and the caller has to cope
    // with that.
    GetGraphicsCaps().hasRenderToTexture = false;
    EXPECT_EQ(device.CreateRenderColorSurface(colorTexture, 16, 16, 1, 1, 2, 0, 0), nullptr);
}

// A plain TEST, so no fixture creates a device. If the failed question were remembered as an empty
// list, a later test with a context would be told that extensions are absent.
TEST(GLExtensions, AreAskedOfTheDriverOnceItCanAnswer)
{
    // No test leaves a context current, so the driver cannot answer yet; nothing is kept.
    ResetGLExtensionCache();
    EXPECT_FALSE(HasGLExtension("GL_OES_texture_npot"));
}

TEST_F(DeviceDraw, CapabilityRecordAsTheDeviceFilledIt)
{
    EXPECT_TRUE(HasGLExtension("GL_OES_texture_npot"));
    // This name is the beginning of the one above but no extension itself, so a search for a mere
    // substring would wrongly find it.
    EXPECT_FALSE(HasGLExtension("GL_OES_texture"));
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(caps.shaderCaps, 30);
    EXPECT_TRUE(caps.hasRenderToTexture);
    EXPECT_FALSE(caps.has3DTexture);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[7]);
    EXPECT_TRUE(caps.supportsRenderTextureFormat[9]);
    for (int code : {0, 1, 2, 3, 4, 6, 7, 13})
        EXPECT_TRUE(caps.supportsTextureFormat[static_cast<std::size_t>(code)]) << code;
    for (int code = 41; code <= 47; ++code)
        EXPECT_FALSE(caps.supportsTextureFormat[static_cast<std::size_t>(code)]) << code;
    EXPECT_FALSE(caps.rendererString.empty());
    // OpenGL ES 2.0 guarantees at least eight varying vectors.
    EXPECT_GE(caps.maxVaryings, 8);
}

TEST_F(DeviceDraw, AnOpenGLES1DeviceDrawsFixedFunctionAndRefusesPrograms)
{
    // Comes before the test creates anything, as objects of the old device would not belong to the
    // new one. From here on the capability record is the one the new device filled in.
    RecreateDevice(kGfxRendererGLES1);
    EXPECT_EQ(Device().GetRenderer(), kGfxRendererGLES1);
    EXPECT_EQ(GetGraphicsCaps().shaderCaps, 6);
    // OpenGL ES 1 has no framebuffer objects of its own, so the answer depends on the driver's
    // extension; the check below runs only where it is absent.
    EXPECT_EQ(GetGraphicsCaps().hasRenderToTexture, HasGLExtension("GL_OES_framebuffer_object"));
    EXPECT_FALSE(GetGraphicsCaps().hasStencil);
    EXPECT_FALSE(Device().AcceptsProgramText("!!GLES\n"));
    Fenwright::ParserSubProgram source;
    source.text = "void main() {}";
    EXPECT_FALSE(Device().CreateGpuProgram(source, nullptr)->IsSupported());
    if (!GetGraphicsCaps().hasRenderToTexture)
    {
        EXPECT_EQ(Device().CreateRenderColorSurface(Device().CreateTextureID(), 8, 8, 1, 1, 2, 0, 0), nullptr);
    }

    QuadGeometry quad;
    quad.AddQuad(-1, -1, 1, 1, 0, {0, 128, 255, 255});
    // With no stages and no program bound the vertex colour goes through unchanged.
    Draw(quad);
    SavePng("OpenGLES1");
    EXPECT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 128, 255, 255}));
}

// Three records pass through one skinning pass: a long one that writes to plain memory, one that
// writes into a mapped vertex stream, and one whose buffer cannot be mapped. The test follows the
// results, the statistics and the matrices the device takes over.
TEST_F(DeviceDraw, SkinningJobsWriteIntoTheMappedStreamOfEachBuffer)
{
    // Stream 0: positions, as skinning rewrites them; stream 1: colours.
    struct Layout
    {
        float positions[4][3] = {{-1, -1, 0}, {0, -1, 0}, {0, 0, 0}, {-1, 0, 0}};
        std::uint8_t colors[4][4] = {{0, 255, 255, 255}, {0, 255, 255, 255}, {0, 255, 255, 255}, {0, 255, 255, 255}};
    } block;
    // Stream 1 is declared below to start at byte 48, right after the positions, so padding
    // between the two arrays would shift the colours.
    static_assert(sizeof(Layout) == 48 + 16);
    VertexBufferData data;
    data.channels[kChannelPosition] = {0, 0, kFormatFloat, 3};
    data.channels[kChannelColor] = {1, 0, kFormatColor, 1};
    data.streams[0] = {ChannelBit(kChannelPosition), 0, 12};
    data.streams[1] = {ChannelBit(kChannelColor), 48, 4};
    data.data = reinterpret_cast<const std::uint8_t*>(&block);
    data.dataSize = sizeof(block);
    data.vertexCount = 4;
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    VBOPtr skinned(Device().CreateVBO());
    // Only a dynamic stream can be mapped for the jobs. The second buffer gets the same data
    // without this call and so provides the refused case.
    skinned->SetVertexStreamMode(0, kStreamModeDynamic);
    skinned->UpdateVertexData(data);
    skinned->UpdateIndexData({indices, 6, 1});
    VBOPtr fixed(Device().CreateVBO());
    fixed->UpdateVertexData(data);

    // One bone that moves every vertex right by one and up by one.
    const std::size_t geometryBefore =
        MemoryManager::AllocatorForLabel(MemoryLabel::Geometry)->GetAllocatedMemorySize();
    const std::int32_t bones[4] = {0, 0, 0, 0};
    SkinMeshInfo skin;
    skin.bonesPerVertex = 1;
    skin.influences = bones;
    skin.source = block.positions;
    skin.sourceStride = 12;
    skin.destinationStride = 12;
    skin.vertexCount = 4;
    // The memory belongs to the record until SkinMesh takes it over. No destination is set in this
    // record, as the buffer's mapped stream supplies it.
    AllocateSkinMatrices(skin, 1);
    skin.skinMatrices[0].SetTranslate({1, 1, 0});
    SkinMeshInfo refused = skin;
    refused.skinMatrices = nullptr; // a record of its own
    AllocateSkinMatrices(refused, 1);
    // A long job with no buffer writes where its record points; the pass is over only once it has finished.
    const std::vector<float> many(3 * 400000, 0.5f);
    std::vector<float> written(many.size(), 0.0f);
    const std::vector<std::int32_t> manyBones(many.size() / 3, 0);
    SkinMeshInfo unbuffered = skin;
    // The copied record points at the matrices of the first one. Without this reset two records
    // would share an allocation that the device frees for each.
    unbuffered.skinMatrices = nullptr;
    unbuffered.influences = manyBones.data();
    unbuffered.source = many.data();
    unbuffered.destination = written.data();
    unbuffered.vertexCount = static_cast<std::int32_t>(manyBones.size());
    AllocateSkinMatrices(unbuffered, 1);
    unbuffered.skinMatrices[0].SetTranslate({1, 1, 0});

    CreateJobScheduler();
    Device().BeginFrame();
    Device().ResetFrameStats();
    // The number announced includes the refused mesh.
    Device().BeginSkinning(3);
    EXPECT_TRUE(Device().SkinMesh(unbuffered, nullptr));
    EXPECT_TRUE(Device().SkinMesh(skin, skinned.get()));
    EXPECT_FALSE(Device().SkinMesh(refused, fixed.get())); // a static stream cannot be mapped
    // The stream stays mapped while jobs may still write into it, and EndSkinning unmaps it.
    EXPECT_TRUE(skinned->IsVertexStreamMapped(0));
    Device().EndSkinning();
    // Checked while the scheduler still exists, so the waiting must be done by EndSkinning and not
    // by the scheduler's shutdown. The last vertex went from (0.5, 0.5, 0.5) to (1.5, 1.5, 0.5): z
    // is unchanged and y has moved.
    EXPECT_EQ(written.back(), 0.5f);
    EXPECT_EQ(written[written.size() - 2], 1.5f);
    DestroyJobScheduler();
    EXPECT_FALSE(skinned->IsVertexStreamMapped(0));
    // The refused mesh counts neither here nor in the vertices.
    EXPECT_EQ(Device().GetFrameStats().skinnedMeshes, 2);
    EXPECT_EQ(Device().GetFrameStats().skinnedVertices, 4 + unbuffered.vertexCount);
    // The device freed the matrices of every record it was handed, the refused one too.
    EXPECT_EQ(MemoryManager::AllocatorForLabel(MemoryLabel::Geometry)->GetAllocatedMemorySize(), geometryBefore);

    skinned->DrawVBO(VertexChannelBindings::MakeDefault(), 0, 6, kPrimitiveTriangles, 0, 4);
    SavePng("Skinning");
    // The quad was built in the lower left quarter and the bone moved it to the upper right. The
    // colour comes from stream 1, which skinning left alone, and the old place stays black.
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 48), {0, 255, 255, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 16), {0, 0, 0, 255}));
}

// The display's blitter draws through the device's context between two of its draws (a frame rendered small stretched
// onto the screen buffer, a movie over the scene). The device then draws on, with the inputs, program, texture and
// depth test it set before, as its caches say.
TEST_F(DeviceDraw, ADrawRightAfterASurfaceBlitFindsTheStateTheDeviceLeft)
{
    // Two colours tell the sources apart: red must come from the device's own draws, blue from the
    // blitter.
    const TextureID red = MakeTexture(1, 1, {255, 0, 0, 255});
    const TextureID blue = MakeTexture(1, 1, {0, 0, 255, 255});
    DrawTextureFullScreen(red);
    // Goes straight to GL with the texture's GL name, past the device, so the device's caches hear
    // nothing of what is bound or switched here.
    SurfaceBlitter::DrawTexture(static_cast<GfxDeviceGLES20&>(Device()).GetGLTextureName(blue), 0);
    ASSERT_TRUE(IsNearColor(ReadPixel(32, 32), {0, 0, 255, 255}));

    // The same pass again: the left half at the depth the red quad left, the right half behind it.
    QuadGeometry leftHalf;
    leftHalf.AddQuad(-1, -1, 0, 1, 0, kWhite);
    // No stage, texture or depth state is set again before this draw. Blue here would mean that
    // the blitter's texture was still bound.
    Draw(leftHalf);
    QuadGeometry rightHalfBehind;
    rightHalfBehind.AddQuad(0, -1, 1, 1, 0.5f, kWhite);
    // At depth 0.75 this lies behind the 0.5 the red quad stored, so the blitter's blue must
    // remain. Red would mean that the depth test was left off or the depth was overwritten.
    Draw(rightHalfBehind);
    SavePng("DrawAfterSurfaceBlit");
    // Frees the blitter's GL objects while the test's context still exists.
    SurfaceBlitter::Release();
    EXPECT_TRUE(IsNearColor(ReadPixel(16, 32), {255, 0, 0, 255}));
    EXPECT_TRUE(IsNearColor(ReadPixel(48, 32), {0, 0, 255, 255}));
}
