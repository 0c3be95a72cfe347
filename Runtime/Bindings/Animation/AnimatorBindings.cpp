// The internal call of VeltoEngine.Animator: the hash that names an animator's states, tags and transitions.
#include "Bindings/InternalCallTable.h"
#include "Scripting/ScriptingStrings.h"

#include <zlib.h>

#include <string>

namespace
{
// The standard CRC-32 of the UTF-8 bytes.
int Animator_StringToHash(MonoString* name)
{
    if (name == nullptr)
        return 0;
    const std::string bytes = ScriptingStringToStdString(name);
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return static_cast<int>(static_cast<std::uint32_t>(crc));
}

const InternalCallTable kAnimatorCalls("VeltoEngine.Animator", {INTERNAL_CALL("StringToHash", Animator_StringToHash)});
} // namespace
