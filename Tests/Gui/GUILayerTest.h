// The fixture of the GUI layer tests: a window of 256 x 128 pixels on the real device, the engine's own text and GUI
// texture shaders read from the content, a dynamic font made as the builder makes one (DejaVu Sans, known as
// Arial), and cameras that carry a GUI layer. Pictures go to /tmp/velto-gui.
#pragma once

#include "Graphics/Cameras/Camera.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/ScriptMapper.h"
#include "Graphics/Textures/Texture2D.h"
#include "Gui/GUILayer.h"
#include "Gui/GUIText.h"
#include "Tests/Support/GraphicsTest.h"
#include "Text/Font.h"

#include <array>
#include <string>

class GUILayerTest : public GraphicsTest
{
protected:
    static constexpr int kScreenWidth = 256;
    static constexpr int kScreenHeight = 128;

    WindowSize GetWindowSize() const override { return {kScreenWidth, kScreenHeight}; }
    void RegisterTestClasses() override;
    void SetUp() override;
    void TearDown() override;

    // A shader of the engine's own, from its text in the content.
    Shader& LoadBuiltinShader(const std::string& file);
    Font& MakeFont(int size, std::vector<std::string> names = {"Arial"});
    // A camera over the whole window that clears to a dark blue and draws its GUI layer.
    Camera& MakeCamera();
    // A GUI text in `font` at a viewport position; z orders the texts.
    GUIText& MakeText(const std::string& text, Font& font, Vector3f position, ColorRGBA color = {255, 255, 255, 255});

    void RenderCamera(Camera& camera);
    // How many pixels of a rectangle (x, y from the bottom left) are brighter than the background in `channel`.
    int CountLit(int x, int y, int width, int height, int channel = 0);
    std::vector<std::uint8_t> ReadRect(int x, int y, int width, int height);
    void SavePicture(const std::string& name);

    ScriptMapper* m_Mapper = nullptr;
    Shader* m_FontShader = nullptr;
};
