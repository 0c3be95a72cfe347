#include "Graphics/Device/BuiltinShaderParams.h"
#include "Graphics/Shaders/BuiltinShaderParamNames.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderKeywords.h"
#include "Graphics/Shaders/ShaderTags.h"
#include "Graphics/Shaders/TexEnvTexture.h"
#include "Graphics/Shaders/TextureBinding.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace Fenwright;
using ::testing::ElementsAre;

namespace
{
// A texture as the property sheet sees one.
class TestTexture final : public TexEnvTexture
{
public:
    TestTexture(std::uint32_t id, int dimension, int width, int height)
        : m_ID(id), m_Dimension(dimension), m_Width(width), m_Height(height)
    {
    }
    ~TestTexture() override = default;

    std::uint32_t GetTexEnvTextureID() const override { return m_ID; }
    int GetTexEnvDimension() const override { return m_Dimension; }
    std::array<float, 2> GetTexelSize() const override { return {1.0f / m_Width, 1.0f / m_Height}; }
    int GetTexEnvDataWidth() const override { return m_Width; }
    int GetTexEnvDataHeight() const override { return m_Height; }
    std::array<float, 2> GetTexEnvUVScale() const override { return m_UVScale; }
    float GetTexEnvMipBias() const override { return m_MipBias; }

    std::array<float, 2> m_UVScale{1.0f, 1.0f};
    float m_MipBias = 0.0f;

private:
    std::uint32_t m_ID;
    int m_Dimension;
    int m_Width;
    int m_Height;
};

// Every test starts with fresh name, tag and keyword tables and an empty global sheet.
class PropertySheetTest : public testing::Test
{
protected:
    void SetUp() override { CleanupGlobals(); }
    void TearDown() override { CleanupGlobals(); }

