// Numbers to and from text, the same in every locale. Nothing is read past the end of a text. Any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

std::string IntToString(int value);

// The leading decimal number after any white space, or 0. One too large for an int gives the nearest that fits.
int StringToInt(std::string_view text);

// Reads a sign, digits, a point and more digits, each optional. No white space and no exponent.
float SimpleStringToFloat(std::string_view text, int* consumedCount = nullptr);

// Fills `bytes` from pairs of lower-case hexadecimal digits. If the text is too short, the rest is zero and the
// answer false.
bool HexStringToBytes(std::string_view text, std::span<std::uint8_t> bytes);

// An engine version as a number that orders releases: "4.2.0f4" is 0x04208004. From the top, each four bits hold two
// digits of the major version, the minor, the fix, the release type and three digits of the build. "" is 0.
std::uint32_t GetNumericVersion(std::string_view text);
