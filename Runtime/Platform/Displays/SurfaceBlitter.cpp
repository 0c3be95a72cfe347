/*
 * Draws one textured quad with a small shader program of its own. DrawTexture builds the program
 * on first use, pairs the corners of the picture with those of the framebuffer, and only then
 * takes a SavedBlitState on the stack, sets its own state and draws. The state goes back when that
 * object is destroyed at return. The program and its uniform location are file statics kept
 * between calls until Release, after which the next draw builds them again.
 */
#include "Platform/Displays/SurfaceBlitter.h"

#include "Platform/Displays/GlesSupport.h"

#include <array>
#include <cstddef>

namespace
{
// Positions arrive in clip space already, so no matrix is needed: a quad from -1 to 1 fills the
// current viewport, whatever its size in pixels.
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
// -1 stands for no uniform; GL silently ignores a glUniform call on it.
GLint s_FrameLocation = -1;

// Returns 0 on failure, with the shader object already freed; otherwise the caller owns the
// returned name.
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

// On false, s_Program is 0, so the next DrawTexture tries again.
bool CreateProgram()
{
    const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertexShader == 0 || fragmentShader == 0)
        return false;
    s_Program = glCreateProgram();
    glAttachShader(s_Program, vertexShader);
    glAttachShader(s_Program, fragmentShader);
    // Attribute locations take effect at the next link, so they must be bound before it. 0 and 1
    // are the indices that SavedBlitState saves and DrawTexture feeds; all three places have to
    // agree.
    glBindAttribLocation(s_Program, 0, "a_Position");
    glBindAttribLocation(s_Program, 1, "a_TexCoord");
    glLinkProgram(s_Program);
    // An attached shader is only marked for deletion here; it lives on until the program is
    // deleted.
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
    // A uniform's location is known only after linking and belongs to this one program, so a
    // rebuilt program needs a new query.
    s_FrameLocation = glGetUniformLocation(s_Program, "u_Frame");
    return true;
}

// How one of the blitter's two vertex inputs was set up before it.
struct SavedAttribute
{
    GLint isEnabled = GL_FALSE;
    // The buffer this input reads from, which GL keeps for each input apart from the current
    // GL_ARRAY_BUFFER binding.
    GLint buffer = 0;
    GLint size = 4;
    GLint type = GL_FLOAT;
    GLint isNormalized = GL_FALSE;
    GLint stride = 0;
    void* pointer = nullptr;

    void Save(GLuint index)
    {
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &isEnabled);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &isNormalized);
        glGetVertexAttribiv(index, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
        glGetVertexAttribPointerv(index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    }

    // The buffer is bound first because glVertexAttribPointer captures the current
    // GL_ARRAY_BUFFER; with buffer 0 the pointer is a client address, otherwise an offset. This
    // disturbs the binding itself, which the caller must restore afterwards.
    void Restore(GLuint index) const
    {
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
        glVertexAttribPointer(index, size, static_cast<GLenum>(type), static_cast<GLboolean>(isNormalized), stride,
                              pointer);
        if (isEnabled != GL_FALSE)
            glEnableVertexAttribArray(index);
        else
            glDisableVertexAttribArray(index);
    }
};

// The state of the context that a blit changes. The engine's device shares the context and keeps caches of what it
// set (enabled inputs, the program, the pass state), and a blit may come between two of its draws (a stretch of a
// frame rendered small, a movie shown over the scene), so everything the blit touches is put back as it was found.
class SavedBlitState
{
public:
    SavedBlitState()
    {
        for (std::size_t capability = 0; capability < kCapabilities.size(); ++capability)
            m_IsEnabled[capability] = glIsEnabled(kCapabilities[capability]);
        glGetBooleanv(GL_COLOR_WRITEMASK, m_ColorMask.data());
        glGetIntegerv(GL_CURRENT_PROGRAM, &m_Program);
        // The active unit is read before switching to unit 0, since the texture binding query
        // answers for the active unit. With unit 3 active, GL_TEXTURE3 is saved and then the
        // texture of unit 0, the unit the blit uses.
        glGetIntegerv(GL_ACTIVE_TEXTURE, &m_ActiveTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_Texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_ArrayBuffer);
        for (GLuint index = 0; index < m_Attributes.size(); ++index)
            m_Attributes[index].Save(index);
    }

