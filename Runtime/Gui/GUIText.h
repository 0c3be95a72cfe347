// A string drawn in screen space by the GUI layers: its game object's position places it in viewport units (0..1
// across the camera), with a pixel offset in pixel-correct mode; otherwise it scales with the object's scale. The
// layout comes from the text mesh cache; the font falls back to the built-in one. Main thread only.
#pragma once

#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Vector2f.h"
#include "Gui/GUIElement.h"
#include "Objects/PPtr.h"

#include <string>

class Font;
class Material;
class TextMeshGenerator;

class GUIText final : public GUIElement
{
    DECLARE_OBJECT_CLASS(GUIText, GUIElement)

public:
    explicit GUIText(MemoryLabel label) : Super(label) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ResetDefaults() override;
    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    struct FontAndMaterial
    {
        Font* font = nullptr;
        Material* material = nullptr;
    };
    // The own font and material, else the font's material, else the built-in font's; both null when the built-in
    // font or its material is missing.
    FontAndMaterial GetFontAndMaterial() const;
    Material* GetMaterial() const { return GetFontAndMaterial().material; }
    void SetMaterial(Material* material);
    void SetFont(Font* font);

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    Vector2f GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(Vector2f offset) { m_PixelOffset = offset; }
    void SetAnchor(int anchor) { m_Anchor = static_cast<short>(anchor); }
    void SetAlignment(int alignment) { m_Alignment = static_cast<short>(alignment); }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    void SetColor(ColorRGBA color) { m_Color = color; }
    void SetFontSize(int size) { m_FontSize = size; }
    void SetFontStyle(int style) { m_FontStyle = style; }

private:
    ~GUIText() override = default;

    TextMeshGenerator* GetGenerator(Font& font) const;
    // Puts the anchor point of the text block at the origin.
    static Vector2f GetBlockOffset(const TextMeshGenerator& generator);

    std::string m_Text;
    short m_Alignment = 0;
    short m_Anchor = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    bool m_PixelCorrect = true;
    bool m_RichText = true;
    Vector2f m_PixelOffset;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA m_Color{255, 255, 255, 255};
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
};
