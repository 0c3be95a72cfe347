// What a frame of 2,000 moving quads of one material costs through the engine, over a hand-written GL loop that
// moves the same quads on the processor and draws them from one buffer with one call. Both run on the offscreen
// context of the platform layer and wait for the GPU at the end of each frame. The engine's frame moves the quads'
// transforms, registers and culls their renderers and draws them through the camera, which hands them to the device
// as one dynamic batch of small meshes under a fixed-function pass that the device makes into GLSL.
#include "Benchmarks/Figure.h"
#include "Core/Math/ColorRGBA.h"
#include "Graphics/Cameras/Camera.h"
#include "Graphics/Cameras/RenderManager.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/GraphicsClasses.h"
#include "Graphics/Meshes/Mesh.h"
#include "Graphics/Renderers/MeshFilter.h"
#include "Graphics/Renderers/MeshRenderer.h"
#include "Graphics/Renderers/Renderer.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/Material.h"
#include "Graphics/Shaders/Shader.h"
#include "Graphics/Textures/Texture2D.h"
#include "Objects/GameObject.h"
#include "Objects/Lifetime/Creation.h"
#include "Objects/Lifetime/Destruction.h"
#include "Objects/ObjectModel.h"
#include "Objects/Transform.h"
#include "Platform/Desktop/SdlDisplay.h"

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// The hand-written loop numbers its vertices in 16 bits: 2,000 quads use 0 to 7,999, and more than
// 16,384 quads would wrap around.
constexpr int kQuads = 2000;
constexpr int kSize = 256;
constexpr int kFramesPerSample = 20;
constexpr int kRuns = 7;
// In a view from -1 to 1 over 256 pixels, a side of 0.04 covers about 5 pixels, so filling pixels
// costs little beside moving and submitting the quads.
constexpr float kHalfSide = 0.02f;

// Laid out for the GPU in 24 bytes: position at 0, color at 12, uv at 16. HandWrittenLoop::Frame()
// writes these offsets as numbers, so a change of fields must be made there too.
struct Vertex
{
    float position[3];
    std::uint8_t color[4];
    float uv[2];
};

struct Quads
{
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
};

// One quad around the origin, as every mesh of the batch is.
Quads MakeQuad()
{
    Quads quad;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners)
    {
        // The corner (-1, -1) becomes position (-0.02, -0.02) with uv (0, 0), and (1, 1) becomes
        // (0.02, 0.02) with uv (1, 1).
        Vertex vertex{{corner[0] * kHalfSide, corner[1] * kHalfSide, 0},
                      {255, 200, 80, 255},
                      {corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f}};
        quad.vertices.push_back(vertex);
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

// Where quad `index` is in frame `frame`: each circles on a path of its own.
std::array<float, 2> PositionOf(int index, int frame)
{
    const float phase = static_cast<float>(index) * 0.37f + static_cast<float>(frame) * 0.05f;
    // Runs from 0.2 to 0.893: quad 150 gets 0.2 + 0.7 * 0.5 = 0.55. With the half side added it
    // stays below 1, so no quad leaves the view and both loops draw all of them in each frame.
    const float radius = 0.2f + 0.7f * static_cast<float>(index % 100) / 100.0f;
    return {radius * std::cos(phase), radius * std::sin(phase)};
}

// The quads as the player draws them: 2,000 game objects with a mesh renderer each, sharing one quad mesh and one
// material whose shader is parsed from its text, moved through their transforms and drawn by an orthographic
// camera. The renderers are registered, culled, sorted and handed to the device as a dynamic batch.
constexpr const char* kQuadShader = R"(
Shader "Benchmark/Quads" {
    Properties { _MainTex ("Base", 2D) = "white" {} }
    SubShader {
        Pass {
            Cull Off ZWrite Off ZTest Always
            Blend SrcAlpha OneMinusSrcAlpha
            BindChannels { Bind "Vertex", vertex Bind "Color", color Bind "TexCoord", texcoord }
            SetTexture [_MainTex] { combine texture * primary }
        }
    }
})";

