// The graphics device: the one object through which everything that draws reaches the GPU. It owns the pass state
// objects, GPU programs, textures by ID, render surfaces, vertex buffers, the built-in shader values, the frame
// statistics, skinning and batching. The engine has one current device, made at start-up for the renderer kind the
// settings ask for (8: OpenGL ES 2.0; 7: OpenGL ES 1.x, served by the same device with GPU programs unsupported).
// Main thread only, except the texture ID counter, which any thread may advance.
#pragma once

#include "Core/Containers/List.h"
#include "Core/Hashing/ValueHash.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Graphics/Device/BuiltinShaderParams.h"
#include "Graphics/Device/GpuProgram.h"
#include "Graphics/Device/GraphicsCaps.h"
#include "Graphics/Device/VBO.h"
#include "Graphics/Device/VertexChannelBindings.h"
#include "Graphics/Device/VertexChannelLayout.h"
#include "Graphics/Shaders/ShaderValues.h"
#include "Graphics/Shaders/TextureDimension.h"
#include "Objects/TransformType.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class RenderTexture;
class ShaderErrors;
struct SkinMeshInfo;

namespace Fenwright
{
class PropertySheet;
struct ParserSubProgram;
struct TextureStage;
} // namespace Fenwright

// A device texture: 0 is none.
using TextureID = std::uint32_t;

enum GfxRendererKind
{
    kGfxRendererGLES1 = 7,
    kGfxRendererGLES2 = 8,
};

// Program kinds, the slot order of a pass.
enum ShaderType
{
    kShaderNone = 0,
    kShaderVertex = 1,
    kShaderFragment = 2,
    kShaderGeometry = 3,
    kShaderHull = 4,
    kShaderDomain = 5,
    kShaderTypeCount = 6,
};

enum TextureFilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

// Upload modes of the texture uploads: create new storage, or replace the pixels of storage of the same size,
// mip count and format.
enum TextureUploadFlags : std::uint32_t
{
    kUploadTextureReplace = 0,
    kUploadTextureCreate = 1,
    kUploadTextureOSDrawingCompatible = 2,
};

// Tex-gen modes as the shader language numbers them.
enum TexGenMode
{
    kTexGenDisabled = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
};

// Flags of the colour and depth surfaces.
enum SurfaceCreateFlags : std::uint32_t
{
    kSurfaceCreateMipmap = 0x2,
    kSurfaceCreateSRGB = 0x4,
    kSurfaceCreateShadowMap = 0x8,
    kSurfaceCreateSampleOnly = 0x20,
    kSurfaceCreateNeverUsed = 0x40,
};

enum ClearFlags : std::uint32_t
{
    kClearColor = 1,
    kClearDepth = 2,
    kClearStencil = 4,
    kClearAll = 7,
};

// Render state descriptors, one of each per pass, made into device state objects once. Codes are the shader
// language's.
struct GfxBlendState
{
    int srcBlend = 1;
    int dstBlend = 0;
    int srcBlendAlpha = 1;
    int dstBlendAlpha = 0;
    int blendOp = 0;
    int blendOpAlpha = 0;
    std::uint32_t renderTargetWriteMask = 15;
    int alphaTest = 0; // comparison; 0 off
    bool alphaToMask = false;

    bool operator==(const GfxBlendState&) const = default;
};

struct GfxDepthState
{
    bool depthWrite = true;
    int depthFunc = 4; // LEqual

    bool operator==(const GfxDepthState&) const = default;
};

struct GfxRasterState
{
    int cullMode = 2; // Back
    float depthBias = 0.0f;
    float slopeScaledDepthBias = 0.0f;

    bool operator==(const GfxRasterState&) const = default;
};

struct GfxStencilFace
{
    int comp = 8; // Always
    int pass = 0;
    int fail = 0;
    int zFail = 0;

    bool operator==(const GfxStencilFace&) const = default;
};

struct GfxStencilState
{
    bool stencilEnable = false;
    std::uint8_t readMask = 255;
    std::uint8_t writeMask = 255;
    GfxStencilFace front;
    GfxStencilFace back;

