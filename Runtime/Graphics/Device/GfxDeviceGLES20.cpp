/*
 * Turns the engine's pass states, shaders, texture stages, lights and fog into OpenGL ES 2 calls.
 * Setters for blend, depth, raster and stencil reach GL at once unless the same state object is
 * already current, while lighting, fog, colours and the chosen shader are kept in members until
 * BeforeDrawCall. That method uses the bound GLSL program, or else a program built for the present
 * fixed-function settings, and hands it its values. While m_IsRecording is set, the same path adds
 * those values to m_Record instead of sending them to GL. The m_Current members mirror what the
 * driver holds, so InvalidateState has to run after anyone else has used the context.
 */
#include "Graphics/Device/GfxDeviceGLES20.h"

#include "Core/Log/Log.h"
#include "Core/Process/CommandLine.h"
#include "Core/Threads/Thread.h"
#include "Graphics/Device/FixedFunctionProgramGLES2.h"
#include "Graphics/Device/GLES2Internal.h"
#include "Graphics/Device/GLES2VBO.h"
#include "Graphics/Device/GlslProgramGLES2.h"
#include "Graphics/Device/PropertyLookup.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/ParseTree.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/ShaderGlobals.h"
#include "Graphics/Shaders/TextureBinding.h"
#include "Graphics/Shaders/TextureStage.h"

#include <cmath>
#include <cstdio>
#include <type_traits>

// Holds its own copy of the stages, because MakeFixedFunctionKey reads them again at each
// fixed-function draw, long after the caller's array may be gone.
struct TextureCombinersHandle
{
    std::vector<Fenwright::TextureStage> stages;
    bool usesVertexColorOrLighting = false;
    bool separateSpecular = false;
};

namespace
{
// 1 / ln 2 and its square root: exp(-x) = exp2(-x / ln 2).
constexpr float kLog2E = 1.4426950408889634f;
// The square root serves squared exponential fog: exp(-(d*z)^2) equals exp2(-(d*k*z)^2) when k*k
// is 1 / ln 2, so the factor can be multiplied into the density before squaring.
constexpr float kSqrtLog2E = 1.2011224087864498f;

constexpr int kAttributeVertex = 0;
constexpr int kAttributeNormal = 1;
constexpr int kAttributeColor = 2;
// Eight texture coordinates take locations 3 to 10, so the extra attributes start at 11 and their
// five slots end at 15. Changing one of these numbers moves its neighbours' room too.
constexpr int kAttributeFirstTexCoord = 3;
constexpr int kAttributeFirstExtra = 11;
constexpr int kExtraAttributes = 5;

// Returns the one object kept for a given description, adding it on first use. Equal descriptions
// thus share an address, which lets the Set methods compare pointers instead of contents. The
// search is linear, and the objects sit behind unique_ptr so that their addresses survive growth
// of the vector.
template <class State, class Source>
State* FindOrAdd(std::vector<std::unique_ptr<State>>& states, const Source& source)
{
    for (const auto& state : states)
    {
        if (state->source == source)
            return state.get();
    }
    auto state = std::make_unique<State>();
    state->source = source;
    states.push_back(std::move(state));
    return states.back().get();
}

// Packs the values for all fog formulas into one vector: the density for squared exponential fog,
// the density for exponential fog, then scale and offset for linear fog, where the factor is z *
// scale + offset. With start 10 and end 30 the scale is -0.05 and the offset 1.5, giving 1 at z =
// 10 and 0 at z = 30.
std::array<float, 4> FogParamsOf(const GfxFogParams& fog)
{
    const float range = fog.end - fog.start;
    // Start and end that coincide would divide by zero; scale 0 with offset 1 gives a factor of 1
    // at every distance, which means no fog.
    const float scale = std::fabs(range) > 1e-6f ? -1.0f / range : 0.0f;
    const float offset = std::fabs(range) > 1e-6f ? fog.end / range : 1.0f;
    return {fog.density * kSqrtLog2E, fog.density * kLog2E, scale, offset};
}
} // namespace

// GL keeps an error flag until it is read, so the place logged is where the error was noticed; the
// failing call may be an earlier unchecked one. Reading the flag also clears it.
void CheckGLES2Error(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        char text[128];
        // A long path is cut to fit the buffer, as snprintf writes at most 127 characters and the
        // terminator.
        std::snprintf(text, sizeof(text), "OpenGLES error 0x%04X in %s:%i", error, file, line);
        LogError(text);
    }
}

// Maps a channel target to its fixed attribute location, so vertex setup needs no query per
// program. The third texture coordinate, kTargetTexCoord0 + 2, gives 3 + 2 = 5. A target outside
// the known ranges, including an extra attribute past the fifth, gives -1.
int GfxDeviceGLES20::GetAttributeLocation(int target)
{
    if (target == kTargetVertex)
        return kAttributeVertex;
    if (target == kTargetNormal)
        return kAttributeNormal;
    if (target == kTargetColor)
        return kAttributeColor;
    if (target >= kTargetTexCoord0 && target <= kTargetTexCoord7)
        return kAttributeFirstTexCoord + target - kTargetTexCoord0;
    if (target >= kTargetAttr0 && target < kTargetAttr0 + kExtraAttributes)
        return kAttributeFirstExtra + target - kTargetAttr0;
    return -1;
}