// Builds the scene once in the constructor, so that Frame() times only moving and drawing. It
// needs a current GL context for its whole life, which is why the callers open the display first
// and close it after the loop is gone.
class SceneLoop
{
public:
    SceneLoop() : m_Device(kGfxRendererGLES2)
    {
        // The device is installed before the object model starts and before the texture and mesh
        // are made, as those need a device to upload to.
        SetGfxDevice(&m_Device);
        m_Device.SetViewport(0, 0, kSize, kSize);
        InitializeObjectModel(RegisterGraphicsClasses);
        GetRenderManager().SetWindowRect({0.0f, 0.0f, static_cast<float>(kSize), static_cast<float>(kSize)});

        Shader* shader = CreateObject<Shader>();
        shader->ResetDefaults();
        m_Ready = shader->SetScriptText(kQuadShader, true);
        Material* material = Material::CreateMaterial(*shader, HideFlags::None);
        auto* texture = CreateObject<Texture2D>();
        texture->ResetDefaults();
        m_Ready = m_Ready && texture->InitTexture(1, 1, kTexFormatRGBA32, 0);
        // White, so multiplying by it leaves the vertex color as it is; the hand-written loop uses
        // the same texel.
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        std::memcpy(texture->GetRawImageData(), texel, sizeof(texel));
        texture->UploadTexture(false);
        material->SetTexture(Fenwright::FastPropertyName::Init("_MainTex"), texture->GetInstanceID());

        Mesh& mesh = MakeQuadMesh();
        for (int index = 0; index < kQuads; ++index)
        {
            GameObject& quad = CreateGameObjectWithTransform("Quad");
            // All the quads point to one mesh and one material, which is what lets the device join
            // them into a batch.
            static_cast<MeshFilter*>(AddComponent(quad, ClassID::MeshFilter))->SetSharedMeshObject(&mesh);
            auto& renderer = *static_cast<MeshRenderer*>(AddComponent(quad, ClassID::MeshRenderer));
            renderer.SetMaterialCount(1);
            renderer.SetMaterialAt(material->GetInstanceID(), 0);
            m_Quads.push_back(quad.GetTransform());
        }
        GameObject& holder = CreateGameObjectWithTransform("Camera");
        holder.GetTransform()->SetPosition({0.0f, 0.0f, -5.0f});
        auto& camera = *static_cast<Camera*>(AddComponent(holder, ClassID::Camera));
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        camera.SetOrthographic(true);
        // With a square window this matches the -1 to 1 coordinates that the hand-written vertex
        // shader passes straight on, so both loops cover the same pixels.
        camera.SetOrthographicSize(1.0f);
    }

    ~SceneLoop()
    {
        // The objects go while the device is still installed, since they hold GPU resources. The
        // global pointer is cleared last, before m_Device itself is destroyed as a member.
        DestroyAllObjects();
        CleanupObjectModel();
        SetGfxDevice(nullptr);
    }

    bool IsReady() const { return m_Ready; }

    // Moves the quads first, then brings the renderers up to date, then renders: culling has to
    // see this frame's positions.
    void Frame(int frame)
    {
        for (int index = 0; index < kQuads; ++index)
        {
            const auto [x, y] = PositionOf(index, frame);
            m_Quads[static_cast<std::size_t>(index)]->SetPosition({x, y, 0.0f});
        }
        m_Device.BeginFrame();
        // Reset in each frame, so the count read after RenderFrame() covers this frame alone.
        m_Device.ResetFrameStats();
        Renderer::UpdatePendingRenderers();
        GetRenderManager().RenderFrame();
        m_DrawCalls = m_Device.GetFrameStats().drawCalls;
        // Waits for the GPU, as glFinish() does in the other loop; without it the time would leave
        // out work still queued.
        m_Device.FinishRendering();
        m_Device.EndFrame();
    }

    // Of the latest Frame(); 0 before the first.
    int GetDrawCalls() const { return m_DrawCalls; }

private:
    static Mesh& MakeQuadMesh()
    {
        const Quads quad = MakeQuad();
        std::vector<Vector3f> positions;
        std::vector<ColorRGBA> colors;
        std::vector<Vector2f> uv;
        for (const Vertex& vertex : quad.vertices)
        {
            positions.push_back({vertex.position[0], vertex.position[1], vertex.position[2]});
            colors.push_back({vertex.color[0], vertex.color[1], vertex.color[2], vertex.color[3]});
            uv.push_back({vertex.uv[0], vertex.uv[1]});
        }
        // The mesh takes 32-bit indices, so the 16-bit ones are widened.
        const std::vector<std::int32_t> indices(quad.indices.begin(), quad.indices.end());
        Mesh* mesh = CreateObject<Mesh>();
        mesh->ResetDefaults();
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetColors32(colors.data(), colors.size());
        mesh->SetUV(0, uv.data(), uv.size());
        mesh->SetIndices(indices.data(), indices.size(), 0, kPrimitiveTriangles);
        mesh->OnLoaded(LoadMode::CreatedFromCode);
        return *mesh;
    }

    GfxDeviceGLES20 m_Device;
    // Not owned: the transforms belong to the object model, and the destructor destroys them
    // there.
    std::vector<Transform*> m_Quads;
    int m_DrawCalls = 0;
    bool m_Ready = false;
};

// Positions are already in clip space. The buffer gives three floats for the vec4, and GL fills in
// w as 1.
constexpr const char* kVertexShader = R"(
attribute vec4 a_Position;
attribute vec4 a_Color;
attribute vec2 a_TexCoord;
varying lowp vec4 v_Color;
varying vec2 v_TexCoord;
void main()
{
    v_Color = a_Color;
    v_TexCoord = a_TexCoord;
    gl_Position = a_Position;
}
)";

