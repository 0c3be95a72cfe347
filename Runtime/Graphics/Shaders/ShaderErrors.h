// The messages of one shader parse: errors and warnings with the line where they arose (-1 when a message
// has no line). Records are kept ordered by line, then message, then file; an identical record is kept once.
// The list belongs to the shader asset and outlives the parse.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <tuple>

class ShaderErrors
{
public:
    struct Record
    {
        std::string message;
        std::string file;
        int line = -1;
        bool warning = false;

        bool operator<(const Record& other) const
        {
            return std::tie(line, message, file, warning) <
                   std::tie(other.line, other.message, other.file, other.warning);
        }
    };

    void AddError(std::string_view message, int line, bool warning);
    void Clear() { m_Records.clear(); }
    bool HasErrors() const;
    const std::set<Record>& GetRecords() const { return m_Records; }

private:
    std::set<Record> m_Records;
};