// Needs a current context, since it queries the driver straight away. A renderer value other than
// GLES1 is taken as GLES2.
GfxDeviceGLES20::GfxDeviceGLES20(int renderer)
{
    m_Renderer = renderer == kGfxRendererGLES1 ? kGfxRendererGLES1 : kGfxRendererGLES2;
    m_UsesOpenGLTextureCoords = true;
    GraphicsCaps& caps = GetGraphicsCaps();
    QueryGLES2Caps(caps, m_Renderer);
    GLint framebuffer = 0;
    // The framebuffer bound at this moment is taken as the back buffer rather than assuming name
    // 0, because some platforms draw to the screen through a framebuffer object of their own.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    m_BackBufferFramebuffer = static_cast<unsigned>(framebuffer);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    m_Viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
    // Puts the driver into the state that the device's mirror members describe, so the first state
    // set by a pass is sent.
    InvalidateState();
}

// Runs while the context is still current: GL objects are released explicitly in the body instead
// of being left to member destruction.
GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // GL only marks a program for deletion while it is in use, so none may be current when the
    // fixed-function programs are destroyed.
    glUseProgram(0);
    m_FixedFunctionPrograms.clear();
    m_DynamicVBO.reset();
    // Each round takes the first entry anew, because releasing a picture removes it from the map;
    // the loop ends only through that removal. The key is copied out first so that it does not
    // refer into the erased entry.
    while (!m_KeptPictures.empty())
    {
        std::uint32_t picture = m_KeptPictures.begin()->first;
        ReleasePicture(picture);
    }
    for (KeptPicture& spare : m_SparePictures)
        LetGoOfPicture(spare, false);
    m_SparePictures.clear();
    while (!m_Textures.empty())
        DeleteTexture(m_Textures.begin()->first);
    if (m_TargetFramebuffer != 0)
        glDeleteFramebuffers(1, &m_TargetFramebuffer);
    if (m_ResolveFramebuffers[0] != 0)
        glDeleteFramebuffers(2, m_ResolveFramebuffers.data());
    // Deleting a bound framebuffer resets the binding to 0, which need not be the back buffer, so
    // the back buffer is bound again last.
    glBindFramebuffer(GL_FRAMEBUFFER, m_BackBufferFramebuffer);
    // The driver's extension text goes with its context.
    ResetGLExtensionCache();
}

// Sets a known baseline in the driver and forgets the current state objects. Without the null
// pointers the next Set call could find its state "already current" and skip it although the
// driver holds something else.
void GfxDeviceGLES20::InvalidateState()
{
    // Rows are read and written without padding. With GL's default alignment of 4, a row of three
    // one-byte pixels would be taken as 4 bytes long.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnable(GL_DEPTH_TEST);
    m_DepthTestOn = true;
    // What the depth buffer holds is no longer known, so ApplyDepthTest may not drop the test on
    // the strength of an earlier clear.
    m_DepthAtFar = {};
    glDepthFunc(GL_LEQUAL);
    // Matches ApplyDepthTest, which counts a null m_CurrentDepth as a pass that writes depth.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    ResetVertexAttributeState();
    m_CurrentBlend = nullptr;
    m_CurrentDepth = nullptr;
    m_CurrentRaster = nullptr;
    m_CurrentStencil = nullptr;
    m_CurrentGLProgram = 0;
}

// Blocks until the driver has completed all commands issued so far, not merely accepted them.
void GfxDeviceGLES20::FinishRendering()
{
    glFinish();
}

void GfxDeviceGLES20::BeginFrame()
{
    GfxDevice::BeginFrame();
    // Until the display names its framebuffer, the one it binds before each frame is the back buffer.
    if (!m_IsBackBufferGiven && m_ActiveColor[0] == nullptr && m_ActiveDepth == nullptr)
    {
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        m_BackBufferFramebuffer = static_cast<unsigned>(framebuffer);
    }
    // Another user of the context (the display's copy to the window) may have changed its state.
    InvalidateState();
}

// Saves the viewport and scissor because, unlike the pass states, they are put back rather than
// forgotten: EndRecording restores the values the driver still has.
void GfxDeviceGLES20::BeginRecording()
{
    GfxDevice::BeginRecording();
    m_RecordedViewport = m_Viewport;
    m_RecordedScissorOn = m_ScissorOn;
    m_RecordedScissorRect = m_ScissorRect;
}

std::optional<std::uint64_t> GfxDeviceGLES20::EndRecording()
{
    // What was set while recording never reached the driver: the next pass sets its states again, and the viewport
    // and scissor are what the driver holds. A program linked meanwhile may have been made current.
    m_CurrentGLProgram = 0;
    m_CurrentBlend = nullptr;
    m_CurrentDepth = nullptr;
    m_CurrentRaster = nullptr;
    m_CurrentStencil = nullptr;
    m_Viewport = m_RecordedViewport;
    m_ScissorOn = m_RecordedScissorOn;
    m_ScissorRect = m_RecordedScissorRect;
    return GfxDevice::EndRecording();
}

// Pass state.

DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendState& state)
{
    DeviceBlendState* result = FindOrAdd(m_BlendStates, state);
    result->srcColor = GLES2BlendFactor(state.srcBlend);
    result->dstColor = GLES2BlendFactor(state.dstBlend);
    result->srcAlpha = GLES2BlendFactor(state.srcBlendAlpha);
    result->dstAlpha = GLES2BlendFactor(state.dstBlendAlpha);
    result->colorOp = GLES2BlendOp(state.blendOp);
    result->alphaOp = GLES2BlendOp(state.blendOpAlpha);
    // Without min/max support, operations numbered 3 and up fall back to adding, because GL would
    // reject the enum and keep the previous equation.
    if (!GetGraphicsCaps().hasBlendMinMax)
    {
        if (state.blendOp >= 3)
            result->colorOp = GL_FUNC_ADD;
        if (state.blendOpAlpha >= 3)
            result->alphaOp = GL_FUNC_ADD;
    }
    // One, zero and add for both colour and alpha just replaces the target's pixel, so blending
    // can be off. This is worked out after the fallback above, so an operation that became add
    // counts as add.
    result->blendEnabled =
        !(result->srcColor == GL_ONE && result->dstColor == GL_ZERO && result->srcAlpha == GL_ONE &&
          result->dstAlpha == GL_ZERO && result->colorOp == GL_FUNC_ADD && result->alphaOp == GL_FUNC_ADD);
    return result;
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthState& state)
{
    DeviceDepthState* result = FindOrAdd(m_DepthStates, state);
    result->func = GLES2CompareFunction(state.depthFunc);
    return result;
}

DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterState& state)
{
    return FindOrAdd(m_RasterStates, state);
}

DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilState& state)
{
    return FindOrAdd(m_StencilStates, state);
}

// Null leaves the current state in place, and a state that is already current is not sent again.
void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    // Stored before the early return, since the reference is a uniform uploaded at the draw and
    // may change while the blend state stays the same.
    m_AlphaRef = alphaRef;
    if (state == nullptr || state == m_CurrentBlend)
        return;
    // Remembered even while recording, because RecordRenderState and MakeFixedFunctionKey read it;
    // EndRecording forgets it, as GL never received it.
    m_CurrentBlend = state;
    if (m_IsRecording)
        return;
    if (state->blendEnabled)
    {
        GLES_CHK(glEnable(GL_BLEND));
        GLES_CHK(glBlendFuncSeparate(state->srcColor, state->dstColor, state->srcAlpha, state->dstAlpha));
        GLES_CHK(glBlendEquationSeparate(state->colorOp, state->alphaOp));
    }
    else
    {
        GLES_CHK(glDisable(GL_BLEND));
    }
    // A mask of 14 is 8 + 4 + 2, so red, green and blue are written and alpha is kept.
    const std::uint32_t mask = state->source.renderTargetWriteMask;
    // The mask's bits are alpha 1, blue 2, green 4, red 8.
    GLES_CHK(glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0));
}

// Sets only the function and the write mask. Whether the test is enabled at all is decided for
// each draw in ApplyDepthTest, which depends on the state remembered here.
void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    if (state == nullptr || state == m_CurrentDepth)
        return;
    m_CurrentDepth = state;
    if (m_IsRecording)
        return;
    GLES_CHK(glDepthFunc(state->func));
    GLES_CHK(glDepthMask(state->source.depthWrite ? GL_TRUE : GL_FALSE));
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    if (state == nullptr || state == m_CurrentRaster)
        return;
    m_CurrentRaster = state;
    if (m_IsRecording)
        return;
    const GfxRasterState& raster = state->source;
    if (raster.cullMode == 0)
    {
        GLES_CHK(glDisable(GL_CULL_FACE));
    }
    else
    {
        GLES_CHK(glEnable(GL_CULL_FACE));
        // Mode 0 culls nothing, 1 culls front faces and other values cull back faces. Which
        // winding counts as front is set in BeforeDrawCall.
        GLES_CHK(glCullFace(raster.cullMode == 1 ? GL_FRONT : GL_BACK));
    }
    if (raster.depthBias != 0.0f || raster.slopeScaledDepthBias != 0.0f)
    {
        GLES_CHK(glEnable(GL_POLYGON_OFFSET_FILL));
        // GL takes the slope factor first and the constant units second, the reverse of the order
        // in which the condition above names them.
        GLES_CHK(glPolygonOffset(raster.slopeScaledDepthBias, raster.depthBias));
    }
    else
    {
        GLES_CHK(glDisable(GL_POLYGON_OFFSET_FILL));
    }
}

// The reference value is not part of the state object, so the same object with a new reference
// still has to be sent.
void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == nullptr || (state == m_CurrentStencil && stencilRef == m_StencilRef))
        return;
    m_CurrentStencil = state;
    m_StencilRef = stencilRef;
    if (m_IsRecording)
        return;
    const GfxStencilState& stencil = state->source;
    if (!stencil.stencilEnable)
    {
        GLES_CHK(glDisable(GL_STENCIL_TEST));
        return;
    }
    GLES_CHK(glEnable(GL_STENCIL_TEST));
    // Each face has its own comparison and operations, while the reference and both masks are
    // shared by the two.
    for (const auto& [face, operations] :
         {std::pair{GLenum{GL_FRONT}, stencil.front}, std::pair{GLenum{GL_BACK}, stencil.back}})
    {
        GLES_CHK(glStencilFuncSeparate(face, GLES2CompareFunction(operations.comp), stencilRef, stencil.readMask));
        GLES_CHK(glStencilOpSeparate(face, GLES2StencilOp(operations.fail), GLES2StencilOp(operations.zFail),
                                     GLES2StencilOp(operations.pass)));
    }
    GLES_CHK(glStencilMask(stencil.writeMask));
}

