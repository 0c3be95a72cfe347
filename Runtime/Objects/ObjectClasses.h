// The list of the classes that this layer defines.
#pragma once

// Call once at start-up, before RunClassRegistrations.
void RegisterObjectClasses();