    static int Prop(std::string_view name) { return FastPropertyName::Init(name); }
};

TEST_F(PropertySheetTest, BuiltinNamesTakeTheirTablesIdsAndOrdinaryNamesCountFromZero)
{
    const int shadow = Prop("velto_World2Shadow0");
    EXPECT_EQ(shadow, Prop("_World2Shadow"));
    EXPECT_EQ(static_cast<std::uint32_t>(shadow) & FastPropertyName::kClassMask, FastPropertyName::kBuiltinMatrix);
    EXPECT_EQ(FastPropertyName::GetName(shadow), "_World2Shadow");
    EXPECT_EQ(Prop("white"), static_cast<int>(FastPropertyName::kBuiltinTexture));
    EXPECT_EQ(Prop("_MainTex"), 0);
    EXPECT_EQ(Prop("_Color"), 1);
    EXPECT_EQ(FastPropertyName::GetName(1), "_Color");
    EXPECT_EQ(FastPropertyName::GetName(57), "<noninit>");
    EXPECT_EQ(FastPropertyName::GetName(-1), "<noninit>");

    EXPECT_EQ(GetShaderTagID("Queue"), GetShaderTagID("queue"));
    EXPECT_EQ(GetShaderTagName(99), "<unknown tag>");
}

// Code keeps names for good in statics. After the tables are cleaned up and start again with other names first, a
// kept name answers the id its text has now, in each table.
TEST_F(PropertySheetTest, KeptNamesTakeTheIdsTheirTextsHaveAfterACleanup)
{
    const KeptPropertyName mainTex("_MainTex");
    const KeptShaderTag queue("Queue");
    EXPECT_EQ(mainTex.Get(), Prop("_MainTex"));
    EXPECT_EQ(queue.Get(), GetShaderTagID("Queue"));
    for (int earlierNames = 1; earlierNames <= 2; ++earlierNames)
    {
        SCOPED_TRACE(earlierNames);
        CleanupGlobals();
        for (int earlier = 0; earlier < earlierNames; ++earlier)
        {
            Prop("_Earlier" + std::to_string(earlier));
            GetShaderTagID("Earlier" + std::to_string(earlier));
        }
        EXPECT_EQ(FastPropertyName::GetName(mainTex.Get()), "_MainTex");
        EXPECT_EQ(mainTex.Get(), Prop("_MainTex"));
        EXPECT_EQ(GetShaderTagName(queue.Get()), "Queue");
        EXPECT_EQ(queue.Get(), GetShaderTagID("queue"));
    }
}

class PropertyNameThreadTest : public PropertySheetTest
{
};

// Threads that read one kept name at once after a cleanup, while names are interned, all find its new id.
TEST_F(PropertyNameThreadTest, AKeptNameReadOnSeveralThreadsAfterACleanupFindsOneId)
{
    constexpr int kThreads = 4;
    constexpr int kReads = 2000;
    const KeptPropertyName kept("_Kept");
    const int before = kept.Get();
    CleanupGlobals();
    Prop("_Earlier");
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            for (int read = 0; read < kReads; ++read)
            {
                seen[thread].push_back(kept.Get());
                if (read % 100 == 0)
                    Prop("_Other" + std::to_string(thread) + "_" + std::to_string(read));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const int now = Prop("_Kept");
    EXPECT_NE(before, now);
    for (int thread = 0; thread < kThreads; ++thread)
        EXPECT_EQ(seen[thread], std::vector<int>(kReads, now)) << thread;
}

// The loading thread interns the property names of the materials it reads while the main thread draws and scripts
// look names up: on every thread a name has one id, and different names have different ids.
TEST_F(PropertyNameThreadTest, NamesInternedOnSeveralThreadsAtOnceKeepOneIdEach)
{
    constexpr int kThreads = 4;
    constexpr int kNames = 3000;
    std::vector<std::vector<int>> shared(kThreads);
    std::vector<std::vector<int>> own(kThreads);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
    {
        threads.emplace_back([&, thread] {
            for (int index = 0; index < kNames; ++index)
            {
                shared[thread].push_back(Prop("_Shared" + std::to_string(index)));
                own[thread].push_back(Prop("_Own" + std::to_string(thread) + "_" + std::to_string(index)));
                if (index % 500 == 0)
                {
                    EXPECT_EQ(FastPropertyName::GetName(shared[thread].back()), "_Shared" + std::to_string(index));
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<int> ids(shared[0].begin(), shared[0].end());
    for (int thread = 0; thread < kThreads; ++thread)
    {
        EXPECT_EQ(shared[thread], shared[0]) << thread;
        ids.insert(own[thread].begin(), own[thread].end());
    }
    EXPECT_EQ(ids.size(), std::size_t{kNames} * (kThreads + 1));
    for (int index = 0; index < kNames; index += 250)
        EXPECT_EQ(FastPropertyName::GetName(shared[0][index]), "_Shared" + std::to_string(index));
}

TEST_F(PropertySheetTest, ValuesFallBackThroughTheGlobalSheetAndTheDevicesBlock)
{
    PropertySheet sheet;
    sheet.SetFloat(Prop("_Own"), 2.0f);
    GetGlobalProperties().SetFloat(Prop("_Own"), 7.0f);
    GetGlobalProperties().SetFloat(Prop("_Shared"), 3.0f);
    GetBuiltinShaderValues().GetVector(*FindBuiltinVector("_Time")) = {0.5f, 1.0f, 2.0f, 3.0f};

    struct Case
    {
        const char* name;
        float value;
        PropertySource source;
    };
    for (const Case& expected : std::vector<Case>{{"_Own", 2.0f, kSourceSheet},
                                                  {"_Shared", 3.0f, kSourceGlobal},
                                                  {"_Time", 0.5f, kSourceBuiltin},
                                                  {"_Missing", 0.0f, kSourceDefault},
                                                  {"velto_MatrixV", 0.0f, kSourceDefault}})
    {
        PropertySource source{};
        EXPECT_EQ(sheet.GetFloatProperty(Prop(expected.name), &source), expected.value) << expected.name;
        EXPECT_EQ(source, expected.source) << expected.name;
    }
    PropertySource source{};
    EXPECT_EQ(sheet.GetVectorProperty(-1, &source), (Vector4{}));
    EXPECT_EQ(source, kSourceNotInitialised);
}

TEST_F(PropertySheetTest, HandlesFallBackToTheGlobalSheetAndAZeroHandleDoesNotAnswer)
{
    PropertySheet sheet;
    sheet.SetHandle(Prop("_Own"), 5);
    GetGlobalProperties().SetHandle(Prop("_Own"), 9);
    GetGlobalProperties().SetHandle(Prop("_Shared"), 7);
    sheet.SetHandle(Prop("_Cleared"), 0);
    GetGlobalProperties().SetHandle(Prop("_Cleared"), 3);

    struct Case
    {
        int name;
        std::uint32_t handle;
        PropertySource source;
    };
    for (const Case& expected : std::vector<Case>{{Prop("_Own"), 5, kSourceSheet},
                                                  {Prop("_Shared"), 7, kSourceGlobal},
                                                  {Prop("_Cleared"), 3, kSourceGlobal},
                                                  {Prop("_Missing"), 0, kSourceDefault},
                                                  {-1, 0, kSourceNotInitialised}})
    {
        PropertySource source{};
        EXPECT_EQ(sheet.GetHandleProperty(expected.name, &source), expected.handle) << expected.name;
        EXPECT_EQ(source, expected.source) << expected.name;
    }
}

TEST_F(PropertySheetTest, ArraysGrowAtTheEndAndShortOnesDoNotAnswerForAMatrix)
{
    PropertySheet sheet;
    std::vector<float> sixteen(16, 1.0f);
    std::vector<float> thirtyTwo(32, 2.0f);
    sheet.SetArray(Prop("_Bones"), sixteen);
    const std::size_t before = sheet.GetMemoryFootprint();
    sheet.SetArray(Prop("_Bones"), thirtyTwo);
    // The old floats stay in the store.
    EXPECT_EQ(sheet.GetMemoryFootprint() - before, 32 * sizeof(float));
    EXPECT_EQ(sheet.FindArray(Prop("_Bones")).size(), 32u);
    EXPECT_EQ(sheet.FindArray(Prop("_Bones"))[31], 2.0f);

    std::vector<float> nine(9, 5.0f);
    sheet.SetArray(Prop("_Short"), nine);
    PropertySource source{};
    auto matrix = sheet.GetMatrixProperty(Prop("_Short"), 16, &source);
    EXPECT_EQ(source, kSourceDefault);
    EXPECT_THAT(std::vector<float>(matrix.begin(), matrix.end()),
                ElementsAre(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));

    std::vector<float> global(16, 4.0f);
    GetGlobalProperties().SetArray(Prop("_Short"), global);
    matrix = sheet.GetMatrixProperty(Prop("_Short"), 16, &source);
    EXPECT_EQ(source, kSourceGlobal);
    EXPECT_EQ(matrix[0], 4.0f);
    // Three floats are enough when three are asked for.
    EXPECT_EQ(sheet.GetMatrixProperty(Prop("_Short"), 3, &source).size(), 3u);
    EXPECT_EQ(source, kSourceSheet);
}

TEST_F(PropertySheetTest, TexturesFallBackToTheGlobalSheetThenToTheDefaultOfTheirDimension)
{
    TestTexture global(41, kTexDim2D, 64, 32);
    PropertySheet material;
    GetGlobalProperties().SetTexture(Prop("_MainTex"), &global);

    PropertySource source{};
    EXPECT_EQ(material.GetTexEnv(Prop("_MainTex"), kTexDim2D, &source).effectiveTextureID, 41u);
    EXPECT_EQ(source, kSourceGlobal);
    EXPECT_EQ(&material.GetTexEnv(Prop("_Other"), kTexDimCube, &source), &GetDefaultTexEnv(kTexDimCube));
    EXPECT_EQ(source, kSourceDefault);
    // A built-in name of another class is no texture.
    EXPECT_EQ(&material.GetTexEnv(Prop("_Time"), kTexDim2D, &source), &GetDefaultTexEnv(kTexDim2D));

    // A property with no texture but "white" as its default answers with the device's white record.
    TexEnv declared;
    declared.declaredDimension = kTexDim2D;
    declared.defaultTextureName = Prop("white");
    material.AddTextureProperty(Prop("_Detail"), declared);
    EXPECT_EQ(&material.GetTexEnv(Prop("_Detail"), kTexDim2D, &source),
              &GetBuiltinShaderValues().GetTexEnv(*FindBuiltinTexture("white")));
    EXPECT_EQ(source, kSourceBuiltin);
}

TEST_F(PropertySheetTest, AssigningATextureWritesItsCompanionsAndReportsAnotherDimension)
{
    PropertySheet sheet;
    TexEnv declared;
    declared.declaredDimension = kTexDim2D;
    sheet.AddTextureProperty(Prop("_MainTex"), declared);

    TestTexture cube(7, kTexDimCube, 16, 16);
    cube.m_MipBias = -0.5f;
    LogCapture log;
    sheet.SetTextureWithPlacement(Prop("_MainTex"), &cube, 2.0f, 3.0f, 0.25f, 0.5f);
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("Error assigning cubemap texture to 2D texture property: Dimensions must match",
                    "Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"));
    const TexEnv& texEnv = *sheet.FindTexEnv(Prop("_MainTex"));
    EXPECT_EQ(texEnv.effectiveTextureID, 7u);
    EXPECT_EQ(texEnv.mipBias, -0.5f);
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{2.0f, 3.0f, 0.25f, 0.5f}));
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_TexelSize")), (Vector4{1.0f / 16, 1.0f / 16, 16.0f, 16.0f}));
    EXPECT_EQ(cube.GetTexEnvUserCount(), 1u);

    // The texture's own coordinate scale reaches the companion when the texture says it changed.
    cube.m_UVScale = {0.5f, 0.5f};
    cube.NotifyUVScaleChanged();
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{1.0f, 1.5f, 0.25f, 0.5f}));
    // A placement set afterwards is scaled by it too; the offset is not.
    sheet.SetTextureScale(Prop("_MainTex"), 4.0f, 6.0f);
    sheet.SetTextureOffset(Prop("_MainTex"), 0.125f, 0.75f);
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{2.0f, 3.0f, 0.125f, 0.75f}));
    sheet.SetTexturePlacementComponent(Prop("_MainTex"), 1, 3.0f);
    sheet.SetTexturePlacementComponent(Prop("_MainTex"), 3, 0.5f);
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{2.0f, 1.5f, 0.125f, 0.5f}));
    sheet.SetTextureScale(Prop("_MainTex"), 2.0f, 3.0f);
    sheet.SetTextureOffset(Prop("_MainTex"), 0.25f, 0.5f);

    // A copy shows the same texture with companions of its own.
    {
        PropertySheet copy(sheet);
        EXPECT_EQ(cube.GetTexEnvUserCount(), 2u);
        EXPECT_EQ(copy.FindTextureProperty(Prop("_MainTex"))->scaleOffset,
                  copy.FindVector(Prop("_MainTex_ST"))->data());
        EXPECT_EQ(*copy.FindVector(Prop("_MainTex_ST")), (Vector4{1.0f, 1.5f, 0.25f, 0.5f}));
    }
    EXPECT_EQ(cube.GetTexEnvUserCount(), 1u);

    sheet.SetTexture(Prop("_MainTex"), nullptr);
    EXPECT_EQ(cube.GetTexEnvUserCount(), 1u);
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_TexelSize")), (Vector4{1, 1, 1, 1}));
}

