// Hands the list of screens to the scripts: the engine assembly's VeltoEngine.Display.RecreateDisplays receives one
// native handle for each screen, the main one first. Without that method nothing is handed over. Main thread, attached
// to the runtime.
#pragma once

#include <cstdint>
#include <span>

void RecreateManagedDisplays(std::span<const std::uintptr_t> handles);