    bool operator==(const GfxStencilState&) const = default;
};

// Device state objects; made by the device, owned by it until it is destroyed.
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;
struct TextureCombinersHandle;

// A colour or depth surface of a render target.
struct RenderSurface;

// One vertex light as the render loops hand it over. A position's w is 0 for a directional light.
struct GfxVertexLight
{
    std::array<float, 4> position{0, 0, 1, 0};
    std::array<float, 4> spotDirection{0, 0, 1, 0};
    std::array<float, 4> color{1, 1, 1, 1};
    float range = 10.0f;
    float quadAtten = 25.0f;
    float spotAngle = -1.0f; // below 0: not a spot light
};

// The attenuation a vertex light's programs read: x and y shape the spot cone (the cosine of half its angle, and
// one over the distance to the cosine of a quarter of it; -1 and 1 for a light without a cone, whose axis in the
// block is zero, so that everything passes), z is the quadratic falloff over the squared distance and w the squared
// range, past which nothing is lit.
std::array<float, 4> VertexLightAttenuation(const GfxVertexLight& light);

struct GfxFogParams
{
    int mode = 0; // 0 off, 1 linear, 2 exp, 3 exp2
    std::array<float, 4> color{0, 0, 0, 0};
    float start = 0.0f;
    float end = 300.0f;
    float density = 0.01f;
};

// What the device counted in the current frame.
struct GfxDeviceStats
{
    int drawCalls = 0;
    int batchedDrawCalls = 0;
    int batches = 0;
    std::int64_t primitives = 0;
    std::int64_t vertices = 0;
    std::int64_t batchedPrimitives = 0;
    std::int64_t batchedVertices = 0;
    double drawSeconds = 0.0;
    int skinnedMeshes = 0;
    std::int64_t skinnedVertices = 0;
    int renderTextureCopies = 0;
    int renderTextureChanges = 0;
    int shaderChanges = 0;
    // Not cleared per frame: bytes of all render texture surfaces now made.
    std::int64_t renderTextureBytes = 0;

    void ResetFrame();
    void AddDrawCall(std::int64_t primitiveCount, std::int64_t vertexCount, double seconds);
};

struct GfxViewport
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const GfxViewport&) const = default;
};

class GfxDevice
{
public:
    static constexpr int kMaxSupportedTextureUnits = 8;
    static constexpr int kMaxVertexLights = 8;
    static constexpr int kMaxStaticBatchIndices = 49152;

    GfxDevice() = default;
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;
    virtual ~GfxDevice();

    // Device-wide state.
    int GetRenderer() const { return m_Renderer; }
    bool UsesOpenGLTextureCoords() const { return m_UsesOpenGLTextureCoords; }
    // Whether rows count from the bottom of the back buffer. Every OpenGL-style device does; a test turns it off to
    // take the path of devices whose rows start at the top.
    void SetUsesOpenGLTextureCoords(bool bottomOrigin) { m_UsesOpenGLTextureCoords = bottomOrigin; }
    virtual bool IsValidState() const { return true; }
    // Recreates every VBO and the dynamic one; then the texture, shader and render-texture owners reload theirs
    // through the hook installed by the player.
    virtual void ReloadResources();
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    // Starts the counts afresh. The player loop does so as a frame ends, after the frame's last readers.
    void ResetFrameStats() { m_Stats.ResetFrame(); }
    virtual void BeginFrame();
    virtual void EndFrame();
    bool IsInsideFrame() const { return m_InsideFrame; }
    // Shows the finished frame on screen, through the hook that the player installs; without one it does nothing.
    void PresentFrame();
    // Waits until the GPU has done everything asked so far.
    virtual void FinishRendering() = 0;
    // Forgets the render state it remembers, so that the next draw sets all of it again.
    virtual void InvalidateState() = 0;

    BuiltinShaderParams& GetBuiltinParamValues() { return m_BuiltinParams; }
    const BuiltinShaderParams& GetBuiltinParamValues() const { return m_BuiltinParams; }

    RenderTexture* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(RenderTexture* texture) { m_ActiveRenderTexture = texture; }

