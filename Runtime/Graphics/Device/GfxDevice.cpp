/*
 * Implements the part of the device that needs no graphics API: it turns shader values into
 * numbers, derives matrices, keeps frame counts and content stamps, and holds the process-wide
 * current device and its hooks. The FromProperties setters resolve their arguments here and pass
 * plain numbers to virtual setters that a concrete device supplies. Each matrix setter stores its
 * matrix and then refreshes the built-in shader block, so programs read a consistent set. Texture
 * stamps and the recording flags are plain members without locks.
 */
#include "Graphics/Device/GfxDevice.h"

#include "Core/Log/Log.h"
#include "Graphics/Device/PropertyLookup.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace
{
GfxDevice* g_CurrentDevice = nullptr;
// Each hook is a single slot outside the device: installing one replaces the last, null turns it
// off, and a change of device leaves it in place.
ReloadDeviceResourcesHook g_ReloadHook = nullptr;
PresentHook g_PresentHook = nullptr;

constexpr int kRenderTextureFormatARGB32 = 0;
constexpr int kRenderTextureFormatARGBHalf = 2;

// A named property wins over the literal, which is read only when no name was set.
float ResolveFloat(const Fenwright::FloatVal& value, const Fenwright::PropertySheet* properties,
                   const BuiltinShaderParams& builtins)
{
    if (value.property == Fenwright::FastPropertyName::kNotInitialised)
        return value.value;
    return LookUpFloatProperty(value.property, properties, builtins);
}

// A property naming the whole vector takes precedence and the components are then ignored.
// Otherwise each component resolves by itself, so a vector may mix literals and properties, as in
// (1, [property], 0, 1).
std::array<float, 4> ResolveVector(const Fenwright::VectorVal& value, const Fenwright::PropertySheet* properties,
                                   const BuiltinShaderParams& builtins)
{
    if (value.property != Fenwright::FastPropertyName::kNotInitialised)
        return LookUpVectorProperty(value.property, properties, builtins);
    std::array<float, 4> result{};
    for (std::size_t index = 0; index < 4; ++index)
        result[index] = ResolveFloat(value.components[index], properties, builtins);
    return result;
}
} // namespace

// With the default range of 10 and quadAtten of 25, z is 25 / 100 = 0.25 and w is 100. A spot
// angle of 60 degrees gives x = cos 30 = 0.866 and y = 1 / (cos 15 - cos 30) = 1 / 0.0999, about
// 10.
std::array<float, 4> VertexLightAttenuation(const GfxVertexLight& light)
{
    const bool directional = light.position[3] == 0.0f;
    const float range = light.range;
    // A directional light has no falloff, and testing the range first avoids a division by zero.
    const float quadratic = directional || range <= 0.0f ? 0.0f : light.quadAtten / (range * range);
    float cosOuter = -1.0f;
    float spread = 1.0f;
    if (light.spotAngle >= 0.0f && !directional)
    {
        constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
        // Capping the angle at 179 keeps the half angle below 90 degrees, so the cosine stays
        // positive.
        const float halfAngle = std::clamp(light.spotAngle, 0.0f, 179.0f) * 0.5f * kDegreesToRadians;
        cosOuter = std::cos(halfAngle);
        // At an angle of 0 both cosines are 1; the floor of 1e-4 then limits the factor to 10000
        // in place of dividing by zero.
        spread = 1.0f / std::max(std::cos(halfAngle * 0.5f) - cosOuter, 1e-4f);
    }
    return {cosOuter, spread, quadratic, range * range};
}

void GfxDeviceStats::ResetFrame()
{
    // Surfaces outlive the frame, so their byte total is carried across the wholesale reset; a new
    // counter is cleared without being named here.
    const std::int64_t keptBytes = renderTextureBytes;
    *this = GfxDeviceStats{};
    renderTextureBytes = keptBytes;
}

// Counts one draw whatever its size. The batched counters are separate and are not touched here.
void GfxDeviceStats::AddDrawCall(std::int64_t primitiveCount, std::int64_t vertexCount, double seconds)
{
    ++drawCalls;
    primitives += primitiveCount;
    vertices += vertexCount;
    drawSeconds += seconds;
}

GfxDevice::~GfxDevice()
{
    // Clears the pointer only if it is still this device, so destroying an old device after
    // installing its successor leaves the successor current.
    if (g_CurrentDevice == this)
        g_CurrentDevice = nullptr;
}

