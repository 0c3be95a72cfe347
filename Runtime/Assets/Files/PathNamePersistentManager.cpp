/*
 * Gives each path one index, looked up by its lower-case form: "Data/A" and "data/a" share one.
 */
#include "Assets/Files/PathNamePersistentManager.h"

#include "Core/Text/Strings.h"

FileIndex PathNamePersistentManager::IndexForReference(const ExternalReference& reference, bool create)
{
    return PathIndex(reference.pathName, create);
}

FileIndex PathNamePersistentManager::PathIndex(std::string_view path, bool create)
{
    std::string key = ToLower(path);
    if (const auto known = m_IndicesByLowerCasePath.find(key); known != m_IndicesByLowerCasePath.end())
        return known->second;
    if (!create)
        return kNoFileIndex;

    // Must equal the position at which the path is appended below, since PathForIndex reads
    // m_Paths[file].
    const FileIndex index = AddFileIndex();
    m_IndicesByLowerCasePath.emplace(std::move(key), index);
    m_Paths.emplace_back(path);
    return index;
}
