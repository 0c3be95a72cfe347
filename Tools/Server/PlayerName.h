#pragma once

// What a player's name may be. Names are shown to other players in rankings, so a name must be seen as what it is:
// 1 to 12 characters of readable UTF-8, at least one of which shows, and none of the characters that steer or hide
// text (controls, format characters such as zero-width and direction marks, noncharacters), and only characters of the
// scripts the game draws as written: Latin, Greek, Cyrillic and Japanese letters, fullwidth forms, digits, punctuation,
// common symbols and spaces, without combining marks, as the table Content/Tables/PlayerNameCharacters.txt lists them
// for the game's name field too. A name registered before keeps its characters: only new names are checked.
#include <optional>
#include <string>
#include <string_view>

// Nothing for a name that may be used, else the refusal's text, which the game shows to the player.
std::optional<std::string> NameRefusal(std::string_view name);
