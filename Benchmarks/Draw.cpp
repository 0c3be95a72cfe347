// What a frame of 2,000 moving quads of one material costs through the device, over a hand-written GL loop that
// moves the same quads on the processor and draws them from one buffer with one call. Both run on the offscreen
// context of the platform layer and wait for the GPU at the end of each frame. The device takes the quads as one
// dynamic batch of small meshes, each with its own matrix, under a fixed-function pass that it makes into GLSL.
// The pass is set up on the device directly, not through a material.
#include "Benchmarks/Figure.h"
#include "Graphics/Device/GfxDeviceGLES20.h"
#include "Graphics/Shaders/FastPropertyName.h"
#include "Graphics/Shaders/PropertySheet.h"
#include "Graphics/Shaders/TextureStage.h"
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
constexpr int kQuads = 2000;
constexpr int kSize = 256;
constexpr int kFramesPerSample = 20;
constexpr int kRuns = 7;
constexpr float kHalfSide = 0.02f;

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
        Vertex vertex{{corner[0] * kHalfSide, corner[1] * kHalfSide, 0},
                      {255, 200, 80, 255},
                      {corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f}};
        quad.vertices.push_back(vertex);
    }
    quad.indices = {0, 1, 2, 0, 2, 3};
    return quad;
}

// Where quad `index` is in frame `frame`: each circles on a path of its own.
std::array<float, 2> PositionOf(int index, int frame)
{
    const float phase = static_cast<float>(index) * 0.37f + static_cast<float>(frame) * 0.05f;
    const float radius = 0.2f + 0.7f * static_cast<float>(index % 100) / 100.0f;
    return {radius * std::cos(phase), radius * std::sin(phase)};
}

class DeviceLoop
{
public:
    DeviceLoop() : m_Device(kGfxRendererGLES2), m_Quad(MakeQuad())
    {
        SetGfxDevice(&m_Device);
        m_Device.SetViewport(0, 0, kSize, kSize);
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        const TextureID texture = m_Device.CreateTextureID();
        m_Device.UploadTexture2D(texture, 2, texel, 4, 1, 1, 4, 1, kUploadTextureCreate, 0, 0, 0);
        m_Device.SetTextureParams(texture, 2, kTexFilterBilinear, kTexWrapClamp, 1, false, 0);
        Fenwright::TexEnv texEnv;
        texEnv.assignedTextureID = texture;
        texEnv.effectiveTextureID = texture;
        texEnv.currentDimension = 2;
        m_Stage.texture = Fenwright::FastPropertyName::Init("_MainTex");
        m_Stage.colorCombiner = Fenwright::MakeCombiner(1, Fenwright::kCombinerTexture, Fenwright::kCombinerMultiply,
                                                        Fenwright::kCombinerPrimary);
        m_Sheet.AddTextureProperty(m_Stage.texture, texEnv);
        m_Combiners = m_Device.CreateTextureCombiners(1, &m_Stage, &m_Sheet, true, false);
        GfxBlendState blend;
        blend.srcBlend = 5;  // SrcAlpha
        blend.dstBlend = 10; // OneMinusSrcAlpha
        m_Blend = m_Device.CreateBlendState(blend);
        m_Depth = m_Device.CreateDepthState({false, 8});
        m_Raster = m_Device.CreateRasterState({0, 0, 0});

        m_Vertices.channels[kChannelPosition] = {0, 0, kFormatFloat, 3};
        m_Vertices.channels[kChannelColor] = {0, 12, kFormatColor, 1};
        m_Vertices.channels[kChannelUV0] = {0, 16, kFormatFloat, 2};
        m_Vertices.streams[0] = {ChannelBit(kChannelPosition) | ChannelBit(kChannelColor) | ChannelBit(kChannelUV0), 0,
                                 sizeof(Vertex)};
        m_Vertices.data = reinterpret_cast<const std::uint8_t*>(m_Quad.vertices.data());
        m_Vertices.dataSize = m_Quad.vertices.size() * sizeof(Vertex);
        m_Vertices.vertexCount = 4;
        m_Indices = {m_Quad.indices.data(), 6, 1};
    }

    ~DeviceLoop() { SetGfxDevice(nullptr); }

