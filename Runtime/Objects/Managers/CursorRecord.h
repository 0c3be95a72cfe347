// The cursor that the player settings ask for. A touch screen draws none, so it is only
// recorded, from the first cursor set until the player shuts down. Main thread only.
#pragma once

#include "Objects/InstanceID.h"

class Object;

struct CursorRecord
{
    struct Cursor
    {
        InstanceID texture = kNoInstanceID;
        float hotspotX = 0.0f;
        float hotspotY = 0.0f;
    };

    Cursor defaultCursor;
    Cursor currentCursor;
    bool currentIsDefault = false;
};

// Makes `texture` both the default and the current cursor. Null changes neither.
void SetDefaultCursor(const Object* texture, float hotspotX, float hotspotY);

// Null before the first SetDefaultCursor and after ReleaseCursorRecord.
const CursorRecord* GetCursorRecord();

void ReleaseCursorRecord();
