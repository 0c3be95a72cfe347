/*
 * Derives a sound's type from its address by isolating the extension and looking it up in a small
 * table, and singles out the tracker types.
 */
#include "Audio/AudioType.h"

#include <algorithm>
#include <cctype>
#include <string>

AudioType GetAudioTypeFromAddress(std::string_view address)
{
    // Cut first, so dots and slashes in a query do not count: "a/b.ogg?x=1.mp3" becomes "a/b.ogg".
    address = address.substr(0, address.find_first_of("?#"));
    const std::size_t dot = address.rfind('.');
    const std::size_t slash = address.rfind('/');
    // A dot before the last slash belongs to a folder, as in "music.v2/clip".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return AudioType::Unknown;
    std::string extension(address.substr(dot + 1));
    // Passing the letter as unsigned char matters: std::tolower is undefined for negative values
    // other than EOF.
    std::ranges::transform(extension, extension.begin(),
                           [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    struct Extension
    {
        const char* text;
        AudioType type;
    };
    constexpr Extension kExtensions[] = {
        {"wav", AudioType::Wav},  {"ogg", AudioType::OggVorbis}, {"mp3", AudioType::Mpeg}, {"mp2", AudioType::Mpeg},
        {"aif", AudioType::Aiff}, {"aiff", AudioType::Aiff},     {"xm", AudioType::Xm},    {"it", AudioType::It},
        {"mod", AudioType::Mod},  {"s3m", AudioType::S3m},
    };
    for (const Extension& known : kExtensions)
        if (extension == known.text)
            return known.type;
    return AudioType::Unknown;
}

bool IsTrackerAudioType(AudioType type)
{
    return type == AudioType::Xm || type == AudioType::It || type == AudioType::Mod || type == AudioType::S3m;
}
