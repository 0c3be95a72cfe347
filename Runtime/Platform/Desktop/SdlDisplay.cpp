#include "Platform/Desktop/SdlDisplay.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kPortraitWidth = 9;
constexpr int kPortraitHeight = 16;

// The window's share of the monitor's usable height.
constexpr float kWindowShareOfMonitor = 0.9f;

constexpr const char* kCopyVertexShader = R"(
attribute vec2 a_Position;
varying vec2 v_TexCoord;
void main()
{
    v_TexCoord = a_Position * 0.5 + 0.5;
    gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";

constexpr const char* kCopyFragmentShader = R"(
precision mediump float;
varying vec2 v_TexCoord;
uniform sampler2D u_Frame;
void main()
{
    gl_FragColor = texture2D(u_Frame, v_TexCoord);
}
)";

// Every GL call of the surface is checked; a failure is printed and the surface carries on.
void CheckGLError(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        std::printf("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}
#define GLES_CHK(call)                                                                                                 \
    do                                                                                                                 \
    {                                                                                                                  \
        call;                                                                                                          \
        CheckGLError(__FILE__, __LINE__);                                                                              \
    } while (false)

GLuint CompileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint isCompiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &isCompiled);
    if (isCompiled == 0)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

DisplaySize FitPortrait(int usableHeight)
{
    const int height = std::max(kPortraitHeight, static_cast<int>(usableHeight * kWindowShareOfMonitor));
    return {height * kPortraitWidth / kPortraitHeight, height};
}
} // namespace

SdlDisplay::~SdlDisplay()
{
    Close();
}

std::string SdlDisplay::Open(const std::string& title, bool isOffscreen, DisplaySize size)
{
    m_IsOffscreen = isOffscreen;
    if (isOffscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("no display can be opened (") + SDL_GetError() + ")";
    m_IsVideoStarted = true;
    // Without a display SDL may settle for a driver that shows nothing; a window needs a real one.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!isOffscreen && (driver == "offscreen" || driver == "dummy" || driver == "evdev"))
        return "no display is connected (DISPLAY and WAYLAND_DISPLAY name none)";

    if (!isOffscreen)
    {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0)
            usable.h = 1024;
        size = FitPortrait(usable.h);
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (isOffscreen ? 0 : SDL_WINDOW_RESIZABLE);
    m_Window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (m_Window == nullptr)
        return std::string("no window can be opened (") + SDL_GetError() + ")";
    m_Context = SDL_GL_CreateContext(m_Window);
    if (m_Context == nullptr)
        return std::string("no OpenGL ES 2 context can be made (") + SDL_GetError() + ")";
    SDL_GL_MakeCurrent(m_Window, m_Context);
    // The tick paces frames; presenting must not wait a second time.
    SDL_GL_SetSwapInterval(0);

    m_Size = isOffscreen ? size : GetWindowSize();
    if (!CreateCopyProgram())
        return "the OpenGL ES context cannot compile the surface's shaders";
    if (!CreateFramebuffer())
        return "the OpenGL ES context cannot make the surface's framebuffer";
    return {};
}

void SdlDisplay::Close()
{
    if (m_Context != nullptr)
    {
        DestroyFramebuffer();
        glDeleteProgram(m_CopyProgram);
        glDeleteBuffers(1, &m_QuadBuffer);
        m_CopyProgram = 0;
        m_QuadBuffer = 0;
        SDL_GL_DeleteContext(m_Context);
        m_Context = nullptr;
    }
    if (m_Window != nullptr)
    {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
    if (m_IsVideoStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_IsVideoStarted = false;
    }
}

DisplaySize SdlDisplay::GetWindowSize() const
{
    if (m_Window == nullptr)
        return {};
    DisplaySize size;
    SDL_GL_GetDrawableSize(m_Window, &size.width, &size.height);
    return size;
}

bool SdlDisplay::CreateCopyProgram()
{
    const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, kCopyVertexShader);
    const GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, kCopyFragmentShader);
    if (vertexShader == 0 || fragmentShader == 0)
        return false;
    m_CopyProgram = glCreateProgram();
    glAttachShader(m_CopyProgram, vertexShader);
    glAttachShader(m_CopyProgram, fragmentShader);
    glBindAttribLocation(m_CopyProgram, 0, "a_Position");
    glLinkProgram(m_CopyProgram);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint isLinked = 0;
    glGetProgramiv(m_CopyProgram, GL_LINK_STATUS, &isLinked);
    if (isLinked == 0)
        return false;

    const GLfloat quad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    GLES_CHK(glGenBuffers(1, &m_QuadBuffer));
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer));
    GLES_CHK(glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW));
    return true;
}