// Fixed-function values.

void GfxDeviceGLES20::SetFixedFunctionLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_LightingOn = on;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterial = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const std::array<float, 4>& ambient, const std::array<float, 4>& diffuse,
                                  const std::array<float, 4>& specular, const std::array<float, 4>& emissive,
                                  float shininess)
{
    m_MaterialAmbient = ambient;
    m_MaterialDiffuse = diffuse;
    m_MaterialSpecular = specular;
    m_MaterialEmission = emissive;
    m_Shininess = shininess;
}

// Serves two purposes at the draw: it is the primary colour of unlit fixed-function geometry
// without a colour channel, and the constant of every texture stage that has none of its own.
void GfxDeviceGLES20::SetColor(const std::array<float, 4>& color)
{
    m_ConstantColor = color;
}

// Keeps the fog twice: m_Fog selects the program variant and feeds its fog uniforms, while the
// built-in parameters serve shaders that read the fog values themselves. A negative index means
// there is no such parameter to fill.
void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog)
{
    m_Fog = fog;
    const BuiltinParamIndices& at = BuiltinParamIndices::Get();
    if (at.fogColor >= 0)
        m_BuiltinParams.GetVector(at.fogColor) = fog.color;
    if (at.fogParams >= 0)
        m_BuiltinParams.GetVector(at.fogParams) = FogParamsOf(fog);
}

// Mode 0 alone turns fog off; colour and parameters keep their last values.
void GfxDeviceGLES20::DisableFog()
{
    m_Fog.mode = 0;
}

// Stores the light as given and fills its built-in parameters, whose slots lie one after another
// from light 0's. The view matrix must be set beforehand. An index outside the range is ignored.
void GfxDeviceGLES20::SetLight(int index, const GfxVertexLight& light)
{
    if (index < 0 || index >= kMaxVertexLights)
        return;
    m_Lights[static_cast<std::size_t>(index)] = {true, light};
    const BuiltinParamIndices& at = BuiltinParamIndices::Get();
    // Lights are given in world space and kept in eye space, as the view matrix is now.
    const Vector3f world{light.position[0], light.position[1], light.position[2]};
    // A fourth component of 0 marks a direction. It is only rotated, whereas a position is moved
    // by the view's translation as well.
    const bool isDirectional = light.position[3] == 0.0f;
    Vector3f eye = isDirectional ? m_ViewMatrix.MultiplyVector3(world) : m_ViewMatrix.MultiplyPoint3(world);
    if (isDirectional)
    {
        const float length = std::sqrt(eye.x * eye.x + eye.y * eye.y + eye.z * eye.z);
        // A view matrix with scale changes the length, so the direction is made unit length again.
        // One that is nearly zero is left alone to avoid dividing by zero.
        if (length > 1e-6f)
            eye = eye * (1.0f / length);
    }
    if (at.lightPosition0 >= 0)
        m_BuiltinParams.GetVector(at.lightPosition0 + index) = {eye.x, eye.y, eye.z, isDirectional ? 0.0f : 1.0f};
    if (at.lightColor0 >= 0)
        m_BuiltinParams.GetVector(at.lightColor0 + index) = light.color;
    if (at.lightAtten0 >= 0)
        m_BuiltinParams.GetVector(at.lightAtten0 + index) = VertexLightAttenuation(light);
    if (at.lightSpotDirection0 >= 0)
    {
        // Towards the light along its axis, as a directional light's position is; none for a light without a cone,
        // whose attenuation then lets everything through.
        Vector3f eyeAxis;
        if (light.spotAngle >= 0.0f && !isDirectional)
        {
            const Vector3f axis{-light.spotDirection[0], -light.spotDirection[1], -light.spotDirection[2]};
            eyeAxis = m_ViewMatrix.MultiplyVector3(axis);
            const float length = Magnitude(eyeAxis);
            if (length > 1e-6f)
                eyeAxis = eyeAxis * (1.0f / length);
        }
        m_BuiltinParams.GetVector(at.lightSpotDirection0 + index) = {eyeAxis.x, eyeAxis.y, eyeAxis.z, 0.0f};
    }
}

// Clears the flag from firstIndex to the end; a negative index disables all lights. The lights
// should be filled from 0 without gaps, because MakeFixedFunctionKey stops counting at the first
// disabled one.
void GfxDeviceGLES20::DisableLights(int firstIndex)
{
    for (int index = std::max(firstIndex, 0); index < kMaxVertexLights; ++index)
        m_Lights[static_cast<std::size_t>(index)].enabled = false;
}

// Fixed-function programs get this through the built-in parameters that UploadProperties reads, so
// ApplyFixedFunctionValues does not set it.
void GfxDeviceGLES20::SetAmbient(const std::array<float, 4>& ambient)
{
    m_Ambient = ambient;
    const BuiltinParamIndices& at = BuiltinParamIndices::Get();
    if (at.ambient >= 0)
        m_BuiltinParams.GetVector(at.ambient) = ambient;
}

// Programs.

