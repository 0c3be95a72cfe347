// Managed forms of the records that engine messages carry, such as a collision. The subsystem that owns a record
// kind registers its converter; a message whose record has no converter reaches no script. Main thread only.
#pragma once

#include "Objects/Messages/MessageArgument.h"
#include "Scripting/ScriptingTypes.h"

using MessageRecordConverter = MonoObject* (*)(const MessageArgument& argument);

void SetMessageRecordConverter(MessageParameter type, MessageRecordConverter converter);
// Null when the kind has no converter.
MessageRecordConverter GetMessageRecordConverter(MessageParameter type);
