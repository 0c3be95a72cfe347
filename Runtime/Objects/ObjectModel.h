// Brings the object model up and down in one go, for programs that use it without the player, whose start-up has
// other work between the steps. Main thread only.
#pragma once

#include <functional>

// `registerMoreClasses` calls RegisterObjectClass for the classes that this layer does not define.
void InitializeObjectModel(const std::function<void()>& registerMoreClasses = {});

// Destroy all objects first.
void CleanupObjectModel();
