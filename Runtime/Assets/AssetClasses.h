#pragma once

// Lists the classes of the Assets layer for the next RunClassRegistrations.
void RegisterAssetClasses();
