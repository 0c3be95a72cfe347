#include "Platform/Displays/SurfaceBlitter.h"

#include "Platform/Displays/GlesSupport.h"

namespace
{
constexpr const char* kVertexShader = R"(
attribute vec2 a_Position;
attribute vec2 a_TexCoord;
varying vec2 v_TexCoord;
void main()
{
    v_TexCoord = a_TexCoord;
    gl_Position = vec4(a_Position, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_TexCoord;
uniform sampler2D u_Frame;
void main()
{
    gl_FragColor = texture2D(u_Frame, v_TexCoord);
}
)";

GLuint s_Program = 0;
GLint s_FrameLocation = -1;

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

bool CreateProgram()
{
    const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertexShader == 0 || fragmentShader == 0)
        return false;
    s_Program = glCreateProgram();
    glAttachShader(s_Program, vertexShader);
    glAttachShader(s_Program, fragmentShader);
    glBindAttribLocation(s_Program, 0, "a_Position");
    glBindAttribLocation(s_Program, 1, "a_TexCoord");
    glLinkProgram(s_Program);
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint isLinked = 0;
    glGetProgramiv(s_Program, GL_LINK_STATUS, &isLinked);
    if (isLinked == 0)
    {
        glDeleteProgram(s_Program);
        s_Program = 0;
        return false;
    }
    s_FrameLocation = glGetUniformLocation(s_Program, "u_Frame");
    return true;
}
} // namespace

void SurfaceBlitter::DrawTexture(GLuint texture, int quarterTurns)
{
    if (s_Program == 0 && !CreateProgram())
        return;
    // The corners of the framebuffer, counter-clockwise from the bottom left, and the texture's corners that land
    // there: a clockwise turn of the picture moves each texture corner one place on.
    static const GLfloat kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    static const GLfloat kTexCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const int turns = ((quarterTurns % 4) + 4) % 4;
    GLfloat positions[4][2];
    GLfloat texCoords[4][2];
    // Drawn as a fan: 0, 1, 2, 3.
    for (int corner = 0; corner < 4; ++corner)
    {
        positions[corner][0] = kCorners[corner][0];
        positions[corner][1] = kCorners[corner][1];
        texCoords[corner][0] = kTexCorners[(corner + turns) % 4][0];
        texCoords[corner][1] = kTexCorners[(corner + turns) % 4][1];
    }
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GLES_CHK(glDisable(GL_DEPTH_TEST));
    GLES_CHK(glDisable(GL_BLEND));
    GLES_CHK(glDisable(GL_CULL_FACE));
    GLES_CHK(glDisable(GL_SCISSOR_TEST));
    GLES_CHK(glDisable(GL_STENCIL_TEST));
    GLES_CHK(glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE));
    GLES_CHK(glUseProgram(s_Program));
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, texture));
    GLES_CHK(glUniform1i(s_FrameLocation, 0));
    GLES_CHK(glEnableVertexAttribArray(0));
    GLES_CHK(glEnableVertexAttribArray(1));
    GLES_CHK(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions));
    GLES_CHK(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, texCoords));
    GLES_CHK(glDrawArrays(GL_TRIANGLE_FAN, 0, 4));
    GLES_CHK(glDisableVertexAttribArray(0));
    GLES_CHK(glDisableVertexAttribArray(1));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    GLES_CHK(glUseProgram(0));
}

void SurfaceBlitter::Release()
{
    if (s_Program != 0)
        glDeleteProgram(s_Program);
    s_Program = 0;
    s_FrameLocation = -1;
}
