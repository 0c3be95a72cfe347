/*
 * Draws text in screen space and works out the rectangle it covers. Drawing and measuring share
 * their first steps: the font and material are resolved with fallbacks, the layout is fetched from
 * the text-mesh cache, and the block offset puts the anchor at the origin. Each then places the
 * block with the same arithmetic, so a change to the placement in one must be made in the other
 * too. Drawing replaces the device matrices for its own passes and puts them back afterwards.
 */
#include "Gui/GUIText.h"

#include "Core/Log/Log.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Text/Utf8.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Shaders/Material.h"
#include "Objects/GameObject.h"
#include "Objects/Managers/TimeManager.h"
#include "Objects/Transfer/Transfers.h"
#include "Objects/Transform.h"
#include "Text/Font.h"
#include "Text/TextMeshGenerator.h"

#include <cmath>

namespace
{
// Alignment values that RenderGUIElement answers with a shift to the right; any other value, 0
// included, adds none.
constexpr int kCentreAlignment = 1;
constexpr int kRightAlignment = 2;
constexpr float kNear = -1.0f;
constexpr float kFar = 100.0f;
// Text units to viewport units outside pixel-correct mode, with the font's pixel scale.
constexpr float kScaledTextUnit = 0.05f;

// Halves go up, below zero as well: 2.5 gives 3 and -2.5 gives -2. A position that moves across
// zero therefore steps evenly, which std::round would not give.
float RoundPixel(float value)
{
    return std::floor(value + 0.5f);
}

// Saves the device's world, view and projection matrices, and puts them back when it goes.
class DeviceMatrixScope
{
public:
    explicit DeviceMatrixScope(GfxDevice& device)
        : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
          m_Projection(device.GetProjectionMatrix())
    {
    }
    // Runs on every way out of the scope, so whatever is drawn after the text sees the matrices
    // its caller had set.
    ~DeviceMatrixScope()
    {
        m_Device.SetWorldMatrix(m_World);
        m_Device.SetViewMatrix(m_View);
        m_Device.SetProjectionMatrix(m_Projection);
    }
    DeviceMatrixScope(const DeviceMatrixScope&) = delete;
    DeviceMatrixScope& operator=(const DeviceMatrixScope&) = delete;

private:
    // The device is held by reference and must outlive the scope; the matrices are held by value,
    // because the setters would otherwise change what was saved.
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

Matrix4x4f Translation(float x, float y)
{
    Matrix4x4f matrix;
    matrix.SetTranslate({x, y, 0.0f});
    return matrix;
}

Matrix4x4f Scaling(float x, float y)
{
    Matrix4x4f matrix;
    matrix.SetScale({x, y, 1.0f});
    return matrix;
}

std::u16string ToUtf16(const std::string& text)
{
    // One unit per UTF-8 byte is room enough: sequences of one to three bytes become one unit and
    // those of four bytes become two. A character of two bytes leaves one unit over, and the count
    // cuts that tail off.
    std::vector<std::uint16_t> units(text.size());
    std::size_t count = 0;
    // Text that cannot be converted is laid out as an empty string.
    if (!Utf8ToUtf16Buffer(text, units, count))
        return {};
    return {units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count)};
}

int CurrentFrame()
{
    const TimeManager* time = GetTimeManager();
    return time != nullptr ? time->GetFrameCount() : 0;
}

Vector3f WorldPosition(const GUIText& text)
{
    const GameObject* gameObject = text.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f{};
}

// The fallback is one and not zero, since a zero scale would shrink the text to nothing outside
// pixel-correct mode.
Vector3f WorldScale(const GUIText& text)
{
    const GameObject* gameObject = text.GetGameObject();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetLossyScale() : Vector3f{1.0f, 1.0f, 1.0f};
}
} // namespace

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kMetaScriptField);
    // The text can have any length in bytes, so the stream is aligned again before the fields of
    // fixed size.
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaScriptField);
    transfer.Transfer(m_Alignment, "m_Alignment", kMetaScriptField);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset", kMetaCompactValue);
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}

INSTANTIATE_OBJECT_TRANSFER(GUIText);

void GUIText::ResetDefaults()
{
    Super::ResetDefaults();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = {};
}

void GUIText::SetMaterial(Material* material)
{
    m_Material = material;
}

void GUIText::SetFont(Font* font)
{
    m_Font = font;
}

GUIText::FontAndMaterial GUIText::GetFontAndMaterial() const
{
    Font* font = m_Font.Get();
    Material* material = m_Material.Get();
    // Only an own font can supply the material here; an own material without a font goes on to the
    // built-in font below.
    if (font != nullptr && material == nullptr)
        material = font->GetDefaultMaterial();
    if (font != nullptr && material != nullptr)
        return {font, material};
    // Said once, at the first attempt.
    static bool reported = false;
    Font* fallback = GetDefaultFont();
    Material* fallbackMaterial = fallback != nullptr ? fallback->GetDefaultMaterial() : nullptr;
    // Both built-in halves must exist even if only one is needed: an own material without a font
    // still gives an empty result when the built-in font has no material.
    if (fallback == nullptr || fallbackMaterial == nullptr)
    {
        if (!reported)
            LogInfo(fallback == nullptr ? "Couldn't load default font!" : "Couldn't load default font material!");
        reported = true;
        return {};
    }
    // Each half is filled in separately, so an own material can end up with the built-in font, or
    // an own font with the built-in font's material.
    return {font != nullptr ? font : fallback, material != nullptr ? material : fallbackMaterial};
}

