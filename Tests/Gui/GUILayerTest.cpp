/*
 * Sets up what a GUI layer test draws with and measures what came out. SetUp installs a script
 * mapper and loads the font shader into it; MakeFont builds its material on that shader, so it has
 * to run after SetUp. MakeCamera and MakeText then put components on new game objects, and
 * RenderCamera draws them. ReadRect fetches the device's pixels, and CountLit judges them against
 * the same background colour that MakeCamera clears to.
 */
#include "Tests/Gui/GUILayerTest.h"

#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Gui/GuiClasses.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transform.h"
#include "Scripting/ScriptingClasses.h"
#include "Tests/Support/SourceFolder.h"
#include "Text/FontFaces.h"
#include "Text/TextMeshGenerator.h"
#include "Tools/Builder/FontPackageFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
// Shared by MakeCamera and CountLit, so a changed clear colour moves the brightness threshold with
// it.
constexpr std::array<float, 4> kBackground = {0.05f, 0.07f, 0.16f, 1.0f};
}

void GUILayerTest::RegisterTestClasses()
{
    RegisterScriptingClasses();
    RegisterGraphicsClasses();
    RegisterTextClasses();
    RegisterGuiClasses();
}

void GUILayerTest::SetUp()
{
    GraphicsTest::SetUp();
    // The mapper has to exist before LoadBuiltinShader below, which adds the shader to m_Mapper.
    m_Mapper = CreateObject<ScriptMapper>();
    SetManagerInContext(ManagerSlot::ScriptMapper, m_Mapper);
    GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kScreenWidth), static_cast<float>(kScreenHeight)});
    m_FontShader = &LoadBuiltinShader("Font.shader");
    std::filesystem::create_directories("/tmp/velto-gui");
}

void GUILayerTest::TearDown()
{
    // Laid-out text and the context's mapper belong to this test, so both are let go before the
    // base class tears down the rest.
    ClearTextMeshGeneratorCache();
    SetManagerInContext(ManagerSlot::ScriptMapper, nullptr);
    GraphicsTest::TearDown();
}

Shader& GUILayerTest::LoadBuiltinShader(const std::string& file)
{
    Shader* shader = CreateObject<Shader>();
    shader->ResetDefaults();
    shader->SetScriptText(ReadSourceFile("Content/Builtin/" + file), false);
    // The name comes from the parsed script, so the text must be set before the shader is added
    // under it.
    m_Mapper->AddShader(*shader, shader->GetParsedName());
    return *shader;
}

Font& GUILayerTest::MakeFont(int size, std::vector<std::string> names)
{
    std::ifstream in(FindFontPackageFile("DejaVu Sans"), std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto* font = CreateObject<Font>();
    font->ResetDefaults();
    auto* texture = CreateObject<Texture2D>();
    texture->ResetDefaults();
    Material* material = Material::CreateMaterial(*m_FontShader, HideFlags::None);
    material->SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), texture->GetInstanceID());
    font->SetTexture(texture);
    font->SetDefaultMaterial(material);
    // The line metrics at the font's size, as the builder stores them.
    FontFaces faces;
    float ascent = 0.0f;
    float lineSpacing = 0.0f;
    // The bytes are read here before they are moved into the font below. If the faces refuse the
    // data, ascent and line spacing stay 0.
    if (faces.SetFontData({bytes.begin(), bytes.end()}))
        faces.GetLineMetrics(size, ascent, lineSpacing);
    font->SetDynamicFontData(std::move(bytes), size, ascent, lineSpacing, std::move(names));
    font->OnLoaded(LoadMode::Default);
    return *font;
}

Camera& GUILayerTest::MakeCamera()
{
    GameObject& gameObject = CreateGameObjectWithTransform("Camera");
    // The cast is unchecked and relies on the class ID naming the same type.
    auto& camera = *static_cast<Camera*>(AddComponent(gameObject, ClassID::Camera));
    AddComponent(gameObject, ClassID::GUILayer);
    camera.SetClearFlags(kClearSolidColor);
    camera.SetBackgroundColor({kBackground[0], kBackground[1], kBackground[2], kBackground[3]});
    return camera;
}

GUIText& GUILayerTest::MakeText(const std::string& text, Font& font, Vector3f position, ColorRGBA color)
{
    GameObject& gameObject = CreateGameObjectWithTransform(text.c_str());
    gameObject.GetTransform()->SetLocalPosition(position);
    auto& guiText = *static_cast<GUIText*>(AddComponent(gameObject, ClassID::GUIText));
    guiText.SetText(text);
    guiText.SetFont(&font);
    guiText.SetColor(color);
    return guiText;
}

void GUILayerTest::RenderCamera(Camera& camera)
{
    camera.Render();
}

std::vector<std::uint8_t> GUILayerTest::ReadRect(int x, int y, int width, int height)
{
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    Device().ReadPixels(x, y, width, height, rgba.data());
    return rgba;
}

int GUILayerTest::CountLit(int x, int y, int width, int height, int channel)
{
    const std::vector<std::uint8_t> rgba = ReadRect(x, y, width, height);
    // Rounded to the nearest byte, as in 0.05 * 255 + 0.5 = 13.25, which gives 13 for red; green
    // gives 18 and blue 41.
    const int background = static_cast<int>(kBackground[static_cast<std::size_t>(channel)] * 255.0f + 0.5f);
    int lit = 0;
    for (std::size_t pixel = 0; pixel < rgba.size() / 4; ++pixel)
    {
        // The margin of 96 leaves out faint glyph edges: a red value counts from 110 upwards, a
        // green one from 115.
        if (rgba[pixel * 4 + static_cast<std::size_t>(channel)] > background + 96)
            ++lit;
    }
    return lit;
}

void GUILayerTest::SavePicture(const std::string& name)
{
    SavePng("/tmp/velto-gui/" + name);
}
