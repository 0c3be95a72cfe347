// A clip fed by a web request: the request as the clip and its streams read it, from their own threads, under the
// request's data lock. The clip holds one reference of the request.
#pragma once

#include "Audio/AudioClip.h"
#include "Audio/AudioType.h"

class WWW;

// Binds the clip to the request: whole once it has arrived, or with `stream` decoded while it arrives. `type`
// Unknown is told from the address. False, logged, when the type cannot be told or cannot be streamed. Main thread.
bool InitFromWWW(AudioClip& clip, WWW& request, bool stream, AudioType type);