    ~SavedBlitState()
    {
        for (GLuint index = 0; index < m_Attributes.size(); ++index)
            m_Attributes[index].Restore(index);
        // Comes after the inputs, because each Restore leaves its own buffer bound.
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_ArrayBuffer));
        // Unit 0 is still active here, so its texture has to go back before the active unit does.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_Texture));
        glActiveTexture(static_cast<GLenum>(m_ActiveTexture));
        glUseProgram(static_cast<GLuint>(m_Program));
        glColorMask(m_ColorMask[0], m_ColorMask[1], m_ColorMask[2], m_ColorMask[3]);
        for (std::size_t capability = 0; capability < kCapabilities.size(); ++capability)
        {
            if (m_IsEnabled[capability] != GL_FALSE)
                glEnable(kCapabilities[capability]);
            else
                glDisable(kCapabilities[capability]);
        }
        CheckOpenGLESError(__FILE__, __LINE__);
    }

    // A copy would restore the same state a second time, at some later moment.
    SavedBlitState(const SavedBlitState&) = delete;
    SavedBlitState& operator=(const SavedBlitState&) = delete;

private:
    // These are the capabilities DrawTexture turns off. Another one changed there must be added
    // here, or it would stay changed after the blit.
    static constexpr std::array<GLenum, 5> kCapabilities = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST,
                                                            GL_STENCIL_TEST};

    std::array<GLboolean, kCapabilities.size()> m_IsEnabled{};
    std::array<GLboolean, 4> m_ColorMask{};
    GLint m_Program = 0;
    GLint m_ActiveTexture = GL_TEXTURE0;
    GLint m_Texture = 0;
    GLint m_ArrayBuffer = 0;
    std::array<SavedAttribute, 2> m_Attributes;
};
} // namespace

// Draws into the bound framebuffer within the viewport the caller has set. When the program cannot
// be built, nothing is drawn and no error is returned.
void SurfaceBlitter::DrawTexture(GLuint texture, int quarterTurns)
{
    if (s_Program == 0 && !CreateProgram())
        return;
    // The corners of the framebuffer, counter-clockwise from the bottom left, and the texture's corners that land
    // there: a clockwise turn of the picture moves each texture corner one place on.
    static const GLfloat kCorners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    static const GLfloat kTexCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    // Brings any count into 0 to 3, negative ones too: -1 % 4 is -1, plus 4 is 3, so one turn back
    // equals three turns on.
    const int turns = ((quarterTurns % 4) + 4) % 4;
    GLfloat positions[4][2];
    GLfloat texCoords[4][2];
    // Drawn as a fan: 0, 1, 2, 3.
    for (int corner = 0; corner < 4; ++corner)
    {
        positions[corner][0] = kCorners[corner][0];
        positions[corner][1] = kCorners[corner][1];
        // With turns = 1, the bottom left of the framebuffer gets texture corner 1, the bottom
        // right, and the top left gets (3 + 1) % 4 = 0, the bottom left: the picture appears
        // turned clockwise.
        texCoords[corner][0] = kTexCorners[(corner + turns) % 4][0];
        texCoords[corner][1] = kTexCorners[(corner + turns) % 4][1];
    }
    // Must stand before the first state change below; its destructor runs after the draw.
    const SavedBlitState saved;
    // With no buffer bound, the pointers below are taken as client addresses. GL reads the two
    // local arrays during glDrawArrays, so they need to live only until then.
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
    // Sets the uniform of the program in use, so it follows glUseProgram. The value is the texture
    // unit, not the texture's name.
    GLES_CHK(glUniform1i(s_FrameLocation, 0));
    GLES_CHK(glEnableVertexAttribArray(0));
    GLES_CHK(glEnableVertexAttribArray(1));
    GLES_CHK(glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, positions));
    GLES_CHK(glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, texCoords));
    GLES_CHK(glDrawArrays(GL_TRIANGLE_FAN, 0, 4));
}

void SurfaceBlitter::Release()
{
    if (s_Program != 0)
        glDeleteProgram(s_Program);
    // Zero makes a second Release harmless and lets a later DrawTexture build a new program.
    s_Program = 0;
    s_FrameLocation = -1;
}
