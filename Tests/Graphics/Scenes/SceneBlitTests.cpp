// A blit in a scene the player loads: one render texture copied into another through a material from the files.
#include "Tests/Graphics/Scenes/SceneRenderTest.h"

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/ImmediateDraws.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Textures/RenderTexture.h"
#include "Objects/PPtr.h"

namespace
{
using SceneBlits = SceneRenderTest;

TEST_F(SceneBlits, ABlitCopiesOneRenderTextureIntoAnotherThroughItsMaterial)
{
    LoadScene("Blit");
    RenderFrame();
    RenderTexture* source = ComponentOf<Camera>("Source camera").GetTargetTexture();
    ASSERT_NE(source, nullptr);
    auto* material = dynamic_cast<Material*>(LoadResource("Materials/HalfRed"));
    ASSERT_NE(material, nullptr);
    const InstanceID shownID = PPtr<Material>(ComponentOf<MeshRenderer>("Screen").GetMaterialID(0))
                                   ->GetTexture(Fenwright::FastPropertyName::Init("_MainTex"));
    auto* copy = dynamic_cast<RenderTexture*>(InstanceIDToObject(shownID));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);

    // Red halved, blue kept: the copy went through the material's pass, with the source as its main texture.
    BlitMaterial(source, copy, *material, -1, true);
    RenderTexture::SetActive(nullptr);
    RenderFrame();
    Save("Blit");
    EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{128, 0, 0}, 3));
    EXPECT_THAT(ColorAt(18, 32), IsNear(Rgba{128, 0, 0}, 3));
    EXPECT_THAT(ColorAt(14, 32), IsNear(Rgba{0, 0, 255}, 2));
    EXPECT_THAT(ColorAt(2, 2), IsNear(Rgba{0, 0, 255}, 2));

    // A pass the material does not have draws nothing: the copy keeps what the last blit left.
    BlitMaterial(source, copy, *material, 1, true);
    RenderTexture::SetActive(nullptr);
    RenderFrame();
    EXPECT_THAT(ColorAt(32, 32), IsNear(Rgba{128, 0, 0}, 3));
    EXPECT_THAT(m_Log.Errors(), testing::ElementsAre(testing::HasSubstr("Invalid pass number for Graphics.Blit")));
}
} // namespace
