#include "Objects/Messages/MessageDefinition.h"

#include <vector>

namespace
{
// Made on first use, because definitions are constructed during static initialisation.
std::vector<const MessageDefinition*>& GetDefinitionList()
{
    static std::vector<const MessageDefinition*> s_Definitions;
    return s_Definitions;
}
} // namespace

MessageDefinition::MessageDefinition(const char* name, MessageOptions options, MessageParameter parameter,
                                     const char* parameterTypeName)
    : m_Name(name), m_ParameterTypeName(parameterTypeName), m_Parameter(parameter), m_Options(options)
{
    GetDefinitionList().push_back(this);
}

MessageDefinition::~MessageDefinition()
{
    std::erase(GetDefinitionList(), this);
}

std::span<const MessageDefinition* const> MessageDefinition::GetAll()
{
    return GetDefinitionList();
}