// Drawing and measuring both come through here, so equal fields give both the same layout. The
// wrap width is 0 whatever the size of the camera.
TextMeshGenerator* GUIText::GetGenerator(Font& font) const
{
    TextMeshSettings settings;
    settings.font = font.GetTextFont();
    settings.anchor = m_Anchor;
    settings.alignment = m_Alignment;
    settings.wordWrapWidth = 0.0f;
    settings.tabSize = m_TabSize;
    settings.lineSpacing = m_LineSpacing;
    settings.richText = m_RichText;
    settings.pixelCorrect = m_PixelCorrect;
    settings.color = m_Color;
    settings.fontSize = m_FontSize;
    settings.fontStyle = m_FontStyle;
    return GetTextMeshGenerator(ToUtf16(m_Text), settings, CurrentFrame());
}

Vector2f GUIText::GetBlockOffset(const TextMeshGenerator& generator)
{
    const Rectf& block = generator.GetRect();
    return generator.GetTextOffset({0.0f, 0.0f, -block.width, 2.0f * block.height});
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    // All the early exits come before the device matrices are touched.
    if (m_Text.empty() || !IsGfxDevice())
        return;
    const FontAndMaterial used = GetFontAndMaterial();
    if (used.font == nullptr || used.material == nullptr)
        return;
    TextMeshGenerator* generator = GetGenerator(*used.font);
    if (generator == nullptr)
        return;
    const auto round = [this](float v) { return m_PixelCorrect ? RoundPixel(v) : v; };
    // Centred text is moved on by half the block's width and right-aligned text by all of it. For
    // a width of 101, centring adds 51 in pixel-correct mode and 50.5 otherwise.
    Vector2f offset = GetBlockOffset(*generator);
    const float width = generator->GetRect().width;
    if (m_Alignment == kCentreAlignment)
        offset.x += round(width * 0.5f);
    else if (m_Alignment == kRightAlignment)
        offset.x += width;

    GfxDevice& device = GetGfxDevice();
    DeviceMatrixScope scope(device);
    const Vector3f position = WorldPosition(*this);
    Matrix4x4f projection;
    Matrix4x4f view;
    if (m_PixelCorrect)
    {
        projection.SetOrtho(0.0f, cameraRect.width, 0.0f, cameraRect.height, kNear, kFar);
        // The viewport position is scaled to pixels before the offset is added: 0.5 across a width
        // of 800 with an offset of 10 gives 410.
        const float x = RoundPixel(cameraRect.width * position.x + m_PixelOffset.x);
        const float y = RoundPixel(cameraRect.height * position.y + m_PixelOffset.y);
        // The rightmost factor acts first, so a mesh point (px, py) lands at (x + offset.x + px, y
        // + offset.y - py). The flip is needed because the mesh runs down while the projection
        // runs up.
        view = Translation(x, y) * Scaling(1.0f, -1.0f) * Translation(offset.x, -offset.y);
    }
    else
    {
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, kNear, kFar);
        const Vector3f scale = WorldScale(*this);
        const float sx = scale.x * used.font->GetPixelScale() * kScaledTextUnit;
        const float sy = scale.y * used.font->GetPixelScale() * -kScaledTextUnit;
        // The block offset is in text units, so it is scaled before it joins the position. The
        // pixel offset plays no part in this mode.
        view = Translation(position.x + offset.x * sx, position.y - offset.y * sy) * Scaling(sx, sy);
    }
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    // The view matrix holds the whole placement; a world matrix left by an earlier object would
    // move the text.
    device.SetWorldMatrix(Matrix4x4f::kIdentity);
    const int frame = CurrentFrame();
    const int passes = used.material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        const Fenwright::ParserChannelBindings* channels = used.material->SetPass(pass);
        if (channels != nullptr)
            generator->RenderRaw(VertexChannelBindings(*channels), frame);
    }
}

// Measures against the render manager's window rectangle; the rectangle passed in is not read.
Rectf GUIText::GetScreenRect(const Rectf&)
{
    if (m_Text.empty())
        return {};
    Font* font = GetFontAndMaterial().font;
    TextMeshGenerator* generator = font != nullptr ? GetGenerator(*font) : nullptr;
    if (generator == nullptr)
        return {};
    const Vector2f offset = GetBlockOffset(*generator);
    const float w = generator->GetRect().width;
    const float h = generator->GetRect().height;
    const Rectf& window = GetRenderManager().GetWindowRect();
    const Vector3f position = WorldPosition(*this);
    if (m_PixelCorrect)
    {
        const float x = RoundPixel(window.width * position.x + m_PixelOffset.x);
        const float y = RoundPixel(window.height * position.y + m_PixelOffset.y);
        return {x + offset.x, y + offset.y - h, w, h};
    }
    const Vector3f scale = WorldScale(*this);
    const float sx = scale.x * font->GetPixelScale() * kScaledTextUnit;
    const float sy = scale.y * font->GetPixelScale() * -kScaledTextUnit;
    Rectf r{(position.x + offset.x * sx) * window.width, (position.y - offset.y * sy) * window.height,
            w * sx * window.width, h * sy * window.height};
    // With a positive scale, sy is negative and so is the height. A y of 300 with a height of -40
    // becomes a y of 260 with a height of 40.
    if (r.height < 0.0f)
    {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}
