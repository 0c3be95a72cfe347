// What the build contains: its levels in order, a few build-wide switches, and the hashes of the stored layouts that
// a bundle must share. Main thread only.
#pragma once

#include "Objects/Managers/GlobalGameManager.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// Holds the global managers and the first level.
inline constexpr std::string_view kMainDataFileName = "mainData";

class BuildSettings final : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(BuildSettings, GlobalGameManager)

public:
    static constexpr int kNoLevel = -1;

    using GlobalGameManager::GlobalGameManager;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // A build always has a level from then on.
    void OnLoaded(LoadMode mode) override;

    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    // Both are empty for an index outside the list.
    std::string GetLevelFileName(int index) const;
    std::string GetLevelName(int index) const;
    // The first level of that name in any case, or kNoLevel.
    int GetLevelIndex(std::string_view name) const;

    // 0 for a class that has none.
    std::uint32_t GetClassHash(ClassID classID) const;

    bool IsDynamicBatchingEnabled() const { return m_EnableDynamicBatching; }
    bool IsDebugBuild() const { return m_IsDebugBuild; }
    bool UsesOnMouseEvents() const { return m_UsesOnMouseEvents; }
    const std::string& GetVersion() const { return m_Version; }
    std::uint32_t GetNumericVersion() const;

private:
    bool HasLevel(int index) const { return index >= 0 && index < GetLevelCount(); }

    std::vector<std::string> m_Levels;
    std::array<std::uint8_t, 11> m_ReservedFlags{};
    bool m_EnableDynamicBatching = true;
    bool m_IsDebugBuild = true;
    bool m_UsesOnMouseEvents = true;
    std::string m_Version = "1.6.0";
    std::string m_ReservedText;
    std::map<ClassID, std::uint32_t> m_RuntimeClassHashes;
};

// Null until the global managers are loaded.
BuildSettings* GetBuildSettings();
