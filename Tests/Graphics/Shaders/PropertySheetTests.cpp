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

#include <functional>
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
    // A built-in name interned between two ordinary ones takes no sequence number.
    const int time = Prop("_Time");
    EXPECT_EQ(time, static_cast<int>(FastPropertyName::kBuiltinVector | *FindBuiltinVector("_Time")));
    EXPECT_EQ(Prop("_Color"), 1);
    EXPECT_EQ(FastPropertyName::GetName(1), "_Color");
    EXPECT_EQ(FastPropertyName::GetName(time), "_Time");
    EXPECT_EQ(FastPropertyName::GetName(Prop("bump")), "bump");
    EXPECT_EQ(FastPropertyName::GetName(57), "<noninit>");
    EXPECT_EQ(FastPropertyName::GetName(-1), "<noninit>");
    // A built-in id past the end of its table has no name either.
    for (std::uint32_t kind :
         {FastPropertyName::kBuiltinVector, FastPropertyName::kBuiltinMatrix, FastPropertyName::kBuiltinTexture})
        EXPECT_EQ(FastPropertyName::GetName(static_cast<int>(kind | 1000u)), "<noninit>") << kind;

    // Tags count from 0 in the order their texts first come, whatever the case.
    EXPECT_EQ(GetShaderTagID("Queue"), 0);
    EXPECT_EQ(GetShaderTagID("RenderType"), 1);
    EXPECT_EQ(GetShaderTagID("queue"), 0);
    EXPECT_EQ(GetShaderTagID("Opaque"), 2);
    EXPECT_EQ(GetShaderTagName(1), "RenderType");
    EXPECT_EQ(GetShaderTagName(2), "Opaque");
    EXPECT_EQ(GetShaderTagName(99), "<unknown tag>");

    // The default texture records, one per dimension, hold no texture and accept just their own dimension.
    for (int dimension = kTexDimNone; dimension <= kTexDimAny; ++dimension)
    {
        const TexEnv& fallback = GetDefaultTexEnv(dimension);
        EXPECT_EQ(fallback.currentDimension, dimension);
        EXPECT_EQ(fallback.declaredDimension, dimension);
        EXPECT_EQ(fallback.assignedTextureID, 0u);
    }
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
    sheet.SetVector(Prop("_Own"), {2, 3, 4, 5});
    GetGlobalProperties().SetVector(Prop("_Own"), {7, 7, 7, 7});
    GetGlobalProperties().SetVector(Prop("_Shared"), {3, 4, 5, 6});
    struct VectorCase
    {
        const char* name;
        Vector4 value;
        PropertySource source;
    };
    for (const VectorCase& expected : std::vector<VectorCase>{{"_Own", {2, 3, 4, 5}, kSourceSheet},
                                                              {"_Shared", {3, 4, 5, 6}, kSourceGlobal},
                                                              {"_Time", {0.5f, 1.0f, 2.0f, 3.0f}, kSourceBuiltin},
                                                              {"_Missing", {}, kSourceDefault},
                                                              {"velto_MatrixV", {}, kSourceDefault}})
    {
        PropertySource source{};
        EXPECT_EQ(sheet.GetVectorProperty(Prop(expected.name), &source), expected.value) << expected.name;
        EXPECT_EQ(source, expected.source) << expected.name;
    }
    PropertySource source{};
    EXPECT_EQ(sheet.GetVectorProperty(-1, &source), (Vector4{}));
    EXPECT_EQ(source, kSourceNotInitialised);
    EXPECT_EQ(sheet.GetFloatProperty(-1, &source), 0.0f);
    EXPECT_EQ(source, kSourceNotInitialised);
    EXPECT_EQ(sheet.GetMatrixProperty(-1, 16, &source).size(), 16u);
    EXPECT_EQ(source, kSourceNotInitialised);
}

