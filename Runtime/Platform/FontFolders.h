// The folders in which the device keeps its font files, in the order they are searched. On the desktop they are the
// fonts bundled beside the game (Data/Fonts), the phone's font folder, the system's font folders and the user's;
// each named folder comes with every folder below it, since the font scan does not descend. Main thread only.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> GetFontFolders();
// Puts other folders in place of the device's own, as they are given (no folders below them are added); an empty
// list gives the device's own again. For tests and tools.
void SetFontFolders(std::vector<std::string> folders);
