// The fog patch of GLSL programs, by what the patched programs draw: each text is patched, compiled and linked on
// the test's OpenGL ES 2.0 context, and draws a red quad at clip depth 0.5 in blue fog whose pixel is read back.
#include "Graphics/Device/GlslFogPatch.h"
#include "Tests/Support/GraphicsTest.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <gtest/gtest.h>

namespace
{
const std::string kVertex = "attribute vec4 v;\nvoid main()\n{\n  gl_Position = v;\n}\n";
const std::string kFragment =
    "precision mediump float;\nvoid main()\n{\n  gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);\n}\n";

// The fog of the draws: linear from 0 to 1; exponential of density 0.7; squared exponential of density 2. At the
// quad's depth each mode leaves its own share of the quad's colour.
constexpr float kDepth = 0.5f;
constexpr float kExpDensity = 0.7f;
constexpr float kExp2Density = 2.0f;
const float kLog2E = 1.442695f;

float ShareLeft(int fogMode)
{
    switch (fogMode)
    {
    case 1:
        return (1.0f - kDepth) / (1.0f - 0.0f);
    case 2:
        return std::exp(-kExpDensity * kDepth);
    default:
        return std::exp(-(kExp2Density * kDepth) * (kExp2Density * kDepth));
    }
}

// Red seen through blue fog that leaves `share` of it.
std::array<int, 4> Fogged(float share)
{
    const int red = static_cast<int>(std::lround(255.0f * share));
    return {red, 0, 255 - red, 255};
}

class GlslFogDraw : public GraphicsTest
{
protected:
    // The pixel that the texts, patched for the mode, draw over the whole target; a text that does not compile or
    // link fails the test and gives black.
    std::array<std::uint8_t, 4> Draw(std::string vertex, std::string fragment, int fogMode, bool twoVaryings)
    {
        EXPECT_TRUE(PatchGLSLForFog(vertex, fragment, fogMode, twoVaryings));
        const GLuint program = glCreateProgram();
        const GLuint stages[] = {Compile(GL_VERTEX_SHADER, vertex), Compile(GL_FRAGMENT_SHADER, fragment)};
        for (const GLuint stage : stages)
            glAttachShader(program, stage);
        glBindAttribLocation(program, 0, "v");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << vertex << fragment;

        glUseProgram(program);
        glUniform4f(glGetUniformLocation(program, "_velto_FogParams"), kExp2Density * std::sqrt(kLog2E),
                    kExpDensity * kLog2E, -1.0f, 1.0f);
        glUniform4f(glGetUniformLocation(program, "_velto_FogColor"), 0.0f, 0.0f, 1.0f, 1.0f);
        const GLfloat corners[] = {-1, -1, kDepth, 1, 1, -1, kDepth, 1, -1, 1, kDepth, 1, 1, 1, kDepth, 1};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, corners);
        if (linked == GL_TRUE)
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glUseProgram(0);
        for (const GLuint stage : stages)
            glDeleteShader(stage);
        glDeleteProgram(program);
        return ReadPixel(kWidth / 2, kHeight / 2);
    }

private:
    static GLuint Compile(GLenum kind, const std::string& text)
    {
        const GLuint shader = glCreateShader(kind);
        const char* source = text.c_str();
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (compiled != GL_TRUE)
        {
            char log[1024] = {};
            glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
            ADD_FAILURE() << log << "\n" << text;
        }
        return shader;
    }
};
} // namespace

// Each mode reads its own parameters, in both forms: the fog factor passed alone and blended in the fragment stage,
// or passed with the fog colour pre-multiplied by it; whether the program writes gl_FragColor or gl_FragData[0], and
// whether it is written with no blank between its statements.
TEST_F(GlslFogDraw, EachModeLeavesItsShareOfTheColourInBothForms)
{
    const std::string dataFragment =
        "precision mediump float;\nvoid main()\n{\n  gl_FragData[0] = vec4(1.0, 0.0, 0.0, 1.0);\n}\n";
    const std::string denseFragment = "precision mediump float;void main(){gl_FragColor=vec4(1.0,0.0,0.0,1.0);}";
    for (const int mode : {1, 2, 3})
    {
        for (const bool twoVaryings : {false, true})
        {
            for (const std::string& fragment : {kFragment, dataFragment, denseFragment})
            {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << (twoVaryings ? ", two varyings" : ", one") << ", " << fragment);
                EXPECT_TRUE(IsNearColor(Draw(kVertex, fragment, mode, twoVaryings), Fogged(ShareLeft(mode)), 4));
            }
        }
    }
}