TEST_F(PropertySheetTest, VectorsTellWhetherTheyWereNewAndOneComponentStartsFromZero)
{
    PropertySheet sheet;
    EXPECT_TRUE(sheet.SetVector(Prop("_Tint"), {1, 2, 3, 4}));
    EXPECT_FALSE(sheet.SetVectorComponents(Prop("_Tint"), 5, 6, 7, 8));
    EXPECT_EQ(*sheet.FindVector(Prop("_Tint")), (Vector4{5, 6, 7, 8}));
    sheet.SetVectorComponent(Prop("_Tint"), 3, 9);
    EXPECT_EQ(*sheet.FindVector(Prop("_Tint")), (Vector4{5, 6, 7, 9}));
    sheet.SetVectorComponent(Prop("_Fresh"), 2, 0.5f);
    EXPECT_EQ(*sheet.FindVector(Prop("_Fresh")), (Vector4{0, 0, 0.5f, 0}));

    const char* const names[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    for (int dimension = kTexDimNone; dimension <= kTexDimAny; ++dimension)
        EXPECT_EQ(GetTextureDimensionName(dimension), names[dimension]);
}

// A sheet counts the key and value of each entry it holds; a copy holds every kind of value of the original.
TEST_F(PropertySheetTest, ASheetsFootprintAndCopiesCoverEveryKindOfValue)
{
    PropertySheet sheet;
    const std::vector<float> three{1, 2, 3};
    struct Step
    {
        const char* what;
        std::function<void()> add;
        std::size_t bytes;
    };
    for (const Step& step : std::vector<Step>{
             {"float", [&] { sheet.SetFloat(Prop("_F"), 1); }, sizeof(std::int32_t) + sizeof(float)},
             {"vector",
              [&] {
                  sheet.SetVector(Prop("_V"), {1, 2, 3, 4});
              },
              sizeof(std::int32_t) + sizeof(Vector4)},
             {"colour name", [&] { sheet.AddColorPropertyName(Prop("_V")); }, sizeof(std::int32_t)},
             {"handle", [&] { sheet.SetHandle(Prop("_H"), 5); }, sizeof(std::int32_t) + sizeof(std::uint32_t)}})
    {
        const std::size_t before = sheet.GetMemoryFootprint();
        step.add();
        EXPECT_EQ(sheet.GetMemoryFootprint() - before, step.bytes) << step.what;
    }
    std::size_t before = sheet.GetMemoryFootprint();
    sheet.SetTexture(Prop("_T"), nullptr);
    // The texture record and its two companion vectors.
    EXPECT_GT(sheet.GetMemoryFootprint() - before, sizeof(TexEnv) + 2 * (sizeof(std::int32_t) + sizeof(Vector4)));
    before = sheet.GetMemoryFootprint();
    sheet.SetArray(Prop("_A"), three);
    EXPECT_GT(sheet.GetMemoryFootprint() - before, 3 * sizeof(float) + sizeof(std::int32_t));

    const PropertySheet copy(sheet);
    for (const PropertySheet* holder : {static_cast<const PropertySheet*>(&sheet), &copy})
    {
        for (const char* name : {"_F", "_V", "_A", "_T", "_H"})
            EXPECT_TRUE(holder->HasProperty(Prop(name))) << name;
        EXPECT_FALSE(holder->HasProperty(Prop("_None")));
        EXPECT_TRUE(holder->IsColorProperty(Prop("_V")));
        EXPECT_FALSE(holder->IsColorProperty(Prop("_F")));
        EXPECT_EQ(holder->FindHandle(Prop("_H")), 5u);
        EXPECT_EQ(holder->FindHandle(Prop("_F")), 0u);
        EXPECT_THAT(std::vector<float>(holder->FindArray(Prop("_A")).begin(), holder->FindArray(Prop("_A")).end()),
                    ElementsAre(1, 2, 3));
        EXPECT_TRUE(holder->FindArray(Prop("_F")).empty());
    }
    EXPECT_EQ(copy.GetMemoryFootprint(), sheet.GetMemoryFootprint());
    EXPECT_EQ(copy.GetOwnerMaterial(), nullptr);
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

    // A shorter or equal array is written over the entry where it lies.
    std::vector<float> eight(8, 3.0f);
    const std::size_t grown = sheet.GetMemoryFootprint();
    sheet.SetArray(Prop("_Bones"), eight);
    EXPECT_EQ(sheet.GetMemoryFootprint(), grown);
    EXPECT_THAT(std::vector<float>(sheet.FindArray(Prop("_Bones")).begin(), sheet.FindArray(Prop("_Bones")).end()),
                ::testing::Each(3.0f));
    EXPECT_EQ(sheet.FindArray(Prop("_Bones")).size(), 8u);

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
    // Past sixteen floats an array answers with what it holds.
    EXPECT_EQ(sheet.GetMatrixProperty(Prop("_Short"), 20, &source).size(), 9u);
    EXPECT_EQ(source, kSourceSheet);

    // A built-in matrix comes from the device's block, at most sixteen floats of it.
    Matrix4x4f& view = GetBuiltinShaderValues().GetMatrix(*FindBuiltinMatrix("velto_MatrixV"));
    const Matrix4x4f saved = view;
    view[0] = 9.0f;
    matrix = sheet.GetMatrixProperty(Prop("velto_MatrixV"), 20, &source);
    EXPECT_EQ(source, kSourceBuiltin);
    EXPECT_EQ(matrix.size(), 16u);
    EXPECT_EQ(matrix.data(), &view[0]);
    EXPECT_EQ(sheet.GetMatrixProperty(Prop("_Time"), 16, &source).size(), 16u);
    EXPECT_EQ(source, kSourceDefault);
    view = saved;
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
    // The global record answers only for its own dimension.
    EXPECT_EQ(&material.GetTexEnv(Prop("_MainTex"), kTexDimCube, &source), &GetDefaultTexEnv(kTexDimCube));
    EXPECT_EQ(source, kSourceDefault);
    // A record of the sheet without a texture does not answer, even for any dimension.
    material.SetTexture(Prop("_MainTex"), nullptr);
    EXPECT_EQ(material.GetTexEnv(Prop("_MainTex"), kTexDimAny, &source).effectiveTextureID, 41u);
    EXPECT_EQ(source, kSourceGlobal);
    // Nor does one of another dimension: its default texture, an ordinary name, is taken from the global sheet.
    TestTexture noise(43, kTexDim2D, 8, 8);
    GetGlobalProperties().SetTexture(Prop("_Noise"), &noise);
    TexEnv withDefault;
    withDefault.declaredDimension = kTexDimCube;
    withDefault.defaultTextureName = Prop("_Noise");
    material.AddTextureProperty(Prop("_Grain"), withDefault);
    EXPECT_EQ(material.GetTexEnv(Prop("_Grain"), kTexDim2D, &source).effectiveTextureID, 43u);
    EXPECT_EQ(source, kSourceGlobal);
    // Emptied, the record binds its default texture.
    material.SetTexture(Prop("_Grain"), nullptr);
    EXPECT_EQ(material.FindTexEnv(Prop("_Grain"))->effectiveTextureID, 43u);
    EXPECT_EQ(material.FindTexEnv(Prop("_Grain"))->assignedTextureID, 0u);
    // A built-in texture name is the device's record; a built-in name of another class is no texture.
    EXPECT_EQ(&material.GetTexEnv(Prop("bump"), kTexDim2D, &source),
              &GetBuiltinShaderValues().GetTexEnv(*FindBuiltinTexture("bump")));
    EXPECT_EQ(source, kSourceBuiltin);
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
    cube.m_UVScale = {0.5f, 0.25f};
    cube.NotifyUVScaleChanged();
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{1.0f, 0.75f, 0.25f, 0.5f}));
    // A placement set afterwards is scaled by it too; the offset is not.
    sheet.SetTextureScale(Prop("_MainTex"), 4.0f, 6.0f);
    sheet.SetTextureOffset(Prop("_MainTex"), 0.125f, 0.75f);
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{2.0f, 1.5f, 0.125f, 0.75f}));
    sheet.SetTexturePlacementComponent(Prop("_MainTex"), 1, 3.0f);
    sheet.SetTexturePlacementComponent(Prop("_MainTex"), 3, 0.5f);
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{2.0f, 0.75f, 0.125f, 0.5f}));
    sheet.SetTextureScale(Prop("_MainTex"), 2.0f, 3.0f);
    sheet.SetTextureOffset(Prop("_MainTex"), 0.25f, 0.5f);

    // A copy shows the same texture with companions of its own.
    {
        PropertySheet copy(sheet);
        EXPECT_EQ(cube.GetTexEnvUserCount(), 2u);
        EXPECT_EQ(copy.FindTextureProperty(Prop("_MainTex"))->scaleOffset,
                  copy.FindVector(Prop("_MainTex_ST"))->data());
        EXPECT_EQ(*copy.FindVector(Prop("_MainTex_ST")), (Vector4{1.0f, 0.75f, 0.25f, 0.5f}));
        EXPECT_EQ(*copy.FindVector(Prop("_MainTex_TexelSize")), (Vector4{1.0f / 16, 1.0f / 16, 16.0f, 16.0f}));
        EXPECT_EQ(copy.FindTexEnv(Prop("_MainTex"))->owner, &copy);
    }
    EXPECT_EQ(cube.GetTexEnvUserCount(), 1u);

    // Plain assignment reports the mismatch too, and keeps the texture.
    log.Clear();
    sheet.SetTexture(Prop("_MainTex"), &cube);
    EXPECT_THAT(
        log.Errors(),
        ElementsAre("Error assigning cubemap texture to 2D texture property: Dimensions must match",
                    "Error assigning cubemap texture to 2D texture property '_MainTex': Dimensions must match"));
    EXPECT_EQ(texEnv.assignedTextureID, 7u);

    // With no texture the coordinate scale is 1 again, and the placement reaches the companion as it is.
    sheet.SetTexture(Prop("_MainTex"), nullptr);
    EXPECT_EQ(cube.GetTexEnvUserCount(), 1u);
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_TexelSize")), (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(*sheet.FindVector(Prop("_MainTex_ST")), (Vector4{2.0f, 3.0f, 0.25f, 0.5f}));
    EXPECT_EQ(texEnv.mipBias, 0.0f);
}