void GfxDevice::ReloadResources()
{
    for (VBO& vbo : m_VBOs)
        vbo.Recreate();
    GetDynamicVBO().Recreate();
    if (g_ReloadHook != nullptr)
        g_ReloadHook();
}

void GfxDevice::BeginFrame()
{
    m_InsideFrame = true;
}

void GfxDevice::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDevice::PresentFrame()
{
    if (g_PresentHook != nullptr)
        g_PresentHook();
}

void GfxDevice::SetBlendStateFromProperties(const DeviceBlendState* state, const Fenwright::FloatVal& alphaRef,
                                            const Fenwright::PropertySheet* properties)
{
    SetBlendState(state, ResolveFloat(alphaRef, properties, m_BuiltinParams));
}

void GfxDevice::SetMaterialFromProperties(const Fenwright::VectorVal& ambient, const Fenwright::VectorVal& diffuse,
                                          const Fenwright::VectorVal& specular, const Fenwright::VectorVal& emissive,
                                          const Fenwright::FloatVal& shininess,
                                          const Fenwright::PropertySheet* properties)
{
    SetMaterial(
        ResolveVector(ambient, properties, m_BuiltinParams), ResolveVector(diffuse, properties, m_BuiltinParams),
        ResolveVector(specular, properties, m_BuiltinParams), ResolveVector(emissive, properties, m_BuiltinParams),
        ResolveFloat(shininess, properties, m_BuiltinParams));
}

void GfxDevice::SetColorFromProperty(const Fenwright::VectorVal& color, const Fenwright::PropertySheet* properties)
{
    SetColor(ResolveVector(color, properties, m_BuiltinParams));
}

// The values are resolved once, at the call; a later change of a property reaches the fog only
// through another call.
void GfxDevice::EnableFogFromProperties(int mode, const Fenwright::FloatVal& start, const Fenwright::FloatVal& end,
                                        const Fenwright::FloatVal& density, const Fenwright::VectorVal& color,
                                        const Fenwright::PropertySheet* properties)
{
    GfxFogParams fog;
    fog.mode = mode;
    fog.start = ResolveFloat(start, properties, m_BuiltinParams);
    fog.end = ResolveFloat(end, properties, m_BuiltinParams);
    fog.density = ResolveFloat(density, properties, m_BuiltinParams);
    fog.color = ResolveVector(color, properties, m_BuiltinParams);
    EnableFog(fog);
}

// Only the prefix is compared and `text` must not be null. Text without a leading "!!", the empty
// string included, is accepted on either renderer kind.
bool GfxDevice::AcceptsProgramText(const char* text) const
{
    if (std::strncmp(text, "!!GLES", 6) == 0)
        return m_Renderer == kGfxRendererGLES2;
    return std::strncmp(text, "!!", 2) != 0;
}

// Only the size decides, and a side equal to the limit still passes; the two format arguments play
// no part.
bool GfxDevice::IsRenderTargetSizeSupported(int width, int height, int, int) const
{
    const int maxSize = GetGraphicsCaps().maxRenderTextureSize;
    return width <= maxSize && height <= maxSize;
}

int GfxDevice::GetDefaultRenderTextureFormat() const
{
    return GetGraphicsCaps().supportsRenderTextureFormat[kRenderTextureFormatARGB32] ? kRenderTextureFormatARGB32 : 0;
}

int GfxDevice::GetDefaultHDRRenderTextureFormat() const
{
    // Without half-float support, HDR targets fall back to the ordinary default format.
    return GetGraphicsCaps().supportsRenderTextureFormat[kRenderTextureFormatARGBHalf]
               ? kRenderTextureFormatARGBHalf
               : GetDefaultRenderTextureFormat();
}

void GfxDevice::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    UpdateDerivedMatrices();
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, std::uint32_t transformType)
{
    // The type is stored first, so it is already current when the virtual SetWorldMatrix runs,
    // including a device's override of it.
    m_TransformType = transformType;
    SetWorldMatrix(matrix);
}

void GfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_ViewMatrix = matrix;
    UpdateDerivedMatrices();
}

void GfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    UpdateDerivedMatrices();
}

void GfxDevice::SetGUIClipTextureMatrix(const Matrix4x4f& matrix)
{
    const int index = BuiltinParamIndices::Get().guiClipTextureMatrix;
    // When the block has no such matrix the call does nothing.
    if (index >= 0 && index < m_BuiltinParams.GetMatrixCount())
        m_BuiltinParams.GetMatrix(index) = matrix;
}

