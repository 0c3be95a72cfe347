/*
 * Checks a sound file's ending and contents, then stores its bytes, still encoded, in the clip.
 */
#include "Tools/Builder/SoundImporter.h"

#include "Audio/AudioClip.h"
#include "Audio/SoundDecoder.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace
{
// The clip's "m_Type" for each ending.
const std::map<std::string, int> kTypesByEnding = {{".mp3", 13}, {".ogg", 14}, {".wav", 20}};
} // namespace

void ImportSound(const std::filesystem::path& soundFile, AudioClip& clip)
{
    // The ending is compared exactly, so ".WAV" is refused.
    const auto type = kTypesByEnding.find(soundFile.extension().string());
    if (type == kTypesByEnding.end())
        throw BuildError(soundFile.string() + ": a sound must be a .wav, .ogg or .mp3 file");
    std::ifstream file(soundFile, std::ios::binary);
    if (!file)
        throw BuildError(soundFile.string() + ": the file cannot be read");
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    // The decoded sound is dropped; decoding only proves that the file can be read.
    if (DecodeSound(bytes, soundFile.string()) == nullptr)
        throw BuildError(soundFile.string() + ": the sound cannot be decoded");
    // The clip is first changed here, so a refused file leaves it as it was.
    clip.m_Type = type->second;
    clip.m_AudioData.assign(bytes.data(), bytes.data() + bytes.size());
}