TEST_F(PropertySheetTest, AssigningWithAPlacementWritesTheTexelSizeAndNoTextureResetsIt)
{
    PropertySheet sheet;
    TestTexture wide(8, kTexDim2D, 32, 4);
    sheet.SetTextureWithPlacement(Prop("_Wide"), &wide, 2.0f, 4.0f, 0.5f, 0.75f);
    EXPECT_EQ(*sheet.FindVector(Prop("_Wide_TexelSize")), (Vector4{1.0f / 32, 0.25f, 32.0f, 4.0f}));
    EXPECT_EQ(*sheet.FindVector(Prop("_Wide_ST")), (Vector4{2.0f, 4.0f, 0.5f, 0.75f}));
    sheet.SetTextureWithPlacement(Prop("_Wide"), nullptr, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(*sheet.FindVector(Prop("_Wide_TexelSize")), (Vector4{1, 1, 1, 1}));
    EXPECT_EQ(*sheet.FindVector(Prop("_Wide_ST")), (Vector4{1, 1, 0, 0}));
    EXPECT_EQ(sheet.FindTexEnv(Prop("_Wide"))->effectiveTextureID, 0u);
}

// A placement within a millionth of the identity is stored as the identity and leaves the record one; any other
// placement reaches the texture matrix and marks the record as transformed.
TEST_F(PropertySheetTest, APlacementNearTheIdentityKeepsTheRecordAnIdentity)
{
    auto placed = [](const TexEnv& texEnv) {
        return std::vector<float>{texEnv.placement[0], texEnv.placement[1], texEnv.placement[2], texEnv.placement[3],
                                  texEnv.matrix[0],    texEnv.matrix[5],    texEnv.matrix[12],   texEnv.matrix[13]};
    };
    TexEnv near;
    near.SetScale(1.0000005f, 0.9999995f);
    near.SetOffset(0.0000005f, -0.0000005f);
    EXPECT_THAT(placed(near), ElementsAre(1, 1, 0, 0, 1, 1, 0, 0));
    EXPECT_TRUE(near.identityMatrix);

    struct Case
    {
        const char* what;
        std::function<void(TexEnv&)> set;
        std::vector<float> expected;
    };
    for (const Case& c : std::vector<Case>{
             {"scale x", [](TexEnv& t) { t.SetScale(2, 1); }, {2, 1, 0, 0, 2, 1, 0, 0}},
             {"scale y", [](TexEnv& t) { t.SetScale(1, 3); }, {1, 3, 0, 0, 1, 3, 0, 0}},
             {"offset x", [](TexEnv& t) { t.SetOffset(0.5f, 0); }, {1, 1, 0.5f, 0, 1, 1, 0.5f, 0}},
             {"offset y", [](TexEnv& t) { t.SetOffset(0, 0.25f); }, {1, 1, 0, 0.25f, 1, 1, 0, 0.25f}},
             {"component", [](TexEnv& t) { t.SetPlacementComponent(3, 0.75f); }, {1, 1, 0, 0.75f, 1, 1, 0, 0.75f}},
             {"component at identity", [](TexEnv& t) { t.SetPlacementComponent(0, 1); }, {1, 1, 0, 0, 1, 1, 0, 0}}})
    {
        TexEnv texEnv;
        c.set(texEnv);
        EXPECT_EQ(placed(texEnv), c.expected) << c.what;
        EXPECT_FALSE(texEnv.identityMatrix) << c.what;
    }

    TexEnv named;
    named.matrixName = Prop("_Rotation");
    std::array<float, 16> values{};
    values[0] = 2;
    named.SetMatrix(values);
    EXPECT_EQ(named.matrix, values);
    EXPECT_EQ(named.matrixName, -1);
    EXPECT_FALSE(named.identityMatrix);
}

// A copied record keeps every setting of the original and shows its texture too; each record leaves the texture's
// list when it goes, whatever its place there.
TEST_F(PropertySheetTest, ACopiedRecordKeepsItsSettingsAndEachLeavesTheTexturesList)
{
    TestTexture texture(4, kTexDim2D, 8, 8);
    auto first = std::make_unique<TexEnv>();
    first->SetTexture(4, kTexDim2D, &texture, nullptr);
    first->SetTexGen(3);
    first->defaultTextureName = Prop("bump");
    first->matrixName = Prop("_Rotation");
    auto second = std::make_unique<TexEnv>(*first);
    auto third = std::make_unique<TexEnv>(*first);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 3u);
    EXPECT_EQ(second->texGenMode, 3);
    EXPECT_EQ(second->defaultTextureName, Prop("bump"));
    EXPECT_EQ(second->matrixName, Prop("_Rotation"));
    EXPECT_EQ(second->registeredTexture, &texture);

    // The last record moves into the first one's place and can still leave.
    first.reset();
    EXPECT_EQ(texture.GetTexEnvUserCount(), 2u);
    third.reset();
    EXPECT_EQ(texture.GetTexEnvUserCount(), 1u);
    texture.m_MipBias = 0.5f;
    texture.NotifyMipBiasChanged();
    EXPECT_EQ(second->mipBias, 0.5f);

    // A raw ID binds only for drawing: the assigned texture stays, the record leaves the texture's list.
    float scaleOffset[4] = {};
    second->SetTexture(4, kTexDim2D, &texture, scaleOffset);
    second->SetTextureID(12, 0.5f, 0.25f);
    EXPECT_EQ(second->effectiveTextureID, 12u);
    EXPECT_EQ(second->assignedTextureID, 4u);
    EXPECT_EQ(second->mipBias, 0.0f);
    EXPECT_EQ(second->uvScale, (std::array<float, 2>{0.5f, 0.25f}));
    EXPECT_EQ(second->scaleOffsetCompanion, nullptr);
    EXPECT_EQ(texture.GetTexEnvUserCount(), 0u);

    // A texture that goes first lets its records go.
    TexEnv last;
    {
        TestTexture brief(5, kTexDim2D, 8, 8);
        last.SetTexture(5, kTexDim2D, &brief, nullptr);
    }
    EXPECT_EQ(last.registeredTexture, nullptr);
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
    EXPECT_EQ((Vector4{texelSize[0], texelSize[1], texelSize[2], texelSize[3]}), (Vector4{0.25f, 0.125f, 4.0f, 8.0f}));
}

// A material read from a file may hold the placement vector before its texture property is made.
TEST_F(PropertySheetTest, ANewTexturePropertyKeepsTheCompanionVectorsTheSheetHolds)
{
    PropertySheet sheet;
    sheet.SetVector(Prop("_Detail_ST"), {2, 3, 0.5f, 0.25f});
    sheet.AddTextureProperty(Prop("_Detail"), TexEnv());
    EXPECT_EQ(sheet.FindTextureProperty(Prop("_Detail"))->scaleOffset, sheet.FindVector(Prop("_Detail_ST"))->data());
    EXPECT_EQ(*sheet.FindVector(Prop("_Detail_ST")), (Vector4{2, 3, 0.5f, 0.25f}));
    EXPECT_EQ(*sheet.FindVector(Prop("_Detail_TexelSize")), (Vector4{1, 1, 1, 1}));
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
