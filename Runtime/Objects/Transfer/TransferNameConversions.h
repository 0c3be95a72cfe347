// The names that types and fields went by earlier, for readers that match a stored type tree with
// the current one. The tables exist between the runtime initialisers and their clean-up and are
// changed only during start-up and shutdown. Names are not copied: register literals only.
#pragma once

#include <map>
#include <set>
#include <string_view>
#include <utility>

class TransferNameConversions
{
public:
    static TransferNameConversions& Get();
    // The table, made at the first call; Find gives null once the runtime's clean-up has destroyed it.
    static TransferNameConversions* Find();

    void RegisterTypeConversion(std::string_view storedType, std::string_view acceptingType);
    void RegisterFieldRename(std::string_view className, std::string_view oldName, std::string_view newName);

    // The conversions that belong to no single class. The object storage calls this when it is
    // created, and Clear() when it is destroyed.
    void RegisterCommonTypeConversions();
    void Clear();

    bool HasTypeConversion(std::string_view storedType, std::string_view acceptingType) const;
    bool HasFieldRename(std::string_view className, std::string_view oldName, std::string_view newName) const;

private:
    using ClassAndField = std::pair<std::string_view, std::string_view>;

    std::multimap<std::string_view, std::string_view> m_AcceptingTypes;
    std::map<ClassAndField, std::set<std::string_view>> m_FormerFieldNames;
};
