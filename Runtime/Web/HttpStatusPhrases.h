// The engine's own words for HTTP status codes, used in the error text of a refused reply, whatever the server wrote.
#pragma once

#include <string_view>

// "Unknown status" for a code without a phrase.
std::string_view GetHttpStatusPhrase(int code);