// A render target with no texture object binds its raw ID as 2D with the texel size it gives; ID 0 clears it.
TEST_F(PropertySheetTest, ARawTargetIDBindsAs2DWithItsTexelSizeAndZeroClearsIt)
{
    PropertySheet sheet;
    sheet.SetTextureIDWithTexelSize(Prop("_GrabTexture"), 12, {0.5f, 0.25f, 2.0f, 4.0f}, 0.75f, 0.5f);
    const TexEnv& texEnv = *sheet.FindTexEnv(Prop("_GrabTexture"));
    EXPECT_EQ(texEnv.effectiveTextureID, 12u);
    EXPECT_EQ(texEnv.currentDimension, kTexDim2D);
    EXPECT_EQ(texEnv.uvScale, (std::array<float, 2>{0.75f, 0.5f}));
    EXPECT_EQ(*sheet.FindVector(Prop("_GrabTexture_TexelSize")), (Vector4{0.5f, 0.25f, 2.0f, 4.0f}));

    sheet.SetTextureIDWithTexelSize(Prop("_GrabTexture"), 0, {0.5f, 0.25f, 2.0f, 4.0f}, 0.75f, 0.5f);
    EXPECT_EQ(texEnv.effectiveTextureID, 0u);
    EXPECT_EQ(*sheet.FindVector(Prop("_GrabTexture_TexelSize")), (Vector4{1, 1, 1, 1}));
}

