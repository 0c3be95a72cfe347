// Meshes as the content stores them, compressed, as strips, skinned, scaled and combined, drawn in scenes the player
// loads from the built files.
#include "Core/Math/Quaternionf.h"
#include "Graphics/Meshes/CombineMeshes.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Renderers/SkinnedMeshRenderer.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Transform.h"
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

using testing::IsEmpty;

namespace
{
using SceneMeshes = SceneRenderTest;

const SceneRenderTest::Rgba kBlack{0, 0, 0};

TEST_F(SceneMeshes, CompressedStrippedSqueezedAndCombinedMeshesCoverTheirSquares)
{
    LoadScene("Meshes");
    Mesh* packed = ComponentOf<MeshFilter>("Packed").GetSharedMeshPPtr().Get();
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(packed->GetMeshCompression(), 3);
    const Mesh& strip = *ComponentOf<MeshFilter>("Strip").GetSharedMeshPPtr().Get();
    EXPECT_EQ(strip.GetSubMeshes()[0].topology, kPrimitiveTriangleStripDeprecated);

    // The combined square: the left half of the plain square and the upper right quarter of the compressed one.
    Mesh* combined = CreateObject<Mesh>();
    combined->ResetDefaults();
    Mesh* plain = ComponentOf<MeshFilter>("Squeezed").GetSharedMeshPPtr().Get();
    Matrix4x4f left;
    left.SetTRS({-0.5f, 0.0f, 0.0f}, Quaternionf::kIdentity, {0.5f, 1.0f, 1.0f});
    Matrix4x4f corner;
    corner.SetTRS({0.5f, 0.5f, 0.0f}, Quaternionf::kIdentity, {0.5f, 0.5f, 1.0f});
    const CombineInstance inputs[] = {{plain, 0, left}, {packed, 0, corner}};
    CombineMeshes(inputs, *combined, true, true);
    ComponentOf<MeshFilter>("Combined").SetSharedMeshObject(combined);

    RenderFrame();
    Save("Meshes");
    EXPECT_THAT(ColorAt(16, 48), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAt(4, 48), IsNear(kBlack, 0));
    // Squeezed to 3 x 1 units around (2, 2).
    EXPECT_THAT(ColorAt(38, 48), IsNear(Rgba{0, 255, 0}, 2));
    EXPECT_THAT(ColorAt(58, 50), IsNear(Rgba{0, 255, 0}, 2));
    EXPECT_THAT(ColorAt(34, 48), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAt(48, 42), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAt(48, 54), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAt(16, 16), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAt(44, 16), IsNear(Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAt(52, 20), IsNear(Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAt(52, 12), IsNear(kBlack, 0));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(SceneMeshes, ASkinnedMeshFollowsItsBones)
{
    LoadScene("Skinned");
    RenderFrame();
    Save("Skinned");
    // The upper corners rose with their bone: the square reaches from y = -1 to y = 2.
    EXPECT_THAT(ColorAt(32, 58), IsNear(Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAt(32, 20), IsNear(Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAt(32, 8), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAt(8, 32), IsNear(kBlack, 0));

    // Moved back down, the bone takes the corners with it.
    Find("Rig/High").GetTransform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    RenderFrame();
    EXPECT_THAT(ColorAt(32, 58), IsNear(kBlack, 0));
    EXPECT_THAT(ColorAt(32, 44), IsNear(Rgba{255, 255, 255}, 2));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}

TEST_F(SceneMeshes, MeshesThatGaveTheirCopiesToTheDeviceDrawWhenAPassWantsAChannelTheyLacked)
{
    LoadScene("Sealed");
    Mesh& kept = *ComponentOf<MeshFilter>("Kept").GetSharedMeshPPtr().Get();
    Mesh& dropped = *ComponentOf<MeshFilter>("Dropped").GetSharedMeshPPtr().Get();
    EXPECT_NE(kept.GetVertexData().GetDataPtr(), nullptr);
    EXPECT_THAT(kept.GetIndexBuffer(), IsEmpty());
    EXPECT_EQ(dropped.GetVertexData().GetDataPtr(), nullptr);
    EXPECT_THAT(dropped.GetIndexBuffer(), IsEmpty());
    RenderFrame();
    EXPECT_THAT(ColorAt(16, 32), IsNear(Rgba{255, 0, 0}, 2));
    EXPECT_THAT(ColorAt(48, 32), IsNear(Rgba{0, 255, 0}, 2));

    // Vertex colours: the kept vertices gain a white channel, uploaded beside the indices the device holds; the
    // other mesh gave its VBO colours before it dropped its copy.
    auto* colored = dynamic_cast<Material*>(LoadResource("Materials/VertexColor"));
    ASSERT_NE(colored, nullptr);
    for (const char* name : {"Kept", "Dropped"})
        ComponentOf<MeshRenderer>(name).SetMaterialAt(colored->GetInstanceID(), 0);
    RenderFrame();
    Save("Sealed");
    EXPECT_THAT(ColorAt(16, 32), IsNear(Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAt(48, 32), IsNear(Rgba{255, 255, 255}, 2));
    EXPECT_THAT(ColorAt(4, 32), IsNear(kBlack, 0));
    EXPECT_TRUE(kept.GetVertexData().HasChannel(kChannelColor));
    EXPECT_THAT(m_Log.Errors(), IsEmpty());
}
} // namespace