// Products apply right to left: world, then view, then projection. Everything is recomputed on
// each call, two inversions included, so every matrix setter pays the full cost.
void GfxDevice::UpdateDerivedMatrices()
{
    const BuiltinParamIndices& at = BuiltinParamIndices::Get();
    const Matrix4x4f modelView = m_ViewMatrix * m_WorldMatrix;
    Matrix4x4f worldToObject;
    Matrix4x4f::InvertGeneral3D(m_WorldMatrix, worldToObject);
    Matrix4x4f inverseModelView;
    Matrix4x4f::InvertGeneral3D(modelView, inverseModelView);
    Matrix4x4f transposedModelView = modelView;
    transposedModelView.Transpose();
    // The inverse transpose carries normals correctly under non-uniform scale, where the
    // model-view matrix itself would tilt them.
    Matrix4x4f inverseTransposed = inverseModelView;
    inverseTransposed.Transpose();
    auto set = [this](int index, const Matrix4x4f& value) {
        // A negative index means the block has no such matrix, and the value is dropped.
        if (index >= 0)
            m_BuiltinParams.GetMatrix(index) = value;
    };
    set(at.matrixV, m_ViewMatrix);
    set(at.matrixP, m_ProjectionMatrix);
    set(at.matrixVP, m_ProjectionMatrix * m_ViewMatrix);
    set(at.matrixMV, modelView);
    set(at.matrixMVP, m_ProjectionMatrix * modelView);
    set(at.matrixTMV, transposedModelView);
    set(at.matrixITMV, inverseTransposed);
    set(at.object2World, m_WorldMatrix);
    set(at.world2Object, worldToObject);
}

void GfxDevice::DeleteVBO(VBO* vbo)
{
    delete vbo;
}

// Requires an installed device; IsGfxDevice tells whether there is one.
GfxDevice& GetGfxDevice()
{
    assert(g_CurrentDevice != nullptr);
    return *g_CurrentDevice;
}

GfxDevice& GetGfxDeviceForResources()
{
    return GetGfxDevice();
}

bool IsGfxDevice()
{
    return g_CurrentDevice != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    g_CurrentDevice = device;
}

void SetReloadDeviceResourcesHook(ReloadDeviceResourcesHook hook)
{
    g_ReloadHook = hook;
}

void SetPresentFrameHook(PresentHook hook)
{
    g_PresentHook = hook;
}

std::string StringToUpper(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
    {
        // Comparing the range directly keeps the result independent of the locale and leaves bytes
        // outside a to z, such as those of UTF-8 sequences, unchanged.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// The base answers for a device that cannot copy between targets: `picture` keeps its value and
// nothing is drawn.
bool GfxDevice::KeepPicture(std::uint32_t&, const GfxViewport&)
{
    return false;
}

bool GfxDevice::RestorePicture(std::uint32_t, const GfxViewport&)
{
    return false;
}

std::optional<bool> GfxDevice::IsPictureAsKept(std::uint32_t, const GfxViewport&)
{
    // No value means that the comparison could not be made, which differs from false, a picture
    // that does not match.
    return std::nullopt;
}

std::uint64_t GfxDevice::GetTextureContentVersion(TextureID texture) const
{
    // Uses find so that asking about an unknown texture adds no entry to the map.
    const auto found = m_TextureContentVersions.find(texture);
    return found != m_TextureContentVersions.end() ? found->second : 0;
}

void GfxDevice::NoteTextureContentChanged(TextureID texture)
{
    // One counter serves all textures, and NewContentStamp draws from it too. From a fresh device,
    // changes to textures 5, 9 and 5 give 1, 2 and 3, so a stamp is not repeated even when an ID
    // is used again. Incrementing first keeps 0 free for textures never changed.
    m_TextureContentVersions[texture] = ++m_LastTextureContentVersion;
}

// Starts from an empty hash and drops any earlier refusal. Recordings do not nest: a second call
// before EndRecording discards what was gathered.
void GfxDevice::BeginRecording()
{
    m_IsRecording = true;
    m_IsRecordRefused = false;
    m_Record = {};
}

std::optional<std::uint64_t> GfxDevice::EndRecording()
{
    m_IsRecording = false;
    // One refusal anywhere in the recording voids the whole hash, since it would not cover all
    // that was drawn.
    if (m_IsRecordRefused)
        return std::nullopt;
    return m_Record.Get();
}