    // Pass state.
    virtual DeviceBlendState* CreateBlendState(const GfxBlendState& state) = 0;
    virtual DeviceDepthState* CreateDepthState(const GfxDepthState& state) = 0;
    virtual DeviceRasterState* CreateRasterState(const GfxRasterState& state) = 0;
    virtual DeviceStencilState* CreateStencilState(const GfxStencilState& state) = 0;
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;
    void SetBlendStateFromProperties(const DeviceBlendState* state, const Fenwright::FloatVal& alphaRef,
                                     const Fenwright::PropertySheet* properties);
    virtual void SetDepthState(const DeviceDepthState* state) = 0;
    virtual void SetRasterState(const DeviceRasterState* state) = 0;
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;
    // The texture that the next draws show magnified wherever they sample it, as the caller has found from their
    // triangles (0 for none): the device may read its base level alone, which gives the same pixels.
    virtual void SetMagnifiedTexture(TextureID) {}

    virtual void SetFixedFunctionLighting(bool on, bool separateSpecular, int colorMaterial) = 0;
    virtual void SetMaterial(const std::array<float, 4>& ambient, const std::array<float, 4>& diffuse,
                             const std::array<float, 4>& specular, const std::array<float, 4>& emissive,
                             float shininess) = 0;
    void SetMaterialFromProperties(const Fenwright::VectorVal& ambient, const Fenwright::VectorVal& diffuse,
                                   const Fenwright::VectorVal& specular, const Fenwright::VectorVal& emissive,
                                   const Fenwright::FloatVal& shininess, const Fenwright::PropertySheet* properties);
    virtual void SetColor(const std::array<float, 4>& color) = 0;
    void SetColorFromProperty(const Fenwright::VectorVal& color, const Fenwright::PropertySheet* properties);
    virtual void EnableFog(const GfxFogParams& fog) = 0;
    void EnableFogFromProperties(int mode, const Fenwright::FloatVal& start, const Fenwright::FloatVal& end,
                                 const Fenwright::FloatVal& density, const Fenwright::VectorVal& color,
                                 const Fenwright::PropertySheet* properties);
    virtual void DisableFog() = 0;
    const GfxFogParams& GetFogParams() const { return m_Fog; }

    // Vertex lights, applied to fixed-function passes with lighting on. The render loops also write the light
    // vectors of the built-in block, which programs read.
    virtual void SetLight(int index, const GfxVertexLight& light) = 0;
    virtual void DisableLights(int firstIndex) = 0;
    virtual void SetAmbient(const std::array<float, 4>& ambient) = 0;

    // GPU programs. A variant's program is made from its text once; none when the device cannot run it.
    virtual std::unique_ptr<GpuProgram> CreateGpuProgram(const Fenwright::ParserSubProgram& source,
                                                         ShaderErrors* errors) = 0;
    // Binds the programs, one per kind (any may be null), and uploads their parameters from `properties`.
    virtual void SetShaders(const std::array<GpuProgram*, kShaderTypeCount>& programs,
                            const Fenwright::PropertySheet* properties) = 0;
    virtual bool IsShaderActive(int shaderType) const = 0;
    virtual void DestroySubProgram(std::unique_ptr<GpuProgram>& program) { program.reset(); }
    // Whether this device accepts a program's text: "!!GLES" only on OpenGL ES 2.0; other "!!" headers never.
    bool AcceptsProgramText(const char* text) const;

    // Fixed-function texture stages. None when the device cannot express them.
    virtual TextureCombinersHandle* CreateTextureCombiners(int count, const Fenwright::TextureStage* stages,
                                                           const Fenwright::PropertySheet* properties,
                                                           bool usesVertexColorOrLighting, bool separateSpecular) = 0;
    virtual void DeleteTextureCombiners(TextureCombinersHandle*& combiners) = 0;
    virtual void SetTextureCombiners(TextureCombinersHandle* combiners, const Fenwright::PropertySheet* properties) = 0;