// Texture times vertex color, the same as the combine line of the engine's shader.
constexpr const char* kFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_Color;
varying vec2 v_TexCoord;
uniform sampler2D u_Texture;
void main()
{
    gl_FragColor = texture2D(u_Texture, v_TexCoord) * v_Color;
}
)";

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The floor: the quads moved on the processor into one array, uploaded and drawn with one call.
class HandWrittenLoop
{
public:
    HandWrittenLoop() : m_Quad(MakeQuad())
    {
        m_Program = glCreateProgram();
        glAttachShader(m_Program, Compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(m_Program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
        // Locations take effect at the next link, so they are bound before glLinkProgram().
        // Frame() relies on 0, 1 and 2.
        glBindAttribLocation(m_Program, 0, "a_Position");
        glBindAttribLocation(m_Program, 1, "a_Color");
        glBindAttribLocation(m_Program, 2, "a_TexCoord");
        glLinkProgram(m_Program);
        glGenTextures(1, &m_Texture);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        // The default minifying filter reads mipmaps. This texture has one level only, so with
        // that filter it would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glGenBuffers(1, &m_VertexBuffer);
        glGenBuffers(1, &m_IndexBuffer);
        std::vector<std::uint16_t> indices;
        for (int quad = 0; quad < kQuads; ++quad)
        {
            // Each quad's indices are shifted by its four vertices: quad 3 gets 12, 13, 14, 12,
            // 14, 15. They don't change from frame to frame, so they are uploaded once.
            for (std::uint16_t index : m_Quad.indices)
                indices.push_back(static_cast<std::uint16_t>(quad * 4 + index));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);
        // Sized once, so Frame() fills it by index and allocates nothing.
        m_Moved.resize(static_cast<std::size_t>(kQuads) * 4);
    }

    ~HandWrittenLoop()
    {
        glDeleteBuffers(1, &m_VertexBuffer);
        glDeleteBuffers(1, &m_IndexBuffer);
        glDeleteTextures(1, &m_Texture);
        glDeleteProgram(m_Program);
    }

    void Frame(int frame)
    {
        for (int quad = 0; quad < kQuads; ++quad)
        {
            const auto [x, y] = PositionOf(quad, frame);
            for (int corner = 0; corner < 4; ++corner)
            {
                // Starts from the resting quad each time, so rounding errors don't add up over the
                // frames.
                Vertex vertex = m_Quad.vertices[static_cast<std::size_t>(corner)];
                vertex.position[0] += x;
                vertex.position[1] += y;
                m_Moved[static_cast<std::size_t>(quad * 4 + corner)] = vertex;
            }
        }
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        // glClear() obeys the depth mask, so writing must be on for the depth buffer to be
        // cleared.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m_Program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
        // Replaces the buffer's whole store with this frame's 8,000 vertices of 24 bytes, 192,000
        // bytes.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Moved.size() * sizeof(Vertex)), m_Moved.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
        // GL_TRUE scales the bytes to 0 to 1, so 255 reaches the shader as 1.0. The last argument
        // is an offset into the bound vertex buffer, not an address.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        glDrawElements(GL_TRIANGLES, kQuads * 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }

private:
    Quads m_Quad;
    std::vector<Vertex> m_Moved;
    GLuint m_Program = 0;
    GLuint m_Texture = 0;
    GLuint m_VertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
};

// Times the two loops one after the other, each in a scope of its own, so that its GL objects are
// deleted while the context still exists. A display that won't open gives infinity, which is over
// the goal.
double MeasureDraw()
{
    SdlDisplay display;
    if (!display.Open("draw", true, {kSize, kSize}).empty())
        return INFINITY;
    double handWritten = 0;
    {
        HandWrittenLoop loop;
        // Counts on across the samples, so each loop goes through the same frames, 0 to 139.
        int frame = 0;
        handWritten = BestSeconds(kRuns, [&] {
            for (int step = 0; step < kFramesPerSample; ++step)
                loop.Frame(frame++);
        });
    }
    double device = 0;
    {
        SceneLoop loop;
        if (!loop.IsReady())
            return INFINITY;
        int frame = 0;
        device = BestSeconds(kRuns, [&] {
            for (int step = 0; step < kFramesPerSample; ++step)
                loop.Frame(frame++);
        });
    }
    display.Close();
    // Both times are for 20 frames, so the ratio is that of one frame.
    return device / handWritten;
}

// The draw calls of one such frame through the engine.
double CountDrawCalls()
{
    SdlDisplay display;
    if (!display.Open("draw", true, {kSize, kSize}).empty())
        return INFINITY;
    double drawCalls = INFINITY;
    {
        SceneLoop loop;
        loop.Frame(0);
        drawCalls = loop.GetDrawCalls();
    }
    display.Close();
    return drawCalls;
}

const Figure kDraw("draw", 2.0, MeasureDraw);
// A count and not a ratio: without batching, the 2,000 quads would take about 2,000 calls.
const Figure kDrawCalls("draw-calls", 10.0, CountDrawCalls);
} // namespace
