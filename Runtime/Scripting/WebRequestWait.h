// How a coroutine waits for a web request that it yielded. Requests belong to a higher layer, so the player installs
// the wait; without one, a coroutine that yields a request ends there. Main thread only.
#pragma once

#include "Objects/Managers/DelayedCall.h"

// Runs `continuation`(object, userData) once the request is done, then `cleanup`(userData); only `cleanup` when the
// object goes first.
using WebRequestWait = void (*)(void* request, DelayedCallback continuation, Object* object, void* userData,
                                DelayedCallCleanUp cleanup);

void SetWebRequestWait(WebRequestWait wait);
WebRequestWait GetWebRequestWait();
