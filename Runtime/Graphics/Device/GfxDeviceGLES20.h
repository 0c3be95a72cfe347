// The OpenGL ES 2.0 device. It runs the GLSL programs of "!!GLES" variants and generates GLSL for fixed-function
// passes (texture combiners, alpha test, tex-gen and texture matrices, vertex lighting, fog), caching each generated
// program by the state it was made for. Asked for renderer kind 7 (OpenGL ES 1.x), it serves the same way but
// reports GPU programs unsupported and fills the capability record as that kind. It needs a current OpenGL ES 2.0
// context for its whole life. Main thread only.
#pragma once

#include "Graphics/Device/GfxDevice.h"
#include "Graphics/Meshes/SkinMeshInfo.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class DynamicGLES2VBO;
class FixedFunctionProgramGLES2;
class GlslProgramGLES2;
struct FixedFunctionKey;

// Whether an OpenGL ES context is current on this thread.
bool IsOpenGLESContextCurrent();
// Fills the capability record from the current context, as renderer kind `renderer`.
void QueryGLES2Caps(GraphicsCaps& caps, int renderer);

class GfxDeviceGLES20 final : public GfxDevice
{
public:
    // Queries the capability record from the current context.
    explicit GfxDeviceGLES20(int renderer);
    ~GfxDeviceGLES20() override;

    void FinishRendering() override;
    void InvalidateState() override;
    void BeginFrame() override;
    void BeginRecording() override;
    std::optional<std::uint64_t> EndRecording() override;

    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetMagnifiedTexture(TextureID texture) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;

    void SetFixedFunctionLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const std::array<float, 4>& ambient, const std::array<float, 4>& diffuse,
                     const std::array<float, 4>& specular, const std::array<float, 4>& emissive,
                     float shininess) override;
    void SetColor(const std::array<float, 4>& color) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;
    void SetLight(int index, const GfxVertexLight& light) override;
    void DisableLights(int firstIndex) override;
    void SetAmbient(const std::array<float, 4>& ambient) override;

    std::unique_ptr<GpuProgram> CreateGpuProgram(const Fenwright::ParserSubProgram& source,
                                                 ShaderErrors* errors) override;
    void SetShaders(const std::array<GpuProgram*, kShaderTypeCount>& programs,
                    const Fenwright::PropertySheet* properties) override;
    bool IsShaderActive(int shaderType) const override;

    TextureCombinersHandle* CreateTextureCombiners(int count, const Fenwright::TextureStage* stages,
                                                   const Fenwright::PropertySheet* properties,
                                                   bool usesVertexColorOrLighting, bool separateSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle* combiners, const Fenwright::PropertySheet* properties) override;

    void RegisterNativeTexture(TextureID texture, std::uintptr_t nativeName) override;
    void SetTexture(int shaderType, int unit, int samplerUnit, TextureID texture, int dimension,
                    float mipBias) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel, bool hasMipMap,
                          int colorSpace) override;
    bool UploadTexture2D(TextureID texture, int dimension, const std::uint8_t* data, std::size_t dataSize, int width,
                         int height, int format, int mipCount, std::uint32_t uploadFlags, int baseMipLevel,
                         int usageMode, int colorSpace) override;
    bool UploadTextureSubData2D(TextureID texture, const std::uint8_t* data, std::size_t dataSize, int mipLevel, int x,
                                int y, int width, int height, int format, int colorSpace) override;
    bool UploadTextureCube(TextureID texture, const std::uint8_t* data, std::size_t dataSize, std::size_t faceDataSize,
                           int size, int format, int mipCount, std::uint32_t uploadFlags, int colorSpace) override;
    bool UploadTexture3D(TextureID texture, const std::uint8_t* data, std::size_t dataSize, int width, int height,
                         int depth, int format, int mipCount, std::uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    // The GL name of a texture ID; 0 when it has none.
    unsigned GetGLTextureName(TextureID texture) const;
    // The GL framebuffer that holds a kept picture; 0 when there is none.
    unsigned GetGLPictureFramebuffer(std::uint32_t picture) const;

    RenderSurface* CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int depth,
                                            int dimension, int format, std::uint32_t createFlags) override;
    RenderSurface* CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                            int depthFormat, std::uint32_t createFlags) override;
    void DestroyRenderSurface(RenderSurface*& surface) override;
    void SetRenderTargets(int count, RenderSurface* const* colors, RenderSurface* depth, int face,
                          std::uint32_t flags) override;
    void ResolveColorSurface(RenderSurface* source, RenderSurface* destination) override;
    void DiscardContents(RenderSurface* surface) override;
    RenderSurface* GetActiveRenderColorSurface(int index) const override;
    RenderSurface* GetActiveRenderDepthSurface() const override;
    void GrabIntoRenderTexture(RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                               int height) override;

    bool KeepPicture(std::uint32_t& picture, const GfxViewport& rect) override;
    bool RestorePicture(std::uint32_t picture, const GfxViewport& rect) override;
    void ReleasePicture(std::uint32_t& picture) override;
    std::optional<bool> IsPictureAsKept(std::uint32_t picture, const GfxViewport& rect) override;

    void SetViewport(int x, int y, int width, int height) override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    void Clear(std::uint32_t clearFlags, const std::array<float, 4>& color, float depth, int stencil) override;
    bool ReadPixels(int x, int y, int width, int height, std::uint8_t* rgba) override;
    void SetBackBufferFramebuffer(unsigned framebuffer) override;

    VBO* CreateVBO() override;
    DynamicVBO& GetDynamicVBO() override;

    void BeginSkinning(int jobCount) override;
    bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo) override;
    void EndSkinning() override;

    void BeginStaticBatching(const VertexChannelBindings& channels, int topology) override;
    void StaticBatchMesh(std::uint32_t firstVertex, std::uint32_t vertexCount, const IndexBufferData& indices,
                         std::uint32_t firstIndexByte, std::uint32_t indexCount) override;
    void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, std::uint32_t transformType,
                           std::uint32_t vboChannels) override;
    void BeginDynamicBatching(const VertexChannelBindings& channels, std::uint32_t channelMask,
                              std::uint32_t vertexCount, std::uint32_t indexCount, int topology) override;
    void DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, std::uint32_t firstVertex,
                          std::uint32_t vertexCount, const IndexBufferData& indices, std::uint32_t firstIndexByte,
                          std::uint32_t indexCount) override;
    void EndDynamicBatching(std::uint32_t transformType) override;

    // Called by the vertex buffers right before they issue a draw: binds the program for the current state and
    // uploads its per-draw values. False when nothing can be drawn (a program failed). While recording it adds to
    // the record what the draw reads besides its vertices, which the buffer adds, and binds nothing.
    bool BeforeDrawCall();
    // Turns the depth test off for a draw that it could not change: one that writes no depth and whose test passes
    // every fragment (always, or less or equal where it draws, its scissor or else its viewport, lies where the
    // target's depth is all at the far plane, as a clear leaves it), which saves the software driver a read of the
    // depth buffer for each fragment. The pixels are the same.
    void ApplyDepthTest();
    static bool Contains(const GfxViewport& outer, const GfxViewport& inner);
    // The program input location of a channel target; -1 for none.
    static int GetAttributeLocation(int target);
    // Generated fixed-function programs made so far.
    std::size_t GetFixedFunctionProgramCount() const { return m_FixedFunctionPrograms.size(); }

