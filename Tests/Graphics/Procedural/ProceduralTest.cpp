/*
 * Builds the objects that the procedural tests work on, runs the generation queue for them and
 * draws the results for checking. A test creates an archive and textures, joins them in a
 * material, which by loading may enter the queue, then pumps the queue until the texture is
 * generated and draws it. The queue is shared by all the materials of a test and lives from SetUp
 * to TearDown. Combiners made for drawing are collected in the fixture and released while the
 * device still exists.
 */
#include "Tests/Graphics/Procedural/ProceduralTest.h"

#include "Core/Threads/Thread.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/TextureStage.h"
#include "Tests/Graphics/Device/QuadGeometry.h"

#include <chrono>

namespace
{
constexpr std::array<std::uint8_t, 4> kWhite = {255, 255, 255, 255};
// Bounds every wait, so that generation that never finishes fails the test instead of hanging it.
constexpr auto kLongestPump = std::chrono::seconds(5);
} // namespace

// Fields not named here keep the defaults of SubstanceInput, including the flag that marks it for
// sending.
SubstanceInput MakeInput(const InputFields& fields)
{
    SubstanceInput input;
    input.name = fields.name;
    input.internalIdentifier = fields.identifier;
    input.internalType = fields.internalType;
    input.internalIndex = fields.index;
    input.value.scalar = fields.value;
    return input;
}

// The identifiers run from 11 to 15 and the indices from 0 to 4 in list order. Tests rely on
// "first" being red, and an added input should continue both sequences.
std::vector<SubstanceInput> CheckerInputs()
{
    return {
        MakeInput({"$outputsize", 11, 8, 0, {3, 3, 0, 0}}), MakeInput({"first", 12, 3, 1, {1, 0, 0, 1}}),
        MakeInput({"second", 13, 3, 2, {0, 0, 1, 1}}),      MakeInput({"tiles", 14, 4, 3, {2, 0, 0, 0}}),
        MakeInput({"$randomseed", 15, 4, 4, {0, 0, 0, 0}}),
    };
}

void ProceduralTest::RegisterTestClasses()
{
    RegisterGraphicsClasses();
    RegisterProceduralClasses();
}

void ProceduralTest::SetUp()
{
    GraphicsTest::SetUp();
    // Comes after the graphics set-up; TearDown undoes the two in the opposite order.
    CreateSubstanceProcessing();
}

void ProceduralTest::TearDown()
{
    for (TextureCombinersHandle* combiners : m_Combiners)
        Device().DeleteTextureCombiners(combiners);
    // The thread stops first, so that the objects go while nothing renders them; the queue outlives them.
    Queue().StopGeneration();
    GraphicsTest::TearDown();
    DestroySubstanceProcessing();
}

SubstanceArchive& ProceduralTest::MakeArchive(const std::string& package)
{
    auto* archive = CreateObject<SubstanceArchive>();
    archive->ResetDefaults();
    archive->SetPackageData(std::vector<std::uint8_t>(package.begin(), package.end()));
    return *archive;
}

ProceduralTexture& ProceduralTest::MakeTexture(std::uint32_t packageOutput, int format, int usageMode)
{
    auto* texture = static_cast<ProceduralTexture*>(CreateObjectFromClassID(ClassID::ProceduralTexture));
    texture->ResetDefaults();
    // Puts the output number in both halves, so 21 becomes 0x0000001500000015. The cast comes
    // before the shift because a 32-bit value cannot be shifted by 32.
    texture->SetSubstanceTextureUID(static_cast<std::uint64_t>(packageOutput) << 32 | packageOutput);
    texture->SetFormat(format);
    texture->SetUsageMode(usageMode);
    // Nearest filtering and clamping make a pixel read back the colour of one texel, with no
    // blending between the squares.
    texture->GetSettings().m_FilterMode = GLTextureSettings::kFilterNearest;
    texture->GetSettings().m_WrapMode = GLTextureSettings::kWrapClamp;
    texture->OnLoaded(LoadMode::FromFile);
    return *texture;
}

// Everything is set before OnLoaded, which acts on the references and the loading behaviour. With
// load false the material stays unresolved, so a test can destroy an object or choose the way of
// loading first.
ProceduralMaterial& ProceduralTest::MakeMaterial(SubstanceArchive* archive,
                                                 const std::vector<ProceduralTexture*>& textures,
                                                 std::vector<SubstanceInput> inputs, std::uint32_t flags,
                                                 int loadingBehavior, bool load)
{
    auto* material = CreateObject<ProceduralMaterial>();
    material->ResetDefaults();
    material->SetName("Procedural");
    material->SetPackage(PPtr<SubstanceArchive>(archive));
    std::vector<PPtr<ProceduralTexture>> references(textures.begin(), textures.end());
    material->SetTextures(std::move(references));
    material->GetInputs() = std::move(inputs);
    material->SetFlags(flags);
    material->SetLoadingBehavior(loadingBehavior);
    material->SetPrototypeName("Procedural");
    for (ProceduralTexture* texture : textures)
        texture->SetSubstanceMaterialReference(*material);
    if (load)
        material->OnLoaded(LoadMode::FromFile);
    return *material;
}

// The condition is tested before the deadline, so one that already holds succeeds without an
// update. Each round updates the queue on the calling thread and then sleeps briefly to let the
// generation thread work.
bool ProceduralTest::PumpUntil(const std::function<bool()>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + kLongestPump;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        Queue().Update(false);
        Thread::Sleep(0.001);
    }
    return true;
}

bool ProceduralTest::PumpUntilGenerated(const ProceduralTexture& texture)
{
    // Both parts are needed: the queue may be idle before anything was uploaded, or a texture may
    // be generated while other work is still waiting.
    return PumpUntil(
        [&] { return Queue().IsIdle() && texture.GetUploadState() == ProceduralTexture::kUploadGenerated; });
}

void ProceduralTest::DrawTextureID(TextureID texture)
{
    const std::int32_t name = Fenwright::FastPropertyName::Init("_ShownTex");
    Fenwright::PropertySheet sheet;
    Fenwright::TexEnv texEnv;
    texEnv.assignedTextureID = texture;
    texEnv.effectiveTextureID = texture;
    texEnv.currentDimension = Fenwright::kTexDim2D;
    texEnv.declaredDimension = Fenwright::kTexDim2D;
    sheet.AddTextureProperty(name, texEnv);
    Fenwright::TextureStage stage;
    stage.texture = name;
    TextureCombinersHandle* combiners = Device().CreateTextureCombiners(1, &stage, &sheet, true, false);
    ASSERT_NE(combiners, nullptr);
    // Kept until TearDown rather than deleted here, since the device goes on using them after this
    // function returns.
    m_Combiners.push_back(combiners);
    Device().SetShaders({}, &sheet);
    Device().SetTextureCombiners(combiners, &sheet);
    QuadGeometry quad;
    quad.AddQuad(-1.0f, -1.0f, 1.0f, 1.0f, 0, kWhite);
    VBO* vbo = Device().CreateVBO();
    vbo->UpdateVertexData(quad.GetVertexData());
    vbo->UpdateIndexData(quad.GetIndexData());
    vbo->DrawVBO(VertexChannelBindings::MakeDefault(), 0, static_cast<std::uint32_t>(quad.indices.size()),
                 kPrimitiveTriangles, 0, static_cast<std::uint32_t>(quad.vertices.size()));
    Device().DeleteVBO(vbo);
}