std::unique_ptr<GpuProgram> GfxDeviceGLES20::CreateGpuProgram(const Fenwright::ParserSubProgram& source,
                                                              ShaderErrors* errors)
{
    if (m_Renderer != kGfxRendererGLES2 || !AcceptsProgramText(source.text.c_str()))
    {
        // An unsupported program is an object rather than null, so the caller can hold it like any
        // other; SetShaders passes over it.
        auto unsupported = std::make_unique<GpuProgram>();
        unsupported->SetNotSupported();
        return unsupported;
    }
    // Off the main thread there is no context: the program links when it is first drawn with.
    return std::make_unique<GlslProgramGLES2>(source, errors, Thread::IsMainThread());
}

// Picks the program that later draws use. One GLSL program holds both the vertex and the fragment
// stage, so the first supported one found in either slot stands for both. If there is none,
// BeforeDrawCall takes the fixed-function path. The property sheet is kept by pointer and read at
// the draw, so it must live until then.
void GfxDeviceGLES20::SetShaders(const std::array<GpuProgram*, kShaderTypeCount>& programs,
                                 const Fenwright::PropertySheet* properties)
{
    m_BoundGlsl = nullptr;
    m_FragmentProgramActive = false;
    m_ShaderProperties = properties;
    if (m_Renderer != kGfxRendererGLES2)
        return;
    for (int kind : {kShaderVertex, kShaderFragment})
    {
        auto* program = dynamic_cast<GlslProgramGLES2*>(programs[static_cast<std::size_t>(kind)]);
        if (program != nullptr && program->IsSupported())
        {
            m_BoundGlsl = program;
            break;
        }
    }
    m_FragmentProgramActive = m_BoundGlsl != nullptr;
    if (!m_IsRecording)
        ++m_Stats.shaderChanges;
}

bool GfxDeviceGLES20::IsShaderActive(int shaderType) const
{
    // Both stages come from the same linked program, so they are active together or not at all.
    if (shaderType == kShaderVertex || shaderType == kShaderFragment)
        return m_BoundGlsl != nullptr;
    return false;
}

// Texture combiners.

TextureCombinersHandle* GfxDeviceGLES20::CreateTextureCombiners(int count, const Fenwright::TextureStage* stages,
                                                                const Fenwright::PropertySheet* properties,
                                                                bool usesVertexColorOrLighting, bool separateSpecular)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Both limits matter: the hardware's texture units, and kMaxStages, which bounds the key's
    // stage array that MakeFixedFunctionKey fills without checking again.
    if (count < 0 || count > caps.maxTexUnits || count > FixedFunctionKey::kMaxStages)
        return nullptr;
    for (int stage = 0; stage < count; ++stage)
    {
        if (!IsSupportedCombiner(stages[stage].colorCombiner) || !IsSupportedCombiner(stages[stage].alphaCombiner))
            return nullptr;
        // The declared dimension is the property's own, whatever texture answers for it now.
        const Fenwright::TexEnv* texEnv =
            properties != nullptr ? properties->FindTexEnv(stages[stage].texture) : nullptr;
        if (texEnv == nullptr)
            texEnv = LookUpTexEnv(stages[stage].texture, properties, m_BuiltinParams);
        // A stage whose texture property is found nowhere is accepted, as there is no dimension to
        // object to.
        if (texEnv != nullptr)
        {
            const int dimension = texEnv->declaredDimension;
            // These dimensions cannot be sampled here, so the whole set of stages is refused with
            // null instead of being drawn wrongly.
            if (dimension == Fenwright::kTexDim1D || dimension == Fenwright::kTexDim3D ||
                (dimension == Fenwright::kTexDimCube && !caps.hasCubeMapTexture))
            {
                return nullptr;
            }
        }
    }
    auto combiners = std::make_unique<TextureCombinersHandle>();
    combiners->stages.assign(stages, stages + count);
    combiners->usesVertexColorOrLighting = usesVertexColorOrLighting;
    combiners->separateSpecular = separateSpecular;
    // The device owns the handle, and the returned pointer stays valid until
    // DeleteTextureCombiners. A count of 0 still gives a real handle, so null always means
    // refusal.
    m_Combiners.push_back(std::move(combiners));
    return m_Combiners.back().get();
}

void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombinersHandle*& combiners)
{
    // Without this, the next fixed-function draw would read the stages of a freed handle.
    if (m_CurrentCombiners == combiners)
        m_CurrentCombiners = nullptr;
    std::erase_if(m_Combiners, [combiners](const auto& owned) { return owned.get() == combiners; });
    combiners = nullptr;
}