// The dimension and coordinate generation a pass sets up for a texture come from the sheet, else the global sheet
// for an ordinary name or the device's record for a built-in one; with none, (-1, -1).
TEST_F(PropertySheetTest, ATexturesDimensionAndTexGenComeFromTheSheetThenTheGlobalSheetOrTheDevice)
{
    TestTexture flat(5, kTexDim2D, 4, 4);
    TestTexture cube(6, kTexDimCube, 4, 4);
    PropertySheet sheet;
    sheet.SetTexture(Prop("_Own"), &flat);
    sheet.FindTexEnv(Prop("_Own"))->SetTexGen(2);
    GetGlobalProperties().SetTexture(Prop("_Own"), &cube);
    GetGlobalProperties().SetTexture(Prop("_Shared"), &cube);
    GetGlobalProperties().FindTexEnv(Prop("_Shared"))->SetTexGen(3);
    TexEnv& bump = GetBuiltinShaderValues().GetTexEnv(*FindBuiltinTexture("bump"));
    bump.SetTexGen(1);

    struct Case
    {
        const char* name;
        std::pair<int, int> expected;
    };
    for (const Case& test : std::vector<Case>{{"_Own", {kTexDim2D, 2}},
                                              {"_Shared", {kTexDimCube, 3}},
                                              {"bump", {bump.currentDimension, 1}},
                                              {"_Missing", {-1, -1}}})
        EXPECT_EQ(sheet.GetTexEnvDimensionAndTexGen(Prop(test.name)), test.expected) << test.name;
    EXPECT_EQ(sheet.GetTexEnvDimensionAndTexGen(-1), (std::pair<int, int>{-1, -1}));
    bump.SetTexGen(0);
}