    // Textures.
    TextureID CreateTextureID() { return m_NextTextureID.fetch_add(1) + 1; }
    virtual void FreeTextureID(TextureID) {}
    // The native name to use for a texture made from a native handle: the handle itself.
    virtual std::uintptr_t ResolveExternalTextureHandle(std::uintptr_t nativeHandle) const { return nativeHandle; }
    // Records (or overwrites) the native name of a texture ID.
    virtual void RegisterNativeTexture(TextureID texture, std::uintptr_t nativeName) = 0;
    virtual void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                            float mipBias) = 0;
    virtual void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) = 0;
    virtual void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMipMap, int colorSpace) = 0;
    // Uploads all levels from the base level. False, and nothing uploaded, when `dataSize` is less than the
    // format, size and mip count need, or the format is not one the device can store.
    virtual bool UploadTexture2D(TextureID texture, int dimension, const std::uint8_t* data, std::size_t dataSize,
                                 int width, int height, int format, int mipCount, std::uint32_t uploadFlags,
                                 int baseMipLevel, int usageMode, int colorSpace) = 0;
    // Replaces a rectangle of one level of an uploaded 2D texture; uncompressed formats only.
    virtual bool UploadTextureSubData2D(TextureID texture, const std::uint8_t* data, std::size_t dataSize, int mipLevel,
                                        int x, int y, int width, int height, int format, int colorSpace) = 0;
    // Six faces one after another, each `faceDataSize` bytes.
    virtual bool UploadTextureCube(TextureID texture, const std::uint8_t* data, std::size_t dataSize,
                                   std::size_t faceDataSize, int size, int format, int mipCount,
                                   std::uint32_t uploadFlags, int colorSpace) = 0;
    // Refused with "3D textures are not supported by OpenGLES!".
    virtual bool UploadTexture3D(TextureID texture, const std::uint8_t* data, std::size_t dataSize, int width,
                                 int height, int depth, int format, int mipCount, std::uint32_t uploadFlags) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;

    // Render targets. Format codes are the render texture's.
    virtual RenderSurface* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                                    int dimension, int format, std::uint32_t createFlags) = 0;
    virtual RenderSurface* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                    int dimension, int depthFormat, std::uint32_t createFlags) = 0;
    virtual void DestroyRenderSurface(RenderSurface*& surface) = 0;
    // No colour and no depth surface is the back buffer. `face` is a cube face or -1.
    virtual void SetRenderTargets(int count, RenderSurface* const* colors, RenderSurface* depth, int face,
                                  std::uint32_t flags) = 0;
    virtual void ResolveColorSurface(RenderSurface* source, RenderSurface* destination) = 0;
    virtual void DiscardContents(RenderSurface* surface) = 0;
    virtual RenderSurface* GetActiveRenderColorSurface(int index) const = 0;
    virtual RenderSurface* GetActiveRenderDepthSurface() const = 0;
    bool IsRenderTargetSizeSupported(int width, int height, int format, int depthFormat) const;
    virtual void SetSurfaceFlags(RenderSurface*, std::uint32_t, std::uint32_t) {}
    // Copies a rectangle of the current target into the colour surface's texture.
    virtual void GrabIntoRenderTexture(RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                                       int height) = 0;
    int GetDefaultRenderTextureFormat() const;
    int GetDefaultHDRRenderTextureFormat() const;
    virtual void SetIgnoredFlagA(bool) {}
    virtual void SetIgnoredFlagB(bool) {}

    // A kept picture: a copy of a rectangle of the current target (colour, depth and stencil) that a camera drawing
    // the same picture frame after frame puts back in place of drawing it. KeepPicture copies the rectangle into the
    // record `picture` names, made or resized as needed (0 names none yet); RestorePicture copies it back to where
    // it was taken. Both answer false where the device cannot copy between targets, and leave the device's state as
    // they found it. ReleasePicture frees the record and sets `picture` to 0.
    virtual bool KeepPicture(std::uint32_t& picture, const GfxViewport& rect);
    virtual bool RestorePicture(std::uint32_t picture, const GfxViewport& rect);
    virtual void ReleasePicture(std::uint32_t& picture) { picture = 0; }
    // Whether the rectangle of the current target holds the colours of the kept picture; none where the device
    // cannot read the copy back. For checking kept pictures against fresh draws; it reads the pixels back, slowly.
    virtual std::optional<bool> IsPictureAsKept(std::uint32_t picture, const GfxViewport& rect);
    // A stamp of the last change of a texture's pixels or sampling (an upload, its deletion, drawing into it as a
    // render texture), 0 for one never changed: a kept picture that shows the texture is stale once it moves on.
    std::uint64_t GetTextureContentVersion(TextureID texture) const;
    void NoteTextureContentChanged(TextureID texture);
    // A stamp never given before, from the same count as the textures' versions: a buffer that keeps no copy of its
    // contents takes one at each change of them.
    std::uint64_t NewContentStamp() { return ++m_LastTextureContentVersion; }

    // Recording. Between BeginRecording and EndRecording the device issues nothing to the driver and counts nothing
    // in the frame statistics: each clear and each draw adds to a hash what it would read where it reads it (the
    // pass state, the programs with the values they would upload, every texture with its content version, the
    // matrices, the viewport, scissor and target, and the vertices with their buffer's content stamp or bytes).
    // Two runs of a draw that read the same give the same hash. EndRecording answers it; none where a call was
    // made that cannot be recorded (one that reads the target back, copies it or changes it). Resources made or
    // uploaded meanwhile are made for real. The state the device remembers of the driver is forgotten at the end,
    // so the next real draw sets it again.
    virtual void BeginRecording();
    virtual std::optional<std::uint64_t> EndRecording();
    bool IsRecording() const { return m_IsRecording; }
    // What the entry points read while recording.
    ValueHash& GetRecord() { return m_Record; }
    // A call that cannot be recorded: the record answers none.
    void RefuseRecord() { m_IsRecordRefused = true; }

    virtual void SetViewport(int x, int y, int width, int height) = 0;
    GfxViewport GetViewport() const { return m_Viewport; }
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;
    virtual void DisableScissor() = 0;
    virtual void Clear(std::uint32_t clearFlags, const std::array<float, 4>& color, float depth, int stencil) = 0;
    // Reads RGBA bytes of the current target, bottom row first. False when the rectangle lies outside it.
    virtual bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba) = 0;
    // The framebuffer that the back buffer means; the display binds its own.
    virtual void SetBackBufferFramebuffer(unsigned framebuffer) = 0;

    // Transforms. Setting them keeps the built-in matrices of the block up to date.
    virtual void SetWorldMatrix(const Matrix4x4f& matrix);
    void SetWorldMatrixAndType(const Matrix4x4f& matrix, std::uint32_t transformType);
    virtual void SetViewMatrix(const Matrix4x4f& matrix);
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix);
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    const Matrix4x4f& GetViewMatrix() const { return m_ViewMatrix; }
    const Matrix4x4f& GetProjectionMatrix() const { return m_ProjectionMatrix; }
    // The texture matrix through which GUI shaders sample the clip texture ("_GUIClipTextureMatrix").
    void SetGUIClipTextureMatrix(const Matrix4x4f& matrix);
    std::uint32_t GetTransformType() const { return m_TransformType; }
    void SetInverseScale(float inverseScale) { m_InverseScale = inverseScale; }
    float GetInverseScale() const { return m_InverseScale; }
    // A renderer's custom properties for the next draw; null for none.
    void SetRendererPropertyBlock(const Fenwright::PropertySheet* block) { m_RendererPropertyBlock = block; }
    const Fenwright::PropertySheet* GetRendererPropertyBlock() const { return m_RendererPropertyBlock; }

    // Vertex buffers.
    virtual VBO* CreateVBO() = 0;
    void DeleteVBO(VBO* vbo);
    virtual DynamicVBO& GetDynamicVBO() = 0;
    virtual void ReleaseMeshDeviceResource(std::uintptr_t) {}

    // Skinning: one job per renderer on the job scheduler; EndSkinning waits for them all.
    virtual void BeginSkinning(int jobCount) = 0;
    // Maps stream 0 of `vbo` (when given) and queues one job writing into it; false, and the record's matrices
    // freed, when the mapping fails.
    virtual bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo) = 0;
    virtual void EndSkinning() = 0;
    virtual std::uintptr_t BeforeSkinningHook() { return 0; }
    virtual std::uintptr_t AfterSkinningHook() { return 0; }
    virtual void* CreateGpuSkinningInfo() { return nullptr; }
    virtual void DeleteGpuSkinningInfo(void*) {}
    virtual void SkinOnGpu(void*, bool) {}
    virtual void GpuSkinningHook() {}
    virtual void UpdateGpuSkinningSource(void*) {}

    // Static batching: meshes of one VBO drawn with one merged index list.
    virtual void BeginStaticBatching(const VertexChannelBindings& channels, int topology) = 0;
    virtual void StaticBatchMesh(std::uint32_t firstVertex, std::uint32_t vertexCount, const IndexBufferData& indices,
                                 std::uint32_t firstIndexByte, std::uint32_t indexCount) = 0;
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, std::uint32_t transformType,
                                   std::uint32_t vboChannels) = 0;
    // Dynamic batching: small meshes transformed into one chunk of the dynamic VBO and drawn at once.
    virtual void BeginDynamicBatching(const VertexChannelBindings& channels, std::uint32_t channelMask,
                                      std::uint32_t vertexCount, std::uint32_t indexCount, int topology) = 0;
    virtual void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, std::uint32_t firstVertex,
                                  std::uint32_t vertexCount, const IndexBufferData& indices,
                                  std::uint32_t firstIndexByte, std::uint32_t indexCount) = 0;
    virtual void EndDynamicBatching(std::uint32_t transformType) = 0;
    int GetMaxStaticBatchIndices() const { return kMaxStaticBatchIndices; }

