// The persistent manager of the player, which names files by their paths. Paths that differ only in case are one file,
// spelled as it was first given.
#pragma once

#include "Assets/Files/PersistentManager.h"

class PathNamePersistentManager final : public PersistentManager
{
public:
    static constexpr std::size_t kDefaultCacheBlockCount = 2;

    explicit PathNamePersistentManager(std::size_t cacheBlockCount = kDefaultCacheBlockCount)
        : PersistentManager(cacheBlockCount)
    {
    }

private:
    FileIndex IndexForReference(const ExternalReference& reference, bool create) override;
    FileIndex PathIndex(std::string_view path, bool create) override;
    std::string PathForIndex(FileIndex file) const override { return m_Paths[file]; }
    ExternalReference ReferenceForIndex(FileIndex file) const override { return {.pathName = m_Paths[file]}; }

    std::map<std::string, FileIndex> m_IndicesByLowerCasePath;
    std::vector<std::string> m_Paths;
};
