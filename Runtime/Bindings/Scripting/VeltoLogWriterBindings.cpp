// The internal calls of VeltoEngine.VeltoLogWriter.
#include "Bindings/InternalCallTable.h"
#include "Core/Log/Console.h"
#include "Scripting/ScriptingStrings.h"

namespace
{
// A null string prints nothing.
void VeltoLogWriter_WriteStringToVeltoLog(MonoString* text)
{
    if (text == nullptr)
        return;
    const std::string utf8 = ScriptingStringToStdString(text);
    // The text is an argument, not the format, so a script that writes "50% done" gets its percent
    // sign printed as it stands. No line break is added here.
    PrintConsole("%s", utf8.c_str());
}

const InternalCallTable kVeltoLogWriterCalls("VeltoEngine.VeltoLogWriter",
                                             {
                                                 INTERNAL_CALL("WriteStringToVeltoLog",
                                                               VeltoLogWriter_WriteStringToVeltoLog),
                                             });
} // namespace
