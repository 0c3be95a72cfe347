// The text that identifies this installation to services that count devices: a random identifier made on the first
// run and kept in the preferences folder, so it stays the same across runs and says nothing about the hardware.
// Main thread only.
#pragma once

#include <string>

// Upper-case hexadecimal in the 8-4-4-4-12 form. Empty when it can be neither read nor made.
const std::string& GetDeviceUniqueIdentifier();

// Reads the identifier from `path`, or makes one and stores it there by way of a temporary file; what lay there without
// an identifier is kept beside it as damaged (DamagedFile.h). For tests.
std::string LoadOrCreateDeviceIdentifier(const std::string& path);
