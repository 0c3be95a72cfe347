#pragma once

// Lists the classes of the Graphics layer for the next RunClassRegistrations.
void RegisterGraphicsClasses();

// What the device's resource reload does after its vertex buffers: the textures upload again, every shader is parsed
// again, and the render textures make their surfaces when next used. The player installs it on the device.
void ReloadGraphicsResources();
