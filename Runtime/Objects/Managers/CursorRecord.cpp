/*
 * Keeps one optional record, which the first SetDefaultCursor creates and ReleaseCursorRecord
 * empties.
 */
#include "Objects/Managers/CursorRecord.h"

#include "Objects/Object.h"

#include <optional>

namespace
{
std::optional<CursorRecord> s_Record;
}

void SetDefaultCursor(const Object* texture, float hotspotX, float hotspotY)
{
    if (!s_Record)
        s_Record.emplace();
    // The record exists by now, so a first call with null still makes GetCursorRecord answer
    // non-null, with kNoInstanceID as the texture.
    if (texture == nullptr)
        return;

    s_Record->defaultCursor = {texture->GetInstanceID(), hotspotX, hotspotY};
    s_Record->currentCursor = s_Record->defaultCursor;
    s_Record->currentIsDefault = true;
}

const CursorRecord* GetCursorRecord()
{
    return s_Record ? &*s_Record : nullptr;
}

void ReleaseCursorRecord()
{
    s_Record.reset();
}
