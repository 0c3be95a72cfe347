/*
 * Draws one textured quad over a whole window again and again with plain GL calls and answers the
 * median cost of a frame. The window, program and texture are set up first, outside the timing,
 * and stay unchanged through the loop. Each frame is then timed from its clear to the end of
 * glFinish by two readings of the calling thread's processor clock.
 */
#include "Benchmarks/OneQuadFloor.h"

#include "Platform/Desktop/SdlDisplay.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <time.h>

namespace
{
constexpr int kWidth = 607;
constexpr int kHeight = 1080;
constexpr int kFloorFrames = 300;

constexpr const char* kVertexShader = R"(
attribute vec2 a_Position;
attribute vec2 a_TexCoord;
varying mediump vec2 v_TexCoord;
void main()
{
    v_TexCoord = a_TexCoord;
    gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_TexCoord;
uniform sampler2D u_Texture;
void main()
{
    gl_FragColor = texture2D(u_Texture, v_TexCoord);
}
)";
} // namespace

// Time the thread spends asleep or waiting is not counted, nor is work on other threads. Only the
// difference of two readings on the same thread means anything.
double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) * 1e-6;
}

namespace
{
GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}
} // namespace

// The median milliseconds of a frame that clears the screen and covers it with one quad of a 256 x 512 texture,
// sampled linearly, as the stage's art is.
double MeasureOneQuadFloorMilliseconds()
{
    SdlDisplay display;
    // Open answers a string, and an empty one means the window is there; otherwise no GL call is
    // made.
    if (!display.Open("one-quad floor", true, {kWidth, kHeight}).empty())
        return std::numeric_limits<double>::infinity();
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
    // Attribute locations take effect at the link, so they are bound before it; 0 and 1 are the
    // indices the vertex pointers use below.
    glBindAttribLocation(program, 0, "a_Position");
    glBindAttribLocation(program, 1, "a_TexCoord");
    glLinkProgram(program);
    std::vector<std::uint8_t> texels(256 * 512 * 4);
    // Keeps bits 24 to 31 of the product, which scatters neighbouring bytes: indices 0, 1 and 2
    // give 0, 158 and 60.
    for (std::size_t index = 0; index < texels.size(); ++index)
        texels[index] = static_cast<std::uint8_t>(index * 2654435761u >> 24);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    // The texture has one level only. The default minifying filter reads mipmaps and would leave
    // it incomplete, so this must be set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Each corner is x, y, u, v, hence the stride of 16 bytes and the offset of two floats. No
    // buffer is bound, so GL reads this array at each draw and it must outlive the loop.
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
    glUseProgram(program);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, quad);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, quad + 2);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_BLEND);
    std::vector<double> frames;
    for (int frame = 0; frame < kFloorFrames; ++frame)
    {
        const double start = ThreadMilliseconds();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Without this the driver could put off the drawing past the second clock reading.
        glFinish();
        frames.push_back(ThreadMilliseconds() - start);
    }
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    display.Close();
    // Puts only the middle element in its sorted place: index 150 of 300, the upper of the two
    // middle times.
    std::nth_element(frames.begin(), frames.begin() + kFloorFrames / 2, frames.end());
    return frames[kFloorFrames / 2];
}
