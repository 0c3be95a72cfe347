/*
 * Builds a folder of text sources and checks the result from both ends: the objects the player
 * then loads, and the errors that stop a build. The first two tests use content the fixture has
 * already built, while the others call Build themselves after changing a source or back-dating
 * files. Both error tests write each mistake over the same file, so an earlier case can't be the
 * one that stops a later build.
 */
#include "Objects/Managers/Tags.h"
#include "Tests/Support/BuiltContentTest.h"
#include "Tests/Support/LogCapture.h"

#include <gmock/gmock.h>

#include <filesystem>

using namespace testing;

using BuildContentTest = BuiltContentTest;

TEST_F(BuildContentTest, FieldsArriveAsWrittenAndTheRestKeepTheirDefaults)
{
    // The capture must exist before the player starts, so that messages logged while content loads
    // count in the check for an empty log.
    const LogCapture log;
    StartPlayer();
    EXPECT_EQ(LayerNumberToString(8), "Notes");
    EXPECT_THAT(FindHolder("Logo")->m_Swatch->m_Stops,
                ElementsAre(FieldsAre(true, 0.5f, "odd"), FieldsAre(false, 2.0f, "even")));

    LoadLevel("Stage");
    const GameObject& lane = *FindHolder("Lane")->GetGameObject();
    EXPECT_EQ(lane.GetLayer(), 8u);
    EXPECT_EQ(lane.GetTransform()->GetLocalScale(), Vector3f(3, 1, 1));
    EXPECT_THAT(log.Messages(), IsEmpty());
}

TEST_F(BuildContentTest, APrefabInASceneIsItsOwnCopyWithTheChangesApplied)
{
    StartPlayer();
    LoadLevel("Stage");
    const Holder& lane = *FindHolder("Lane");
    const Holder& note = *FindHolder("Lane/First note");
    const Holder& prefab = *lane.m_Prefab->QueryComponent<Holder>();

    // A reference within the prefab leads into the copy, so the lane's target is this note's own
    // transform.
    EXPECT_EQ(lane.m_Target.Get(), note.GetGameObject()->GetTransform());
    EXPECT_EQ(lane.m_Target->GetPosition(), Vector3f(3, 2, 0));
    EXPECT_EQ(note.m_Target->GetParent(), lane.m_Target.Get());
    // The scene switches the copy's target off; the prefab's own target must stay on, or a change
    // in one scene would leak into the prefab.
    EXPECT_FALSE(note.m_Target->GetGameObject()->IsSelfActive());
    EXPECT_TRUE(prefab.m_Target->GetGameObject()->IsSelfActive());
    // A reference to an asset outside the prefab is not copied with it, so both holders share one
    // swatch.
    EXPECT_EQ(note.m_Swatch, prefab.m_Swatch);
}

TEST_F(BuildContentTest, OnlyTheFilesWhoseBytesChangeAreWrittenAgain)
{
    namespace fs = std::filesystem;
    const fs::file_time_type longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
    const auto listRebuiltFiles = [&] {
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_Folder.Path()))
        {
            // Sources and built files lie in the same folder, and all get the old time, so a file
            // with any other time after Build was written by it.
            if (entry.is_regular_file())
                fs::last_write_time(files.emplace_back(entry), longAgo);
        }
        Build();
        std::erase_if(files, [&](const fs::path& file) { return fs::last_write_time(file) == longAgo; });
        return files;
    };
    EXPECT_THAT(listRebuiltFiles(), IsEmpty());

    // The source is written before the lambda back-dates the folder, so it isn't listed itself.
    m_Folder.Write("Content/Swatches/Red.asset.yaml", "Swatch: {}");
    EXPECT_THAT(listRebuiltFiles(), ElementsAre(m_Folder.Path("sharedassets0.assets")));
}

TEST_F(BuildContentTest, AMistakeStopsTheBuildWithItsFileAndLine)
{
    // Each line becomes the second line of the prefab, after "m_Layer: 1", hence the ":2: "
    // expected below. The prefab case names the very file it stands in, the shortest possible
    // cycle. An empty message leaves the wording open, but the file and line must still match.
    const std::pair<const char*, const char*> cases[] = {
        {"m_Nmae: x", "GameObject has no field \"m_Nmae\""},
        {"m_Tag: 70000", "70000 is out of range"},
        {"m_IsActive: perhaps", "expected true or false"},
        {"prefab: Prefabs/Wrong", "the prefab \"Prefabs/Wrong\" contains itself"},
        {"components: [Swatch: {}]", "\"Swatch\" is not a kind of Component"},
        {"components: [Transform: {m_LocalScale: [1, 2]}]", "Vector3f takes 3 values"},
        {"components: [Holder: {m_Swatch: Swatches/Pink}]", "there is nothing named \"Swatches/Pink\""},
        {"components: [Holder: {m_Swatch: Prefabs/Note}]", "\"Prefabs/Note\" is not a Swatch"},
        {"components: [Holder: {m_Target: /Nobody}]", "there is no game object \"/Nobody\""},
        {"components: ]", ""},
    };
    for (const auto& [line, message] : cases)
    {
        m_Folder.Write("Content/Prefabs/Wrong.prefab.yaml", std::string("m_Layer: 1\n") + line);
        const std::string expected = std::string("Prefabs/Wrong.prefab.yaml:2: ") + message;
        EXPECT_THAT([this] { Build(); }, ThrowsMessage<std::runtime_error>(HasSubstr(expected)));
    }
}

TEST_F(BuildContentTest, ALanguageFileWithAMistakeStopsTheBuildWithItsLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"// comment\n\nGreeting = Hello\r\nno sign here\n", "Bad.language:4: expected \"key = text\""},
        {"Greeting = Hello\n = nothing before\n", "Bad.language:2: expected a key before \"=\" and a text after it"},
        {"Greeting =   \n", "Bad.language:1: expected a key before"},
        {"Greeting = \xC3\x28\n", "Bad.language:1: the line is no UTF-8 text"},
    };
    for (const auto& [text, expected] : cases)
    {
        m_Folder.Write("Content/Resources/Languages/Bad.language", text);
        EXPECT_THAT([this] { Build(); }, ThrowsMessage<std::runtime_error>(HasSubstr(expected))) << text;
    }
}