    void Frame(int frame)
    {
        m_Device.BeginFrame();
        m_Device.Clear(kClearAll, {0, 0, 0, 1}, 1.0f, 0);
        // The pass of the one material.
        m_Device.DisableFog();
        m_Device.SetShaders({}, &m_Sheet);
        m_Device.SetFixedFunctionLighting(false, false, 0);
        m_Device.SetColor({1, 1, 1, 1});
        m_Device.SetBlendState(m_Blend, 0);
        m_Device.SetDepthState(m_Depth);
        m_Device.SetRasterState(m_Raster);
        m_Device.SetTextureCombiners(m_Combiners, &m_Sheet);
        const VertexChannelBindings channels = VertexChannelBindings::MakeDefault();
        const std::uint32_t mask = m_Vertices.streams[0].channelMask;
        m_Device.BeginDynamicBatching(channels, mask, 4 * kQuads, 6 * kQuads, kPrimitiveTriangles);
        for (int quad = 0; quad < kQuads; ++quad)
        {
            const auto [x, y] = PositionOf(quad, frame);
            Matrix4x4f matrix;
            matrix.SetTranslate({x, y, 0});
            m_Device.DynamicBatchMesh(matrix, m_Vertices, 0, 4, m_Indices, 0, 6);
        }
        m_Device.EndDynamicBatching(kNoScaleTransform);
        m_Device.FinishRendering();
        m_Device.EndFrame();
    }

    int GetDrawCalls() { return m_Device.GetFrameStats().drawCalls; }

private:
    GfxDeviceGLES20 m_Device;
    Quads m_Quad;
    Fenwright::PropertySheet m_Sheet;
    Fenwright::TextureStage m_Stage;
    TextureCombinersHandle* m_Combiners = nullptr;
    DeviceBlendState* m_Blend = nullptr;
    DeviceDepthState* m_Depth = nullptr;
    DeviceRasterState* m_Raster = nullptr;
    VertexBufferData m_Vertices;
    IndexBufferData m_Indices;
};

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
        glBindAttribLocation(m_Program, 0, "a_Position");
        glBindAttribLocation(m_Program, 1, "a_Color");
        glBindAttribLocation(m_Program, 2, "a_TexCoord");
        glLinkProgram(m_Program);
        glGenTextures(1, &m_Texture);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glGenBuffers(1, &m_VertexBuffer);
        glGenBuffers(1, &m_IndexBuffer);
        std::vector<std::uint16_t> indices;
        for (int quad = 0; quad < kQuads; ++quad)
        {
            for (std::uint16_t index : m_Quad.indices)
                indices.push_back(static_cast<std::uint16_t>(quad * 4 + index));
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(),
                     GL_STATIC_DRAW);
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
                Vertex vertex = m_Quad.vertices[static_cast<std::size_t>(corner)];
                vertex.position[0] += x;
                vertex.position[1] += y;
                m_Moved[static_cast<std::size_t>(quad * 4 + corner)] = vertex;
            }
        }
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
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
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Moved.size() * sizeof(Vertex)), m_Moved.data(),
                     GL_STREAM_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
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

double MeasureDraw()
{
    SdlDisplay display;
    if (!display.Open("draw", true, {kSize, kSize}).empty())
        return INFINITY;
    double handWritten = 0;
    {
        HandWrittenLoop loop;
        int frame = 0;
        handWritten = BestSeconds(kRuns, [&] {
            for (int step = 0; step < kFramesPerSample; ++step)
                loop.Frame(frame++);
        });
    }
    double device = 0;
    {
        DeviceLoop loop;
        int frame = 0;
        device = BestSeconds(kRuns, [&] {
            for (int step = 0; step < kFramesPerSample; ++step)
                loop.Frame(frame++);
        });
    }
    display.Close();
    return device / handWritten;
}

// The draw calls of one such frame through the device.
double CountDrawCalls()
{
    SdlDisplay display;
    if (!display.Open("draw", true, {kSize, kSize}).empty())
        return INFINITY;
    double drawCalls = INFINITY;
    {
        DeviceLoop loop;
        loop.Frame(0);
        drawCalls = loop.GetDrawCalls();
    }
    display.Close();
    return drawCalls;
}

const Figure kDraw("draw", 2.0, MeasureDraw);
const Figure kDrawCalls("draw-calls", 10.0, CountDrawCalls);
} // namespace