private:
    struct TextureUnitState
    {
        TextureID texture = 0;
        int dimension = Fenwright::kTexDim2D;
        int texGen = kTexGenDisabled;
        bool identityMatrix = true;
        Matrix4x4f matrix = Matrix4x4f::kIdentity;
    };

    struct LightState
    {
        bool enabled = false;
        GfxVertexLight light;
    };

    struct TextureInfo
    {
        unsigned name = 0;
        bool isOwned = true;
        int dimension = Fenwright::kTexDim2D;
        int width = 0;
        int height = 0;
        int format = 0;
        int mipCount = 0;
        // The filters its parameters give, and whether the minifying one is the magnifying one for now.
        unsigned minFilter = 0;
        unsigned magFilter = 0;
        bool isBaseLevelOnly = false;
    };

    unsigned GetOrCreateGLTexture(TextureID texture);
    void BindTextureUnit(int unit, unsigned target, unsigned name);
    // With the texture bound, has it read its base level alone when `baseLevelOnly` (by minifying as it magnifies),
    // else as its parameters say.
    void SampleBaseLevelOnly(TextureID texture, unsigned target, bool baseLevelOnly);
    void ApplyFixedFunctionValues(FixedFunctionProgramGLES2& program, ValueHash* record);
    // Adds to the record the state a draw reads that its program does not: the pass's render states, the viewport,
    // the scissor and the target. False where the device does not know what the driver holds.
    bool RecordRenderState(ValueHash& record) const;
    // Adds the scissor and the target, which a draw and a clear write.
    void RecordWhereItWrites(ValueHash& record) const;
    // Adds a texture as a draw samples it.
    void RecordTexture(ValueHash& record, int unit, TextureID texture, bool isCube) const;
    FixedFunctionKey MakeFixedFunctionKey() const;
    void ApplyRenderTarget();

    // State objects, kept for the device's life.
    std::vector<std::unique_ptr<DeviceBlendState>> m_BlendStates;
    std::vector<std::unique_ptr<DeviceDepthState>> m_DepthStates;
    std::vector<std::unique_ptr<DeviceRasterState>> m_RasterStates;
    std::vector<std::unique_ptr<DeviceStencilState>> m_StencilStates;
    const DeviceBlendState* m_CurrentBlend = nullptr;
    float m_AlphaRef = 0.0f;
    const DeviceDepthState* m_CurrentDepth = nullptr;
    bool m_DepthTestOn = true;
    // Where every depth value of the bound target is 1, the far plane, as a clear to it leaves them and no draw, copy
    // or change of target has touched them since; empty when nowhere is known to be.
    GfxViewport m_DepthAtFar;
    const DeviceRasterState* m_CurrentRaster = nullptr;
    const DeviceStencilState* m_CurrentStencil = nullptr;
    int m_StencilRef = -1;

    // Fixed-function state.
    bool m_LightingOn = false;
    bool m_SeparateSpecular = false;
    int m_ColorMaterial = 0;
    std::array<float, 4> m_MaterialAmbient{0, 0, 0, 1};
    std::array<float, 4> m_MaterialDiffuse{1, 1, 1, 1};
    std::array<float, 4> m_MaterialSpecular{0, 0, 0, 1};
    std::array<float, 4> m_MaterialEmission{0, 0, 0, 1};
    float m_Shininess = 0.0f;
    std::array<float, 4> m_ConstantColor{1, 1, 1, 1};
    std::array<LightState, kMaxVertexLights> m_Lights;
    std::array<float, 4> m_Ambient{0, 0, 0, 0};
    TextureCombinersHandle* m_CurrentCombiners = nullptr;
    std::vector<std::array<float, 4>> m_StageConstants;
    std::array<TextureUnitState, kMaxSupportedTextureUnits> m_TextureUnits;
    std::map<FixedFunctionKey, std::unique_ptr<FixedFunctionProgramGLES2>> m_FixedFunctionPrograms;
    std::vector<std::unique_ptr<TextureCombinersHandle>> m_Combiners;

    // Programs.
    GlslProgramGLES2* m_BoundGlsl = nullptr;
    const Fenwright::PropertySheet* m_ShaderProperties = nullptr;
    bool m_FragmentProgramActive = false;
    unsigned m_CurrentGLProgram = 0;

    // Textures.
    std::unordered_map<TextureID, std::unique_ptr<TextureInfo>> m_Textures;
    TextureID m_MagnifiedTexture = 0;

    // Render targets.
    unsigned m_BackBufferFramebuffer = 0;
    bool m_IsBackBufferGiven = false;
    unsigned m_TargetFramebuffer = 0;
    // The two ends of a resolve of a multisampled surface.
    std::array<unsigned, 2> m_ResolveFramebuffers{};
    std::array<RenderSurface*, 1> m_ActiveColor{};
    RenderSurface* m_ActiveDepth = nullptr;
    int m_ActiveFace = -1;
    bool m_ScissorOn = false;
    GfxViewport m_ScissorRect;
    // The viewport and scissor the driver holds while recording.
    GfxViewport m_RecordedViewport;
    bool m_RecordedScissorOn = false;
    GfxViewport m_RecordedScissorRect;
    // Kept pictures: a framebuffer with renderbuffers of the formats of the target they were taken from.
    struct KeptPicture
    {
        unsigned framebuffer = 0;
        unsigned color = 0;
        unsigned depth = 0;
        int width = 0;
        int height = 0;
        unsigned colorFormat = 0;
        unsigned depthFormat = 0;
        // The buffers the copy carries.
        unsigned mask = 0;
    };
    // The kept picture that can be copied to or from `rect` of the bound target, which it sets `bound` to; null when
    // there is none, the rectangle leaves it, or the target's formats differ.
    const KeptPicture* KeptPictureOver(std::uint32_t picture, const GfxViewport& rect, unsigned& bound) const;
    std::unordered_map<std::uint32_t, KeptPicture> m_KeptPictures;
    std::uint32_t m_NextKeptPicture = 1;
    // The buffers of kept pictures let go, at most four (the largest), the last let go at the end, for the next ones
    // taken: a camera that comes as others go (a level's screen after the last one's) takes its copies without making
    // buffers, as long as no more copies are taken than were let go. VELTO_SPARE_PICTURES=0 keeps none.
    std::vector<KeptPicture> m_SparePictures;
    // Deletes the picture's buffers; with `spare` keeps them among the spares instead, when it is whole and there
    // is room.
    void LetGoOfPicture(KeptPicture& kept, bool spare);
    // Takes the spare of that size and formats, else the last one let go; none when there is none.
    KeptPicture TakeSparePicture(int width, int height, unsigned colorFormat, unsigned depthFormat);

    std::unique_ptr<DynamicGLES2VBO> m_DynamicVBO;

    // Batching.
    VertexChannelBindings m_BatchChannels;
    int m_BatchTopology = 0;
    std::uint32_t m_BatchChannelMask = 0;
    std::vector<std::uint16_t> m_BatchIndices;
    std::vector<std::uint16_t> m_BatchScratch;
    std::uint32_t m_BatchFirstVertex = 0;
    std::uint32_t m_BatchLastVertex = 0;
    std::uint32_t m_BatchVertices = 0;
    std::uint8_t* m_BatchVertexWrite = nullptr;
    std::uint16_t* m_BatchIndexWrite = nullptr;
    std::uint32_t m_BatchVertexCapacity = 0;
    std::uint32_t m_BatchIndexCapacity = 0;
    std::uint32_t m_BatchIndexCount = 0;
    int m_BatchMeshes = 0;
    bool m_DynamicBatchOpen = false;

    // Skinning: one job for each renderer, between BeginSkinning and EndSkinning.
    struct SkinningJob
    {
        SkinMeshInfo info;
        VBO* vbo = nullptr;
    };
    std::vector<std::unique_ptr<SkinningJob>> m_SkinningJobs;
    int m_SkinningGroup = -1;
};