TEST_F(PropertySheetTest, ATexturePropertyNamedAfterABuiltinTextureUsesTheDevicesCompanion)
{
    PropertySheet sheet;
    TestTexture texture(3, kTexDim2D, 4, 8);
    sheet.SetTexture(Prop("white"), &texture);
    float* texelSize = GetBuiltinShaderValues().GetVector(*FindBuiltinVector("white_TexelSize")).data();
    EXPECT_EQ(sheet.FindTextureProperty(Prop("white"))->texelSize, texelSize);
    EXPECT_EQ(texelSize[2], 4.0f);
    EXPECT_EQ(texelSize[3], 8.0f);
}

TEST_F(PropertySheetTest, ABuiltinTextureWritesItsTexelSizeIntoTheDevicesBlock)
{
    TestTexture white(11, kTexDim2D, 4, 2);
    const int index = *FindBuiltinTexture("white");
    const int texelSize = *FindBuiltinVector("white_TexelSize");
    std::array<float, 4> out{};
    TexEnv::SetBuiltinTexture(GetBuiltinShaderValues().GetTexEnv(index), &white, &out, texelSize);
    EXPECT_EQ(out, (std::array<float, 4>{0.25f, 0.5f, 4.0f, 2.0f}));
    EXPECT_EQ(GetBuiltinShaderValues().GetVector(texelSize), out);

    // A property whose default is "white" now binds it.
    PropertySheet sheet;
    TexEnv declared;
    declared.declaredDimension = kTexDim2D;
    declared.defaultTextureName = Prop("white");
    sheet.AddTextureProperty(Prop("_Detail"), declared);
    sheet.SetTexture(Prop("_Detail"), nullptr);
    EXPECT_EQ(sheet.FindTexEnv(Prop("_Detail"))->effectiveTextureID, 11u);
    TexEnv::SetBuiltinTexture(GetBuiltinShaderValues().GetTexEnv(index), nullptr, nullptr, texelSize);
}

