// The classes of procedural materials. The player registers none of them and makes no generation queue; tests and
// tools that want procedural textures register them and make the queue themselves.
#pragma once

void RegisterProceduralClasses();
