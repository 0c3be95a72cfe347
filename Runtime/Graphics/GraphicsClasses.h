// Registers the classes of the graphics layer and of every layer below it.
#pragma once

void RegisterGraphicsClasses();
