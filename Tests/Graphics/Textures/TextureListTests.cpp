#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureList.h"
#include "Tests/Support/AssetTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

// A texture kind that wants the passes, and writes down what they ask of it.
class Recorder final : public ListedTexture
{
public:
    Recorder(std::string name, Texture2D& texture, std::vector<std::string>& calls)
        : m_Name(std::move(name)), m_Texture(texture), m_Calls(calls)
    {
    }

    Texture& GetTexture() override { return m_Texture; }
    void UpdateFrame() override { m_Calls.push_back(m_Name + " update"); }
    void LevelLoaded() override { m_Calls.push_back(m_Name + " level"); }
    void Stop() override { m_Calls.push_back(m_Name + " stop"); }

private:
    std::string m_Name;
    Texture2D& m_Texture;
    std::vector<std::string>& m_Calls;
};

using TextureListTest = AssetTest;

TEST_F(TextureListTest, PassesRunOverTheListedTexturesInOrder)
{
    std::vector<std::string> calls;
    UpdateListedTextures();
    ListedTexturesLevelLoaded();
    StopListedTextures();
    EXPECT_THAT(calls, IsEmpty());

    auto* texture = CreateObject<Texture2D>();
    texture->ResetDefaults();
    Recorder active("active", *texture, calls);
    Recorder idle("idle", *texture, calls);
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
} // namespace
