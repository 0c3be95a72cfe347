#pragma once

// Lists the classes of the Graphics layer for the next RunClassRegistrations.
void RegisterGraphicsClasses();