// Binds each stage's texture to the unit of the same number and works out its constant colour.
// Must come before the draw, as MakeFixedFunctionKey reads the units' dimension, coordinate
// generation and matrix. Null leaves no stages and no constants.
void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle* combiners, const Fenwright::PropertySheet* properties)
{
    m_CurrentCombiners = combiners;
    m_StageConstants.clear();
    if (combiners == nullptr)
        return;
    for (std::size_t unit = 0; unit < combiners->stages.size(); ++unit)
    {
        const Fenwright::TextureStage& stage = combiners->stages[unit];
        const int index = static_cast<int>(unit);
        // The stage's record as passes bind it: the default texture of its dimension when it has none, the
        // stage's matrix property and the texture's coordinate scale in the matrix.
        const Fenwright::PropertySheet& sheet = properties != nullptr ? *properties : Fenwright::GetGlobalProperties();
        Fenwright::TexEnv& texEnv = sheet.GetTexEnv(stage.texture, Fenwright::kTexDimAny);
        // This changes the sheet's own record, not a copy, so the matrix property stays attached
        // to the texture after the call.
        if (stage.matrix != -1)
        {
            texEnv.matrixName = stage.matrix;
            texEnv.identityMatrix = false;
        }
        Fenwright::TextureBinding binding;
        Fenwright::PrepareTexEnvBinding(texEnv, stage.texture, sheet, binding);
        Fenwright::ApplyTexEnvToDevice(index, index, binding);
        std::array<float, 4> constant{};
        bool hasConstant = stage.hasConstantColor;
        if (hasConstant)
        {
            const Fenwright::VectorVal& value = stage.constantColor;
            // The constant is either one vector property or four separate parts, each of which may
            // be a literal or a float property.
            if (value.property != -1)
                constant = LookUpVectorProperty(value.property, properties, m_BuiltinParams);
            else
            {
                for (std::size_t component = 0; component < 4; ++component)
                {
                    const Fenwright::FloatVal& part = value.components[component];
                    constant[component] = part.property == -1
                                              ? part.value
                                              : LookUpFloatProperty(part.property, properties, m_BuiltinParams);
                }
            }
        }
        // One entry is added per stage, even without a constant, so that the index remains the
        // unit number. NaN in the first component marks "none", which ApplyFixedFunctionValues
        // tests for.
        m_StageConstants.push_back(hasConstant ? constant : std::array<float, 4>{NAN, 0, 0, 0});
    }
}

// Drawing.

FixedFunctionKey GfxDeviceGLES20::MakeFixedFunctionKey() const
{
    FixedFunctionKey key;
    if (m_CurrentCombiners != nullptr)
    {
        key.stageCount = static_cast<int>(m_CurrentCombiners->stages.size());
        for (int unit = 0; unit < key.stageCount; ++unit)
        {
            const auto& stage = m_CurrentCombiners->stages[static_cast<std::size_t>(unit)];
            const auto& state = m_TextureUnits[static_cast<std::size_t>(unit)];
            auto& out = key.stages[static_cast<std::size_t>(unit)];
            out.colorCombiner = stage.colorCombiner;
            out.alphaCombiner = stage.alphaCombiner;
            // Everything but a cube map is sampled as a 2D texture, including a unit with no
            // dimension set.
            out.dimension = static_cast<std::uint8_t>(state.dimension == Fenwright::kTexDimCube ? 4 : 2);
            out.texGen = static_cast<std::uint8_t>(state.texGen);
            out.hasMatrix = !state.identityMatrix;
        }
    }
    const int alphaTest = m_CurrentBlend != nullptr ? m_CurrentBlend->source.alphaTest : 0;
    // Alpha test 8 is folded into 0, so both share a program without the test.
    key.alphaTest = alphaTest == 8 ? 0 : alphaTest;
    key.lighting = m_LightingOn;
    // Lights, specular and colour material count only when lighting is on; otherwise unlit draws
    // would get separate programs for settings they never use.
    if (m_LightingOn)
    {
        // Counts up to the first gap: with lights 0 and 2 enabled and 1 disabled, the count is 1.
        while (key.lightCount < kMaxVertexLights && m_Lights[static_cast<std::size_t>(key.lightCount)].enabled)
            ++key.lightCount;
        key.separateSpecular = m_SeparateSpecular;
        key.colorMaterial = m_ColorMaterial;
    }
    key.fogMode = m_Fog.mode;
    return key;
}

// Uploads the values the key leaves out, or adds them to the record. When uploading, the program
// must already be current, because glUniform calls act on the program in use.
void GfxDeviceGLES20::ApplyFixedFunctionValues(FixedFunctionProgramGLES2& program, ValueHash* record)
{
    const auto& at = program.GetLocations();
    // A value the program reads goes to GL, or into the record with its location.
    const auto set = [record](int location, const auto& value) {
        if (location < 0)
            return;
        if (record != nullptr)
        {
            // The location goes in with the value, so the same value meant for another uniform
            // gives a different record.
            record->Add(location);
            record->Add(value);
        }
        else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            glUniform1f(location, value);
        else
            glUniform4fv(location, 1, value.data());
    };
    set(at.matAmbient, m_MaterialAmbient);
    set(at.matDiffuse, m_MaterialDiffuse);
    set(at.matSpecular, m_MaterialSpecular);
    set(at.matEmission, m_MaterialEmission);
    set(at.shininess, m_Shininess);
    set(at.alphaRef, m_AlphaRef);
    set(at.fogParams, FogParamsOf(m_Fog));
    set(at.fogColor, m_Fog.color);
    for (std::size_t unit = 0; unit < FixedFunctionKey::kMaxStages; ++unit)
    {
        // Stages without a constant of their own, and units beyond the current stages, use the
        // colour from SetColor.
        const bool hasOwn = unit < m_StageConstants.size() && !std::isnan(m_StageConstants[unit][0]);
        set(at.stageConstant[unit], hasOwn ? m_StageConstants[unit] : m_ConstantColor);
        if (at.textureMatrix[unit] < 0)
            continue;
        if (record != nullptr)
        {
            record->Add(at.textureMatrix[unit]);
            record->Add(m_TextureUnits[unit].matrix);
        }
        else
            glUniformMatrix4fv(at.textureMatrix[unit], 1, GL_FALSE, &m_TextureUnits[unit].matrix[0]);
    }
}