// The fog blends the program's first write of its colour, which is what it shows; a later write changes nothing.
TEST_F(GlslFogDraw, TheFirstWriteOfTheColourIsFoggedAndShown)
{
    const std::string fragment = "precision mediump float;\nvoid main()\n{\n  gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);"
                                 "\n  gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0);\n}\n";
    EXPECT_TRUE(IsNearColor(Draw(kVertex, fragment, 1, false), Fogged(ShareLeft(1)), 4));
}

// The declarations go after the texts' directives, which must come first.
TEST_F(GlslFogDraw, AVersionDirectiveStaysFirst)
{
    for (const bool twoVaryings : {false, true})
    {
        SCOPED_TRACE(twoVaryings);
        EXPECT_TRUE(IsNearColor(Draw("#version 100\n" + kVertex, "#version 100\n" + kFragment, 2, twoVaryings),
                                Fogged(ShareLeft(2)), 4));
    }
}

// From version 150 the stages pass values with in and out; the device here runs only version 100, so the choice is
// read off the texts. In the one-varying form the fragment text's version decides, in the other the vertex text's.
TEST(GlslFogPatch, FromVersion150TheStagesPassTheFogWithInAndOut)
{
    const auto passesWithInAndOut = [](const std::string& vertexVersion, const std::string& fragmentVersion,
                                       bool twoVaryings) {
        std::string vertex = vertexVersion + kVertex;
        std::string fragment = fragmentVersion + kFragment;
        EXPECT_TRUE(PatchGLSLForFog(vertex, fragment, 2, twoVaryings));
        const bool inOut =
            vertex.find("out lowp") != std::string::npos && fragment.find("in lowp") != std::string::npos;
        EXPECT_EQ(inOut, vertex.find("varying") == std::string::npos && fragment.find("varying") == std::string::npos);
        return inOut;
    };
    EXPECT_FALSE(passesWithInAndOut("#version 150\n", "", false));
    EXPECT_TRUE(passesWithInAndOut("", "#version 150\n", false));
    EXPECT_TRUE(passesWithInAndOut("#version 150\n", "", true));
    EXPECT_FALSE(passesWithInAndOut("#version 140\n", "#version 140\n", true));
}

TEST(GlslFogPatch, RefusesTextsItCannotPlaceTheFogIn)
{
    struct Case
    {
        std::string vertex;
        std::string fragment;
    };
    const Case cases[] = {
        {"void main() { }\n", kFragment},                      // no position written
        {"void main() { gl_Position = v }\n", kFragment},      // the statement has no end
        {"void main() { gl_Position = v;", kFragment},         // nothing follows the statement
        {kVertex, "void main() { }\n"},                        // no output
        {kVertex, "void main() { gl_FragColor = vec4(1.0) }"}, // the output's statement has no end
    };
    for (Case test : cases)
        EXPECT_FALSE(PatchGLSLForFog(test.vertex, test.fragment, 1, false)) << test.vertex << test.fragment;
    // Only the linear, exponential and squared exponential modes are fog.
    for (const int mode : {0, 4, -1})
    {
        std::string vertex = kVertex;
        std::string fragment = kFragment;
        EXPECT_FALSE(PatchGLSLForFog(vertex, fragment, mode, false)) << mode;
    }
}

TEST(GlslFogPatch, CountsVaryingsVersionsAndArrayNames)
{
    std::string sevenVaryings;
    for (int index = 0; index < 7; ++index)
        sevenVaryings += "varying vec4 v" + std::to_string(index) + ";\n";
    EXPECT_FALSE(HasRoomForFogVaryings(sevenVaryings, 8));
    EXPECT_TRUE(HasRoomForFogVaryings(sevenVaryings, 9));

    EXPECT_EQ(GetGLSLVersion("  #  version 150\n"), 150);
    EXPECT_EQ(GetGLSLVersion("#version 100"), 100);
    EXPECT_EQ(GetGLSLVersion("// c\n#version 150"), 0);
    EXPECT_EQ(GetGLSLVersion("#define X"), 0);

    bool endsWithIndex = false;
    EXPECT_TRUE(IsArrayUniformName("lights[0]", 1, endsWithIndex));
    EXPECT_TRUE(endsWithIndex);
    EXPECT_TRUE(IsArrayUniformName("lights", 4, endsWithIndex));
    EXPECT_FALSE(endsWithIndex);
    EXPECT_FALSE(IsArrayUniformName("[0]", 1, endsWithIndex));
    EXPECT_FALSE(IsArrayUniformName("abc", 1, endsWithIndex));
}
