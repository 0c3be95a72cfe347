/*
 * Copies the test content into the temporary folder, strips from the copy what needs the script
 * runtime, and compiles the rest into that same folder. Starting the player then loads the global
 * managers and the first level from the result, after which a test can replace the level and look
 * up the objects that came in. The two test classes describe their fields once, in transfer
 * templates, and that order and those names apply to every kind of transfer.
 */
#include "Tests/Support/BuiltContentTest.h"

#include "Assets/Loading/PreloadManager.h"
#include "Core/Files/FileBounds.h"
#include "Core/Files/FileSystem.h"
#include "Objects/Settings/BuildSettings.h"
#include "Objects/Transfer/Transfers.h"
#include "Player/GlobalManagers.h"
#include "Player/LevelLoading.h"
#include "Tools/Builder/BuildContent.h"

#include <algorithm>
#include <array>

template <class TransferFunction>
void Swatch::Stop::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(isLit, "isLit");
    // The bool takes a single byte, which would otherwise leave the float after it unaligned in
    // the data.
    transfer.Align();
    transfer.Transfer(weight, "weight");
    transfer.Transfer(label, "label");
}

template <class TransferFunction>
void Swatch::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Stops, "m_Stops");
    transfer.Transfer(m_Next, "m_Next");
}

INSTANTIATE_OBJECT_TRANSFER(Swatch);

template <class TransferFunction>
void Holder::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Swatch, "m_Swatch");
    transfer.Transfer(m_Target, "m_Target");
    transfer.Transfer(m_Prefab, "m_Prefab");
}

INSTANTIATE_OBJECT_TRANSFER(Holder);

namespace
{
// The scripted part of the content, its levels and its resources, needs the script runtime, which these tests do
// without; the widgets' and the effects' parts also need the game's shaders. The test song is played only by scripts.
constexpr std::array<std::string_view, 7> kScriptedFolders = {
    "Scripted",       "Resources/Scripted", "Resources/Widgets", "Resources/Effects",
    "Resources/Play", "Resources/Songs",    "Resources/Menus"};
// Each entry includes the separator before it, so that erasing it leaves a well-formed list: "A,
// Scripted/Rehearsal, B" becomes "A, B". An entry therefore cannot match the first level of the
// list.
constexpr std::array<std::string_view, 5> kScriptedLevels = {", Scripted/Rehearsal", ", Scripted/Showcase",
                                                             ", Examples/Examples", ", Scripted/ScreenPanel",
                                                             ", Scripted/LoosePanel"};

void LeaveOutScriptedContent(const std::filesystem::path& content)
{
    for (const std::string_view folder : kScriptedFolders)
        std::filesystem::remove_all(content / folder);
    const std::string path = (content / "Settings.yaml").native();
    std::string settings;
    ASSERT_EQ(ReadStringFromFile(settings, path, kMegabyte), WholeFileRead::Read);
    for (const std::string_view scriptedLevel : kScriptedLevels)
    {
        // A level that the settings do not list is passed over.
        if (const std::size_t level = settings.find(scriptedLevel); level != std::string::npos)
            settings.erase(level, scriptedLevel.size());
    }
    ASSERT_TRUE(WriteBytesToFile(settings.data(), settings.size(), path));
}
} // namespace

void BuiltContentTest::SetUp()
{
    AssetTest::SetUp();
    std::filesystem::copy(TEST_CONTENT_FOLDER, m_Folder.Path("Content"), std::filesystem::copy_options::recursive);
    // Only the copy is changed, and it has to be stripped before the first build reads it.
    LeaveOutScriptedContent(m_Folder.Path("Content"));
    Build();
}

void BuiltContentTest::RegisterTestClasses()
{
    AssetTest::RegisterTestClasses();
    RegisterObjectClass<Swatch>();
    RegisterObjectClass<Holder>();
}

void BuiltContentTest::Build()
{
    // The old manager is gone before the builder writes the data files, and a new one is made
    // after, so nothing it held about earlier files is carried over into the next load.
    m_PersistentManager.reset();
    BuildContent({.content = m_Folder.Path("Content"), .data = m_Folder.Path(), .bundles = m_Folder.Path()});
    m_PersistentManager.emplace();
}

void BuiltContentTest::StartPlayer()
{
    // A failed assertion returns from this method at once, so the first level is not loaded over
    // incomplete managers.
    ASSERT_EQ(PreloadGlobalManagers(kMainDataFileName), "");
    ASSERT_EQ(PlayerLoadGlobalManagers(kMainDataFileName), "");
    LoadFirstLevel();
}

void BuiltContentTest::LoadLevel(std::string_view name)
{
    ASSERT_NE(LoadLevelAsync(name, BuildSettings::kNoLevel, LevelLoadMode::Replace, true), nullptr);
    // The request above is asynchronous; updating the preload manager here lets the level change
    // happen within this call.
    GetPreloadManager().UpdatePreloading();
}

Holder* BuiltContentTest::FindHolder(std::string_view path)
{
    const Transform* transform = FindActiveTransformWithPath(path);
    return transform != nullptr ? transform->GetGameObject()->QueryComponent<Holder>() : nullptr;
}

std::vector<std::string> BuiltContentTest::ListLoadedSwatches()
{
    std::vector<Object*> swatches;
    FindObjectsOfClass(Swatch::kClassID, &swatches);
    std::vector<std::string> names;
    for (const Object* swatch : swatches)
        names.push_back(swatch->GetName());
    // Sorting makes the list independent of the order in which the objects are found. Swatches of
    // the same name each keep their entry.
    std::ranges::sort(names);
    return names;
}
