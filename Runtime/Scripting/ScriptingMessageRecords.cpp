/*
 * Holds one converter for each record kind in a map that is made on first use, so registration
 * works even during static initialization; registering a kind again replaces its converter.
 */
#include "Scripting/ScriptingMessageRecords.h"

#include <map>

namespace
{
std::map<MessageParameter, MessageRecordConverter>& Converters()
{
    static std::map<MessageParameter, MessageRecordConverter> converters;
    return converters;
}
} // namespace

void SetMessageRecordConverter(MessageParameter type, MessageRecordConverter converter)
{
    Converters()[type] = converter;
}

MessageRecordConverter GetMessageRecordConverter(MessageParameter type)
{
    const auto found = Converters().find(type);
    return found != Converters().end() ? found->second : nullptr;
}
