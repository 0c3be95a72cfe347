// Reads a sound file (WAV, Ogg Vorbis or MP3, by its ending) into a clip: its bytes become the clip's stored data,
// which the engine decodes when the clip loads. A file that is missing or does not decode stops the build.
#pragma once

#include "Tools/Builder/SourceNode.h"

#include <filesystem>

class AudioClip;

void ImportSound(const std::filesystem::path& soundFile, AudioClip& clip);
