#pragma once

// Lists the classes of the Audio layer for the next RunClassRegistrations.
void RegisterAudioClasses();
