#include "Graphics/Device/GlslFogPatch.h"

#include <gtest/gtest.h>

namespace
{
const std::string kVertex = "attribute vec4 v;\nvoid main()\n{\n  gl_Position = v;\n}\n";
const std::string kFragment = "precision mediump float;\nvoid main()\n{\n  gl_FragColor = vec4(1.0);\n}\n";

std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}
} // namespace

TEST(GlslFogPatch, OneVaryingFormMixesAfterTheFirstWriteOnly)
{
    std::string vertex = kVertex;
    std::string fragment = "void main()\n{\n  gl_FragColor = vec4(1.0);\n  gl_FragColor = vec4(0.5);\n}\n";
    ASSERT_TRUE(PatchGLSLForFog(vertex, fragment, 1, false));
    EXPECT_EQ(vertex, "uniform highp vec4 _velto_FogParams;\nvarying lowp float _velto_FogVar;\n"
                      "attribute vec4 v;\nvoid main()\n{\n  gl_Position = v;\n"
                      "  _velto_FogVar = clamp (_velto_FogParams.z * gl_Position.z + _velto_FogParams.w, 0.0, "
                      "1.0);\n}\n");
    EXPECT_EQ(fragment,
              "uniform lowp vec4 _velto_FogColor;\nvarying lowp float _velto_FogVar;\nvoid main()\n{\n"
              "  lowp vec4 _patchFragColor;\n_patchFragColor = vec4(1.0);\n"
              "  _patchFragColor.rgb = mix (_velto_FogColor.rgb, _patchFragColor.rgb, _velto_FogVar); gl_FragColor "
              "= _patchFragColor;\n  _patchFragColor = vec4(0.5);\n}\n");
}

TEST(GlslFogPatch, EachModeReadsItsOwnParametersAndTheFirstFragDataIsFogged)
{
    const std::pair<int, std::string> cases[] = {
        {1, "clamp (_velto_FogParams.z * gl_Position.z + _velto_FogParams.w, 0.0, 1.0)"},
        {2, "float _patchFog = _velto_FogParams.y * gl_Position.z;\n  _velto_FogVar = clamp (exp2(-_patchFog)"},
        {3, "float _patchFog = _velto_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n"},
    };
    for (const auto& [mode, computation] : cases)
    {
        std::string vertex = kVertex;
        std::string fragment = "void main()\n{\n  gl_FragData[0] = vec4(1.0);\n}\n";
        ASSERT_TRUE(PatchGLSLForFog(vertex, fragment, mode, false)) << mode;
        EXPECT_NE(vertex.find(computation), std::string::npos) << mode;
        EXPECT_NE(fragment.find("_velto_FogVar); gl_FragData[0] = _patchFragColor;\n"), std::string::npos) << mode;
        EXPECT_EQ(Count(fragment, "gl_FragData[0]"), 1u) << mode;
    }
}

TEST(GlslFogPatch, TwoVaryingFormPassesThePremultipliedColour)
{
    std::string vertex = kVertex;
    std::string fragment = kFragment;
    ASSERT_TRUE(PatchGLSLForFog(vertex, fragment, 3, true));
    EXPECT_NE(vertex.find("varying lowp vec4 _velto_FogColorPreMul;"), std::string::npos);
    EXPECT_NE(vertex.find("_patchFog = _patchFog * _patchFog;"), std::string::npos);
    EXPECT_NE(vertex.find("_velto_FogColorPreMul = _velto_FogColor * (vec4(1.0)-_velto_FogVar);"), std::string::npos);
    EXPECT_NE(fragment.find("_patchFragColor = _patchFragColor * _velto_FogVar + _velto_FogColorPreMul; "
                            "gl_FragColor = _patchFragColor;"),
              std::string::npos);
    // The declaration point lies after the precision line, which is not a directive.
    EXPECT_EQ(fragment.find("varying lowp vec4 _velto_FogColorPreMul;"), 0u);
}

TEST(GlslFogPatch, VersionIsReadFromTheFragmentTextInTheOneVaryingForm)
{
    std::string vertex = "#version 150\n" + kVertex;
    std::string fragment = kFragment;
    ASSERT_TRUE(PatchGLSLForFog(vertex, fragment, 2, false));
    EXPECT_NE(vertex.find("#version 150\nuniform highp vec4 _velto_FogParams;\nvarying lowp float _velto_FogVar;"),
              std::string::npos);
    EXPECT_NE(fragment.find("varying lowp float _velto_FogVar;"), std::string::npos);

    std::string vertex150 = "#version 150\n" + kVertex;
    std::string fragment150 = kFragment;
    ASSERT_TRUE(PatchGLSLForFog(vertex150, fragment150, 2, true));
    EXPECT_NE(vertex150.find("out lowp vec4 _velto_FogVar;"), std::string::npos);
    EXPECT_NE(fragment150.find("in lowp vec4 _velto_FogVar;"), std::string::npos);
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
        {kVertex, "void main() { }\n"},                        // no output
        {kVertex, "void main() { gl_FragColor = vec4(1.0) }"}, // the output's statement has no end
    };
    for (Case test : cases)
        EXPECT_FALSE(PatchGLSLForFog(test.vertex, test.fragment, 1, false)) << test.vertex << test.fragment;
}

TEST(GlslFogPatch, CountsVaryingsVersionsAndArrayNames)
{
    std::string sevenVaryings;
    for (int index = 0; index < 7; ++index)
        sevenVaryings += "varying vec4 v" + std::to_string(index) + ";\n";
    EXPECT_FALSE(HasRoomForFogVaryings(sevenVaryings, 8));
    EXPECT_TRUE(HasRoomForFogVaryings(sevenVaryings, 9));
    EXPECT_EQ(Count(sevenVaryings, "varying "), 7u);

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
