// The font files the builder embeds, by family: a small table over the folders of the Debian font packages the build
// depends on (DejaVu for Latin, IPA Gothic for Japanese).
#pragma once

#include <string>
#include <string_view>

// The path of the file of a family, or empty. Names compare without regard to ASCII case.
std::string FindFontPackageFile(std::string_view family);
