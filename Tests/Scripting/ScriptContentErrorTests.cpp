// A mistake in a script component stops the build with the file and line where it stands. The builder finds the
// scripts' classes in the assemblies that the running engine has loaded.
#include "Objects/Object.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/Builder/ContentLibrary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
// One row for either parameterised suite below: a YAML fragment with one mistake, and what the
// error must contain.
struct Mistake
{
    const char* component;
    // Matched as a substring, so a row needs only the telling part of the message, or a line
    // number.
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
        // Constructing the library already reads the content, so the error comes from here. If
        // nothing is thrown, FAIL ends the test; an exception of another type is not caught below
        // and fails it too.
        ContentLibrary content(folder.Path());
        FAIL() << "the build went on";
    }
    catch (const BuildError& error)
    {
        // Write returned the path that the error must begin with, so this checks both the file and
        // the line.
        EXPECT_THAT(error.what(), testing::StartsWith(scene + ":5"));
        EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().message));
    }
}

// The rows go from an unknown class to an unknown field, a field of a nested object (named by its
// own class, Phrase), a reference to an object without the wanted component, and a value of the
// wrong kind.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, ScriptContentErrorTest,
    testing::Values(Mistake{"Conductr: {}", "\"Conductr\" is neither a component class nor a script class"},
                    Mistake{"Conductor: { tempoo: 1 }", "has no field \"tempoo\""},
                    Mistake{"Conductor: { verse: { lyrics: la } }", "Phrase has no field \"lyrics\""},
                    Mistake{"Conductor: { partner: /Drums }", "\"/Drums\" is not a Conductor"},
                    Mistake{"Conductor: { countIn: maybe }", "expected a whole number"},
                    Mistake{"Sketch: {}", "\"Sketch\" is neither a component class nor a script class"}));
} // namespace

namespace
{
// A fixture of its own keeps these rows apart, since each instantiation runs with every TEST_P of
// its fixture.
class ScriptObjectAssetErrorTest : public testing::TestWithParam<Mistake>
{
};

// An asset of a script class is a script object whose fields go through the class's own field walk.
TEST_P(ScriptObjectAssetErrorTest, StopsTheBuildAtItsLine)
{
    const TemporaryFolder folder;
    folder.Write("Settings.yaml", "TagManager: {}\n");
    const std::string asset =
        folder.Write("Skins/Plain.asset.yaml", std::string("# a skin\n") + GetParam().component + "\n");

    try
    {
        ContentLibrary content(folder.Path());
        FAIL() << "the build went on";
    }
    catch (const BuildError& error)
    {
        // The fragments have their mistakes on different lines, so only the path is checked here;
        // a row that cares for the line puts it in its message.
        EXPECT_THAT(error.what(), testing::StartsWith(asset + ":"));
        EXPECT_THAT(error.what(), testing::HasSubstr(GetParam().message));
    }
}

// The first two rows share a fragment: one checks the line, the other the wording. In the font row
// the asset refers to itself, which exists but is a GUISkin. Conductor is accepted as a component
// in the suite above, yet not as an asset.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, ScriptObjectAssetErrorTest,
    testing::Values(Mistake{"GUISkin:\n  m_button:\n    m_Nmae: x", ":4"},
                    Mistake{"GUISkin:\n  m_button:\n    m_Nmae: x", "has no field \"m_Nmae\""},
                    Mistake{"GUISkin:\n  m_Settings: { m_CursorColour: [1, 1, 1, 1] }", "no field \"m_CursorColour\""},
                    Mistake{"GUISkin:\n  m_Font: Skins/Plain", "\"Skins/Plain\" is not a Font"},
                    Mistake{"Conductor: {}", "\"Conductor\" is neither an asset class nor a script object class"},
                    Mistake{"GUISkn: {}", "\"GUISkn\" is neither an asset class nor a script object class"}));

TEST(ScriptObjectAssetTest, IsAScriptBehaviourOfNoGameObjectAndTheEnginesScriptIsBuiltIn)
{
    const TemporaryFolder folder;
    folder.Write("Settings.yaml", "TagManager: {}\n");
    folder.Write("Skins/Plain.asset.yaml", "GUISkin: { m_button: { m_Name: big, m_FixedHeight: 30 } }\n");
    // Named with its namespace, the class has the same one script.
    folder.Write("Skins/Other.asset.yaml", "VeltoEngine.GUISkin: {}\n");

    ContentLibrary content(folder.Path());
    const std::vector<Document*> assets = content.GetDocuments({DocumentKind::Asset}, "Skins/");
    ASSERT_EQ(assets.size(), 2u);
    // The documents come with Other before Plain, so the last one is Plain; the size check above
    // keeps back() valid.
    const Object& skin = *assets.back()->GetObjects().front();
    EXPECT_EQ(skin.GetClassID(), ClassID::MonoBehaviour);
    // The name comes from the file, not from the m_Name inside m_button, which is "big".
    EXPECT_EQ(std::string(skin.GetName()), "Plain");
    std::vector<std::string> scripts;
    for (const Document* script : content.GetScripts())
        scripts.push_back(script->GetName());
    // Two assets and two spellings of the class give a single entry, and it is there although the
    // test wrote no script into the folder.
    EXPECT_THAT(scripts, testing::ElementsAre("Builtin/Scripts/VeltoEngine.GUISkin"));
}
} // namespace
