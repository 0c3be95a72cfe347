/*
 * Stores the build's level list and switches, and answers lookups by level index, level name or
 * class. Level names and file names are not stored: they are worked out from the list on each
 * call, so a level's position decides which file it is read from.
 */
#include "Objects/Settings/BuildSettings.h"

#include "Core/Files/PathName.h"
#include "Core/Text/Format.h"
#include "Core/Text/NumberText.h"
#include "Core/Text/Strings.h"
#include "Objects/Managers/ManagerContext.h"
#include "Objects/Transfer/Transfers.h"

BuildSettings* GetBuildSettings()
{
    return GetManagerSlot<BuildSettings>(ManagerSlot::BuildSettings);
}

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The order of the calls below is the stored layout, so moving one changes what is read into
    // every later field.
    transfer.SetVersion(2);
    transfer.Transfer(m_Levels, "levels");
    for (std::size_t index = 0; index < m_ReservedFlags.size(); ++index)
        transfer.Transfer(m_ReservedFlags[index], Format("reservedFlag%zu", index).c_str());
    transfer.Transfer(m_EnableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(m_IsDebugBuild, "isDebugBuild");
    transfer.Transfer(m_UsesOnMouseEvents, "usesOnMouseEvents");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Transfer(m_ReservedText, "reservedText");
    transfer.Transfer(m_RuntimeClassHashes, "runtimeClassHashes");
}

INSTANTIATE_OBJECT_TRANSFER(BuildSettings);

void BuildSettings::OnLoaded(LoadMode mode)
{
    Super::OnLoaded(mode);
    // The placeholder has an empty path, yet it makes index 0 valid, so GetLevelFileName(0) gives
    // the main data file.
    if (m_Levels.empty())
        m_Levels.emplace_back();
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    if (!HasLevel(index))
        return {};
    // The first level lives in the main data file, so the numbered files lag by one: index 1 is
    // "level0" and index 3 is "level2".
    return index == 0 ? std::string(kMainDataFileName) : Format("level%d", index - 1);
}

std::string BuildSettings::GetLevelName(int index) const
{
    return HasLevel(index) ? DeletePathNameExtension(GetLastPathNameComponent(m_Levels[index])) : "";
}

int BuildSettings::GetLevelIndex(std::string_view name) const
{
    for (int index = 0; index < GetLevelCount(); ++index)
    {
        // Folders and extension are already gone from the level's name, so "Scenes/Intro.unity" is
        // found by "intro" but not by its path.
        if (StrICmp(GetLevelName(index), name) == 0)
            return index;
    }
    return kNoLevel;
}

std::uint32_t BuildSettings::GetClassHash(ClassID classID) const
{
    const auto found = m_RuntimeClassHashes.find(classID);
    return found != m_RuntimeClassHashes.end() ? found->second : 0;
}

std::uint32_t BuildSettings::GetNumericVersion() const
{
    // Without the leading :: the name would find this member, which takes no argument.
    return ::GetNumericVersion(m_Version);
}