protected:
    void UpdateDerivedMatrices();
    // Links a new VBO into the device's list; CreateVBO of every device calls it.
    VBO* RegisterVBO(VBO* vbo)
    {
        m_VBOs.push_back(vbo->GetListNode());
        return vbo;
    }

    int m_Renderer = kGfxRendererGLES2;
    bool m_UsesOpenGLTextureCoords = true;
    bool m_InsideFrame = false;
    GfxDeviceStats m_Stats;
    BuiltinShaderParams m_BuiltinParams;
    RenderTexture* m_ActiveRenderTexture = nullptr;
    GfxFogParams m_Fog;
    GfxViewport m_Viewport;
    Matrix4x4f m_WorldMatrix = Matrix4x4f::kIdentity;
    Matrix4x4f m_ViewMatrix = Matrix4x4f::kIdentity;
    Matrix4x4f m_ProjectionMatrix = Matrix4x4f::kIdentity;
    std::uint32_t m_TransformType = kNoScaleTransform;
    float m_InverseScale = 1.0f;
    const Fenwright::PropertySheet* m_RendererPropertyBlock = nullptr;
    List<VBO> m_VBOs;
    std::unordered_map<TextureID, std::uint64_t> m_TextureContentVersions;
    std::uint64_t m_LastTextureContentVersion = 0;
    bool m_IsRecording = false;
    bool m_IsRecordRefused = false;
    ValueHash m_Record;

private:
    std::atomic<TextureID> m_NextTextureID = 0;
};

// The current device; there is one after start-up. GetGfxDeviceForResources is the same device, for the
// constructors and destructors of textures.
GfxDevice& GetGfxDevice();
GfxDevice& GetGfxDeviceForResources();
bool IsGfxDevice();
// Installs `device` as the current one (null for none); the caller keeps ownership.
void SetGfxDevice(GfxDevice* device);

// What ReloadResources does after the vertex buffers: reload textures and shaders, release render textures. The
// player installs it; none by default.
using ReloadDeviceResourcesHook = void (*)();
void SetReloadDeviceResourcesHook(ReloadDeviceResourcesHook hook);

// What PresentFrame does: hand the frame to the display. The player installs it; none by default.
using PresentHook = void (*)();
void SetPresentFrameHook(PresentHook hook);

// Upper-cases ASCII a to z of a copy.
std::string StringToUpper(std::string_view text);
