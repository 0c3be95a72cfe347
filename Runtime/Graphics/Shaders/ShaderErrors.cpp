/*
 * Collects messages in an ordered set, which drops an identical record; warnings alone do not
 * count as errors.
 */
#include "Graphics/Shaders/ShaderErrors.h"

void ShaderErrors::AddError(std::string_view message, int line, bool warning)
{
    m_Records.insert(Record{std::string(message), std::string(), line, warning});
}

bool ShaderErrors::HasErrors() const
{
    for (const Record& record : m_Records)
    {
        if (!record.warning)
            return true;
    }
    return false;
}
