// play-screen: the play screen's frames drawn through the software GL driver on the game's thread, at 607 x 1080, at
// their 99th percentile, over the floor: a hand-written GL loop that fills the same screen once with one textured
// quad, measured in the same run. play-screen-worst: the costliest frame of the song as a share of a 60th of a
// second. The built game plays the densest chart perfectly under replay against the local game server
// (play_screen.py beside this file). Frames are timed from one tick to the next in the processor time of the main
// thread, which does all of a frame's work now that the driver draws on it, so that other work on a busy machine
// weighs less on the figures than on the wall clock (play_screen.py keeps both); the floor is timed the same way and
// draws each frame to its end (glFinish), as a present does.
#include "Benchmarks/Figure.h"
#include "Platform/Desktop/SdlDisplay.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr int kWidth = 607;
constexpr int kHeight = 1080;
constexpr int kFloorFrames = 300;
constexpr double kFrameMilliseconds = 1000.0 / 60.0;
constexpr double kNotMeasured = std::numeric_limits<double>::infinity();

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

double ThreadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) * 1e-6;
}

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// The median milliseconds of a frame that clears the screen and covers it with one quad of a 256 x 512 texture,
// sampled linearly, as the stage's art is.
double MeasureFloorMilliseconds()
{
    SdlDisplay display;
    if (!display.Open("play-screen floor", true, {kWidth, kHeight}).empty())
        return kNotMeasured;
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
    glBindAttribLocation(program, 0, "a_Position");
    glBindAttribLocation(program, 1, "a_TexCoord");
    glLinkProgram(program);
    std::vector<std::uint8_t> texels(256 * 512 * 4);
    for (std::size_t index = 0; index < texels.size(); ++index)
        texels[index] = static_cast<std::uint8_t>(index * 2654435761u >> 24);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 256, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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
        glFinish();
        frames.push_back(ThreadMilliseconds() - start);
    }
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    display.Close();
    std::nth_element(frames.begin(), frames.begin() + kFloorFrames / 2, frames.end());
    return frames[kFloorFrames / 2];
}

// The main thread's processor milliseconds of each of the song's frames, from play_screen.py; empty when the play did
// not run.
std::vector<double> PlaySong()
{
    const fs::path out = fs::temp_directory_path() / ("velto-play-screen-" + std::to_string(getpid()) + ".txt");
    const pid_t child = fork();
    if (child == 0)
    {
        // What the play prints goes to standard error, with the rest of a measurement's log.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execl("/usr/bin/python3", "python3", VELTO_PLAY_SCREEN_SCRIPT, VELTO_GAME_EXECUTABLE, VELTO_GAME_SERVER,
              VELTO_CONTENT_FOLDER, out.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        std::cerr << "The play of the play-screen benchmark failed\n";
        fs::remove(out);
        return {};
    }
    std::vector<double> frames;
    std::ifstream file(out);
    for (double wall = 0, processor = 0; file >> wall >> processor;)
        frames.push_back(processor);
    fs::remove(out);
    return frames;
}

double Percentile(std::vector<double> frames, double percentile)
{
    std::sort(frames.begin(), frames.end());
    const auto rank = static_cast<std::size_t>(std::ceil(percentile * static_cast<double>(frames.size()))) - 1;
    return frames[std::min(rank, frames.size() - 1)];
}

double MeasurePlayScreen()
{
    const std::vector<double> frames = PlaySong();
    if (frames.empty())
        return kNotMeasured;
    const double floor = MeasureFloorMilliseconds();
    const double p99 = Percentile(frames, 0.99);
    std::cerr << "play-screen: " << frames.size() << " frames, median " << Percentile(frames, 0.5) << " ms, 99th "
              << p99 << " ms, worst " << Percentile(frames, 1.0) << " ms, "
              << std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > kFrameMilliseconds; })
              << " over a 60th of a second; floor " << floor << " ms\n";
    return p99 / floor;
}

double MeasurePlayScreenWorst()
{
    const std::vector<double> frames = PlaySong();
    return frames.empty() ? kNotMeasured : Percentile(frames, 1.0) / kFrameMilliseconds;
}

const Figure kPlayScreen("play-screen", 5.0, MeasurePlayScreen);
const Figure kPlayScreenWorst("play-screen-worst", 1.0, MeasurePlayScreenWorst);
} // namespace