TEST_F(PropertySheetTest, ABindingScalesTheMatrixByTheTexturesCoordinateScale)
{
    PropertySheet sheet;
    TestTexture texture(9, kTexDim2D, 4, 4);
    texture.m_UVScale = {0.5f, 0.25f};
    texture.m_MipBias = -0.5f;
    sheet.SetTexture(Prop("_MainTex"), &texture);
    TextureBinding binding;
    PrepareTexEnvBinding(*sheet.FindTexEnv(Prop("_MainTex")), Prop("_MainTex"), sheet, binding);
    EXPECT_EQ(binding.textureID, 9u);
    EXPECT_EQ(binding.matrix[0], 0.5f);
    EXPECT_EQ(binding.matrix[5], 0.25f);
    EXPECT_EQ(binding.matrix[10], 1.0f);
    EXPECT_EQ(binding.mipBias, -0.5f);
    EXPECT_FALSE(binding.IsIdentityMatrix());

    // A record that names a matrix property binds that matrix, never as identity, whatever its own flag says.
    std::vector<float> swap(16, 0.0f);
    swap[1] = swap[4] = swap[10] = swap[15] = 1.0f;
    sheet.SetArray(Prop("_Swap"), swap);
    TexEnv named;
    named.effectiveTextureID = 9;
    named.currentDimension = kTexDim2D;
    named.matrixName = Prop("_Swap");
    PrepareTexEnvBinding(named, Prop("_Named"), sheet, binding);
    EXPECT_EQ(std::vector<float>(binding.matrix.begin(), binding.matrix.end()), swap);
    EXPECT_FALSE(binding.IsIdentityMatrix());

    // A property with no texture binds the default texture of its declared dimension, and one declared "any" or of
    // no dimension binds it as 2D.
    GetDefaultTextureIDs()[kTexDimAny] = 77;
    GetDefaultTextureIDs()[kTexDimCube] = 78;
    struct Case
    {
        int declared;
        int current;
        std::uint32_t texture;
        int bound;
    };
    for (const Case c : {Case{kTexDimAny, kTexDimNone, 77u, kTexDim2D}, Case{kTexDimAny, kTexDimAny, 77u, kTexDim2D},
                         Case{kTexDimCube, kTexDimCube, 78u, kTexDimCube}})
    {
        SCOPED_TRACE(testing::Message() << c.declared << " " << c.current);
        TexEnv empty;
        empty.declaredDimension = c.declared;
        empty.currentDimension = c.current;
        PrepareTexEnvBinding(empty, Prop("_Empty"), sheet, binding);
        EXPECT_EQ(binding.textureID, c.texture);
        EXPECT_EQ(binding.GetDimension(), c.bound);
        EXPECT_TRUE(binding.IsIdentityMatrix());
    }
    GetDefaultTextureIDs() = {};
}

