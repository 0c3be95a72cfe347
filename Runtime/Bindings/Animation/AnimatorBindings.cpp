// The internal call of VeltoEngine.Animator: the hash that names an animator's states, tags and transitions.
#include "Animation/Strovan/Crc32.h"
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingStrings.h"

#include <string>

namespace
{
// The CRC-32 of the UTF-8 bytes: the same id the animator's runtime gives a value of that name.
int Animator_StringToHash(MonoString* name)
{
    if (name == nullptr)
        return 0;
    const std::string bytes = ScriptingStringToStdString(name);
    return static_cast<int>(strovan::Crc32(bytes));
}

const InternalCallTable kAnimatorCalls("VeltoEngine.Animator", {INTERNAL_CALL("StringToHash", Animator_StringToHash)});
} // namespace
