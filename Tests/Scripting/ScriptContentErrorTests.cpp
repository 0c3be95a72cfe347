// A mistake in a script component stops the build with the file and line where it stands. The builder finds the
// scripts' classes in the assemblies that the running engine has loaded.
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/Builder/ContentLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
struct Mistake
{
    const char* component;
    const char* message;
};

class ScriptContentErrorTest : public testing::TestWithParam<Mistake>
{
};

TEST_P(ScriptContentErrorTest, StopsTheBuildAtItsLine)
{
    const TemporaryFolder folder;
    folder.Write("Settings.yaml", "TagManager: {}\n");
    const std::string scene = folder.Write("Scenes/Band.scene.yaml", std::string("objects:\n"
                                                                                 "  - m_Name: Drums\n"
                                                                                 "  - m_Name: Podium\n"
                                                                                 "    components:\n"
                                                                                 "      - ") +
                                                                         GetParam().component + "\n");

    try
    {
        ContentLibrary content(folder.Path());
        FAIL() << "the build went on";
    }
    catch (const BuildError& error)
    {
        EXPECT_THAT(error.what(), testing::StartsWith(scene + ":5"));
        EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().message));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, ScriptContentErrorTest,
    testing::Values(Mistake{"Conductr: {}", "\"Conductr\" is neither a component class nor a script class"},
                    Mistake{"Conductor: { tempoo: 1 }", "has no field \"tempoo\""},
                    Mistake{"Conductor: { verse: { lyrics: la } }", "Phrase has no field \"lyrics\""},
                    Mistake{"Conductor: { partner: /Drums }", "\"/Drums\" is not a Conductor"},
                    Mistake{"Conductor: { countIn: maybe }", "expected a whole number"},
                    Mistake{"Sketch: {}", "\"Sketch\" is neither a component class nor a script class"}));
} // namespace