TEST_F(PropertySheetTest, KeywordsHoldTheBuiltinIndicesAndStopAtSixtyFour)
{
    EXPECT_EQ(GetShaderKeywordIndex("FOG_ON"), kBuiltinShaderKeywordCount);
    EXPECT_EQ(GetShaderKeywordIndex("SPOT"), kKeywordSpot);
    EXPECT_EQ(GetShaderKeywordIndex("POINT_COOKIE"), kKeywordPointCookie);
    EXPECT_EQ(GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON"), kKeywordHdrLightPrePassOn);
    EXPECT_EQ(GetShaderKeywordIndex("FOG_ON"), kBuiltinShaderKeywordCount);
    EXPECT_NE(GetShaderKeywordIndex("spot"), kKeywordSpot);
    // The light code uses the first five by index, so the order of the built-in names is fixed.
    const char* const builtins[] = {"SPOT",           "DIRECTIONAL",      "DIRECTIONAL_COOKIE",    "POINT",
                                    "POINT_COOKIE",   "SHADOWS_OFF",      "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
                                    "SHADOWS_CUBE",   "SHADOWS_SOFT",     "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
                                    "LIGHTMAP_OFF",   "LIGHTMAP_ON",      "DIRLIGHTMAP_OFF",       "DIRLIGHTMAP_ON",
                                    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON"};
    for (int index = 0; index < kBuiltinShaderKeywordCount; ++index)
        EXPECT_EQ(GetShaderKeywordIndex(builtins[index]), index) << builtins[index];

    for (int index = GetShaderKeywordIndex("spot") + 1; index < kMaxShaderKeywords; ++index)
        EXPECT_EQ(GetShaderKeywordIndex("K" + std::to_string(index)), index);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), kMaxShaderKeywords);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), kMaxShaderKeywords);
    ShaderKeywordSet set;
    set.Enable(GetShaderKeywordIndex("ONE_TOO_MANY"));
    EXPECT_EQ(set.GetMask(), 0u);
    set.Enable(63);
    EXPECT_EQ(set.GetWord(1), 0x80000000u);
    set.Enable(0);
    set.Enable(5);
    set.Disable(0);
    set.Disable(kMaxShaderKeywords);
    EXPECT_EQ(set.GetWord(0), 1u << 5);
    EXPECT_FALSE(set.IsEnabled(kMaxShaderKeywords));
    ShaderKeywordSet other;
    other.Enable(1);
    set.Union(other);
    EXPECT_EQ(set.GetWord(0), (1u << 5) | (1u << 1));
    EXPECT_EQ(set.GetWord(1), 0x80000000u);

    CleanupShaderKeywords();
    EXPECT_EQ(GetShaderKeywordIndex("SPOT"), kKeywordSpot);
    EXPECT_EQ(GetShaderKeywordIndex("ONE_TOO_MANY"), kBuiltinShaderKeywordCount);
}

// The global set outlives the keyword table: after a cleanup it keeps the built-in keywords, whose indices stay,
// and drops the others, whose indices the next table gives to other names.
TEST_F(PropertySheetTest, TheGlobalKeywordsKeepOnlyTheBuiltinOnesAcrossACleanup)
{
    ShaderKeywordSet& global = GetGlobalShaderKeywords();
    global.Enable(kKeywordShadowsOff);
    global.Enable(GetShaderKeywordIndex("FOG_ON"));
    CleanupShaderKeywords();
    EXPECT_FALSE(global.IsEnabled(GetShaderKeywordIndex("ANOTHER_KEYWORD")));
    EXPECT_TRUE(global.IsEnabled(kKeywordShadowsOff));
    EXPECT_FALSE(global.IsEnabled(GetShaderKeywordIndex("FOG_ON")));
    global.Reset();
}
} // namespace
