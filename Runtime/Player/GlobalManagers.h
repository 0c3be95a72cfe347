// Fills the manager context: the global slots from the main data, where slot s has path ID s + 1, and the level slots
// from each level. A manager that the data lacks is made with its defaults. Main thread only.
#pragma once

#include <string>
#include <string_view>

class LoadedObjectLists;

// These three answer an error text, which is empty on success.
// The managers that are needed before there is a graphics device. They must be in the file.
std::string PreloadGlobalManagers(std::string_view fileName);
std::string PlayerLoadGlobalManagers(std::string_view fileName);
// Refills every slot from the live managers; a global slot must find exactly one.
std::string ValidateGlobalManagers();

// Wakes the managers of the lists, which must be registered, and refills every slot.
void LoadManagersFromLoadedObjects(LoadedObjectLists& lists);
void DestroyLevelManagers();

// Pushes the current quality level's texture anisotropy and resolution to the textures; those that change are set
// up again.
void ApplyQualitySettings();