// Shared edges count as inside: in a 100 by 100 area at the origin, a rectangle at 50,50 of size
// 50 fits, as 50 + 50 <= 100, and one of size 51 does not. An outer rectangle without area holds
// none that has any.
bool GfxDeviceGLES20::Contains(const GfxViewport& outer, const GfxViewport& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Switches the depth test off for draws it could not reject. GL also stops depth writes when the
// test is off, so this is allowed only for passes that do not write depth.
void GfxDeviceGLES20::ApplyDepthTest()
{
    // VELTO_DEPTH_LEAVE_OUT=0 tests depth wherever the pass says, as the kept-parts benchmark needs.
    static const bool s_LeavesOut = IsEnvironmentSwitchOn("VELTO_DEPTH_LEAVE_OUT");
    // Until a pass sets its depth state after a clear, the clear's mask is left on.
    const bool writes = m_CurrentDepth == nullptr || m_CurrentDepth->source.depthWrite;
    // A draw always passes with GL_ALWAYS, or with GL_LEQUAL where the depth is still at its
    // farthest, since no fragment lies beyond that. Testing !writes first also guarantees that
    // m_CurrentDepth is not null in the lines after it.
    const bool alwaysPasses =
        s_LeavesOut && !writes &&
        (m_CurrentDepth->func == GL_ALWAYS ||
         (m_CurrentDepth->func == GL_LEQUAL && Contains(m_DepthAtFar, m_ScissorOn ? m_ScissorRect : m_Viewport)));
    // The two are equal exactly when the driver's setting is the opposite of the one wanted, so GL
    // is called only on a change.
    if (alwaysPasses == m_DepthTestOn)
    {
        m_DepthTestOn = !alwaysPasses;
        if (m_DepthTestOn)
            GLES_CHK(glEnable(GL_DEPTH_TEST));
        else
            GLES_CHK(glDisable(GL_DEPTH_TEST));
    }
    // One writing draw gives up the whole far area, even if it covers just a part, because what it
    // touches is not tracked.
    if (writes)
        m_DepthAtFar = {};
}

// Adds the state's contents rather than the objects' addresses. Returns false when a state is
// missing, upon which BeforeDrawCall refuses the record.
bool GfxDeviceGLES20::RecordRenderState(ValueHash& record) const
{
    // A state the device forgot (after a clear or another user of the context) is one the driver holds unknown.
    if (m_CurrentBlend == nullptr || m_CurrentDepth == nullptr || m_CurrentRaster == nullptr ||
        m_CurrentStencil == nullptr)
        return false;
    const GfxBlendState& blend = m_CurrentBlend->source;
    for (const int value : {blend.srcBlend, blend.dstBlend, blend.srcBlendAlpha, blend.dstBlendAlpha, blend.blendOp,
                            blend.blendOpAlpha, blend.alphaTest, blend.alphaToMask ? 1 : 0})
        record.Add(value);
    record.Add(blend.renderTargetWriteMask);
    record.Add(m_AlphaRef);
    record.Add(m_CurrentDepth->source.depthWrite ? 1 : 0);
    record.Add(m_CurrentDepth->source.depthFunc);
    const GfxRasterState& raster = m_CurrentRaster->source;
    record.Add(raster.cullMode);
    record.Add(raster.depthBias);
    record.Add(raster.slopeScaledDepthBias);
    const GfxStencilState& stencil = m_CurrentStencil->source;
    record.Add(stencil.stencilEnable ? 1 : 0);
    // Details of a disabled stencil are left out, so a change in them does not make otherwise
    // equal draws differ.
    if (stencil.stencilEnable)
    {
        record.Add(stencil.readMask);
        record.Add(stencil.writeMask);
        record.Add(stencil.front);
        record.Add(stencil.back);
        record.Add(m_StencilRef);
    }
    record.Add(m_Viewport);
    RecordWhereItWrites(record);
    return true;
}

void GfxDeviceGLES20::RecordWhereItWrites(ValueHash& record) const
{
    record.Add(m_ScissorOn ? 1 : 0);
    if (m_ScissorOn)
        record.Add(m_ScissorRect);
    record.Add(m_ActiveColor[0]);
    record.Add(m_ActiveDepth);
    record.Add(m_ActiveFace);
    // Without active targets the pointers above are null for any back buffer, so its framebuffer
    // name tells them apart.
    record.Add(m_BackBufferFramebuffer);
}

// The ID alone would still match after the texture's contents were replaced or its GL object was
// made anew, hence the content version and the GL name.
void GfxDeviceGLES20::RecordTexture(ValueHash& record, int unit, TextureID texture, bool isCube) const
{
    record.Add(unit);
    record.Add(isCube ? 1 : 0);
    record.Add(texture);
    record.Add(GetTextureContentVersion(texture));
    record.Add(GetGLTextureName(texture));
}

// Brings GL, or the record, to the point where geometry can be issued, and returns false when no
// usable program exists. The program is made current before its uniforms are uploaded, as they go
// to the program in use.
bool GfxDeviceGLES20::BeforeDrawCall()
{
    ValueHash* record = m_IsRecording ? &m_Record : nullptr;
    if (record != nullptr && !RecordRenderState(*record))
        RefuseRecord();
    // An odd number of negative scales reverses the winding of triangles on screen. Swapping the
    // front face keeps culling on the side the pass meant.
    const bool isMirrored = (m_TransformType & kOddNegativeScaleTransform) != 0;
    if (record != nullptr)
        record->Add(isMirrored ? 1 : 0);
    else
        GLES_CHK(glFrontFace(isMirrored ? GL_CW : GL_CCW));
    // The default colour is what the shader reads for geometry that has no colour channel.
    const auto setDefaultColor = [record](const std::array<float, 4>& color) {
        if (record != nullptr)
            record->Add(color);
        else
            SetDefaultVertexColor(color);
    };
    // The depth test is the driver's state: the record holds the pass's depth function instead.
    if (record == nullptr)
        ApplyDepthTest();
    const int maxVaryings = GetGraphicsCaps().maxVaryings;
    if (m_BoundGlsl != nullptr)
    {
        // The variant depends on the fog mode, so changing fog between draws can change the
        // program without a call to SetShaders.
        const GLES2LinkedProgram* program = m_BoundGlsl->GetProgram(m_Fog.mode, maxVaryings);
        if (program == nullptr)
            return false;
        if (record != nullptr)
            record->Add(program->GetName());
        else if (m_CurrentGLProgram != program->GetName())
        {
            GLES_CHK(glUseProgram(program->GetName()));
            m_CurrentGLProgram = program->GetName();
        }
        program->UploadProperties(m_ShaderProperties, m_RendererPropertyBlock, m_BuiltinParams, record);
        for (const auto& sampler : program->GetSamplers())
        {
            // The renderer's own property block wins over the shader's properties and the built-in
            // ones.
            const Fenwright::TexEnv* texEnv =
                m_RendererPropertyBlock != nullptr ? m_RendererPropertyBlock->FindTexEnv(sampler.name) : nullptr;
            if (texEnv == nullptr)
                texEnv = LookUpTexEnv(sampler.name, m_ShaderProperties, m_BuiltinParams);
            const TextureID texture = texEnv != nullptr ? texEnv->effectiveTextureID : 0;
            const unsigned target = sampler.isCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            if (record != nullptr)
                RecordTexture(*record, sampler.unit, texture, sampler.isCube);
            else
            {
                BindTextureUnit(sampler.unit, target, texture != 0 ? GetGLTextureName(texture) : 0);
                // Texture 0 never counts as the magnified one, even while m_MagnifiedTexture is
                // itself 0.
                SampleBaseLevelOnly(texture, target, texture != 0 && texture == m_MagnifiedTexture);
            }
        }
        if (m_Fog.mode != 0)
        {
            const int params = program->GetLocation("_velto_FogParams");
            const int color = program->GetLocation("_velto_FogColor");
            if (record != nullptr)
            {
                record->Add(params);
                record->Add(FogParamsOf(m_Fog));
                record->Add(color);
                record->Add(m_Fog.color);
            }
            else
            {
                if (params >= 0)
                    glUniform4fv(params, 1, FogParamsOf(m_Fog).data());
                if (color >= 0)
                    glUniform4fv(color, 1, m_Fog.color.data());
            }
        }
        setDefaultColor({1, 1, 1, 1});
        return true;
    }

    const FixedFunctionKey key = MakeFixedFunctionKey();
    // Programs are built at the first draw that needs their key and kept for the device's
    // lifetime. One that failed stays in the map too, so the following draws return false at once
    // instead of building it again.
    auto found = m_FixedFunctionPrograms.find(key);
    if (found == m_FixedFunctionPrograms.end())
        found =
            m_FixedFunctionPrograms.emplace(key, std::make_unique<FixedFunctionProgramGLES2>(key, maxVaryings)).first;
    FixedFunctionProgramGLES2& program = *found->second;
    if (!program.IsValid())
        return false;
    const unsigned name = program.GetProgram().GetName();
    if (record != nullptr)
    {
        record->Add(name);
        // The stages sample the textures bound to their units.
        for (int unit = 0; unit < key.stageCount; ++unit)
        {
            const TextureUnitState& state = m_TextureUnits[static_cast<std::size_t>(unit)];
            RecordTexture(*record, unit, state.texture, state.dimension == Fenwright::kTexDimCube);
        }
    }
    else if (m_CurrentGLProgram != name)
    {
        GLES_CHK(glUseProgram(name));
        m_CurrentGLProgram = name;
    }
    // Both sheets are null because fixed-function programs take only built-in parameters here;
    // materials and stage values follow in ApplyFixedFunctionValues.
    program.GetProgram().UploadProperties(nullptr, nullptr, m_BuiltinParams, record);
    ApplyFixedFunctionValues(program, record);
    // Without a colour channel the primary colour is the pass's colour; a lit pass reads white.
    setDefaultColor(m_LightingOn ? std::array<float, 4>{1, 1, 1, 1} : m_ConstantColor);
    return true;
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    return RegisterVBO(new GLES2VBO(*this));
}

// Made at the first request and then reused; the destructor resets it before the textures and
// framebuffers go.
DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    if (!m_DynamicVBO)
        m_DynamicVBO = std::make_unique<DynamicGLES2VBO>(*this);
    return *m_DynamicVBO;
}
