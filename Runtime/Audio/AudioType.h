// The kinds of encoded sound a script names when it makes a clip from a download. The numbers are those of the
// managed enum VeltoEngine.AudioType.
#pragma once

#include <string_view>

enum class AudioType
{
    Unknown = 0,
    Aiff = 2,
    It = 10,
    Mod = 12,
    Mpeg = 13,
    OggVorbis = 14,
    S3m = 17,
    Wav = 20,
    Xm = 21,
};

// The type that the address's file extension names (before any query or fragment); Unknown when none does.
AudioType GetAudioTypeFromAddress(std::string_view address);
// Tracker music: it must have arrived whole before it plays.
bool IsTrackerAudioType(AudioType type);