bool SdlDisplay::CreateFramebuffer()
{
    GLES_CHK(glGenTextures(1, &m_ColorTexture));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, m_ColorTexture));
    GLES_CHK(
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_Size.width, m_Size.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));

    GLES_CHK(glGenRenderbuffers(1, &m_DepthBuffer));
    GLES_CHK(glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer));
    GLES_CHK(glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, m_Size.width, m_Size.height));

    GLES_CHK(glGenFramebuffers(1, &m_Framebuffer));
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer));
    GLES_CHK(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_ColorTexture, 0));
    GLES_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer));
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void SdlDisplay::DestroyFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &m_Framebuffer);
    glDeleteRenderbuffers(1, &m_DepthBuffer);
    glDeleteTextures(1, &m_ColorTexture);
    m_Framebuffer = 0;
    m_DepthBuffer = 0;
    m_ColorTexture = 0;
}

void SdlDisplay::BindFramebuffer()
{
    if (m_Context == nullptr)
        return;
    // A resized window gets a surface of its new size, so the picture stays sharp.
    const DisplaySize windowSize = GetWindowSize();
    if (!m_IsOffscreen && windowSize.width > 0 && windowSize.height > 0 &&
        (windowSize.width != m_Size.width || windowSize.height != m_Size.height))
    {
        DestroyFramebuffer();
        m_Size = windowSize;
        CreateFramebuffer();
    }
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer));
    GLES_CHK(glViewport(0, 0, m_Size.width, m_Size.height));
}

void SdlDisplay::Clear(float red, float green, float blue)
{
    if (m_Context == nullptr)
        return;
    GLES_CHK(glClearColor(red, green, blue, 1.0f));
    GLES_CHK(glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
}

void SdlDisplay::Present()
{
    if (m_Context == nullptr)
        return;
    const DisplaySize windowSize = GetWindowSize();
    GLES_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    GLES_CHK(glViewport(0, 0, windowSize.width, windowSize.height));
    GLES_CHK(glDisable(GL_DEPTH_TEST));
    GLES_CHK(glDisable(GL_BLEND));
    GLES_CHK(glUseProgram(m_CopyProgram));
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, m_ColorTexture));
    GLES_CHK(glUniform1i(glGetUniformLocation(m_CopyProgram, "u_Frame"), 0));
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, m_QuadBuffer));
    GLES_CHK(glEnableVertexAttribArray(0));
    GLES_CHK(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr));
    GLES_CHK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
    SDL_GL_SwapWindow(m_Window);
    BindFramebuffer();
}

bool SdlDisplay::ReadFramebuffer(RgbImage& image)
{
    if (m_Context == nullptr)
        return false;
    BindFramebuffer();
    const std::size_t rowBytes = static_cast<std::size_t>(m_Size.width) * 4;
    std::vector<std::uint8_t> rgba(rowBytes * static_cast<std::size_t>(m_Size.height));
    GLES_CHK(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    GLES_CHK(glReadPixels(0, 0, m_Size.width, m_Size.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    image.width = m_Size.width;
    image.height = m_Size.height;
    image.pixels.resize(static_cast<std::size_t>(m_Size.width) * 3 * static_cast<std::size_t>(m_Size.height));
    // GL's rows start at the bottom.
    for (int row = 0; row < m_Size.height; ++row)
    {
        const std::uint8_t* source = rgba.data() + rowBytes * static_cast<std::size_t>(m_Size.height - 1 - row);
        std::uint8_t* target = image.pixels.data() + static_cast<std::size_t>(row) * m_Size.width * 3;
        for (int column = 0; column < m_Size.width; ++column)
        {
            target[column * 3 + 0] = source[column * 4 + 0];
            target[column * 3 + 1] = source[column * 4 + 1];
            target[column * 3 + 2] = source[column * 4 + 2];
        }
    }
    return true;
}
