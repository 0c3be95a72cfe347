// The per-frame texture list's three passes over texture kinds that register there, on the real device.
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureClasses.h"
#include "Graphics/Textures/TextureList.h"
#include "Tests/Support/GraphicsTest.h"

#include <GLES3/gl3.h>
#include <gmock/gmock.h>

#include <array>
#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

// A texture kind that wants the passes, and writes down what they ask of it. At the stop it paints its pixels
// `stopColor` without sending them to the device.
class Recorder final : public ListedTexture
{
public:
    std::array<float, 4> stopColor{0, 0, 0, 0};

    Recorder(std::string name, Texture2D& texture, std::vector<std::string>& calls)
        : m_Name(std::move(name)), m_Texture(texture), m_Calls(calls)
    {
    }

    Texture& GetTexture() override { return m_Texture; }
    void UpdateFrame() override { m_Calls.push_back(m_Name + " update"); }
    void LevelLoaded() override { m_Calls.push_back(m_Name + " level"); }
    void Stop() override
    {
        m_Calls.push_back(m_Name + " stop");
        for (int y = 0; y < m_Texture.GetDataHeight(); ++y)
            for (int x = 0; x < m_Texture.GetDataWidth(); ++x)
                m_Texture.SetPixel(0, x, y, stopColor);
    }

private:
    std::string m_Name;
    Texture2D& m_Texture;
    std::vector<std::string>& m_Calls;
};

class TextureListTest : public GraphicsTest
{
protected:
    void RegisterTestClasses() override { RegisterTextureClasses(); }

    Texture2D& MakeTexture()
    {
        auto* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0));
        return *texture;
    }

    // The first texel of the texture's copy on the device, read through a framebuffer.
    std::array<std::uint8_t, 4> DeviceTexel(const Texture& texture)
    {
        const GLuint name = static_cast<GfxDeviceGLES20&>(Device()).GetGLTextureName(texture.GetDeviceTextureID());
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
        std::array<std::uint8_t, 4> rgba{};
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glDeleteFramebuffers(1, &framebuffer);
        return rgba;
    }
};

TEST_F(TextureListTest, PassesRunOverTheListedTexturesInOrder)
{
    std::vector<std::string> calls;
    UpdateListedTextures();
    ListedTexturesLevelLoaded();
    StopListedTextures();
    EXPECT_THAT(calls, IsEmpty());

    Texture2D& texture = MakeTexture();
    Recorder active("active", texture, calls);
    Recorder idle("idle", texture, calls);
    active.isActive = true;
    active.updatedThisFrame = true;
    idle.updatedThisFrame = true;
    AddListedTexture(active);
    AddListedTexture(idle);

    UpdateListedTextures();
    EXPECT_FALSE(active.updatedThisFrame);
    EXPECT_FALSE(idle.updatedThisFrame);
    ListedTexturesLevelLoaded();
    StopListedTextures();
    RemoveListedTexture(active);
    RemoveListedTexture(idle);
    UpdateListedTextures();
    EXPECT_THAT(calls, ElementsAre("active update", "active level", "idle level", "active stop", "idle stop"));
}

// The stop pass sends each texture to the device afresh, with what its stop hook left in its pixels.
TEST_F(TextureListTest, TheStopPassUploadsWhatEachTextureHoldsAfterItsStop)
{
    std::vector<std::string> calls;
    Texture2D& texture = MakeTexture();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            texture.SetPixel(0, x, y, {1, 0, 0, 1});
    texture.Apply(false, false);
    ASSERT_TRUE(IsNearColor(DeviceTexel(texture), {255, 0, 0, 255}));
    Recorder painted("painted", texture, calls);
    painted.stopColor = {0, 1, 0, 1};
    AddListedTexture(painted);

    StopListedTextures();
    RemoveListedTexture(painted);
    EXPECT_THAT(calls, ElementsAre("painted stop"));
    EXPECT_TRUE(texture.IsUploaded());
    EXPECT_TRUE(IsNearColor(DeviceTexel(texture), {0, 255, 0, 255}));
}
} // namespace
