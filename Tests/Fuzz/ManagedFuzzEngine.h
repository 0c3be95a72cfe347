// What the fuzz targets of the game's managed readers run on: the real script runtime, started on a data folder
// whose scripting manager loads the engine's assembly, the game's and FuzzedReaders.dll (Tests/Fuzz/Managed), with the
// global managers loaded and a home folder of its own, which holds what the readers write. It starts on first use
// and lives until the process ends, since the runtime cannot start twice. Main thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ManagedFuzzEngine
{
// Starts the engine before the first input, and runs FuzzedReaders.Prepare(), so that what they make once is not taken
// for a leak of that input.
void Start();

// Calls the static method FuzzedReaders.`method`(byte[]) with the bytes. Anything that the method throws aborts with
// its text, so that the fuzzer keeps the input.
void Read(std::string_view method, std::span<const std::uint8_t> data);
} // namespace ManagedFuzzEngine
