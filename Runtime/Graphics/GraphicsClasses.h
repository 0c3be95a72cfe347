// Lists the classes of the Graphics layer for the object model; those of the layers below are listed apart.
#pragma once

void RegisterGraphicsClasses();
