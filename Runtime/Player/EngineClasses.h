// The engine's classes above the object model's own, registered by every program that runs the engine: the player,
// the content builder and the test programs. A new layer with classes adds its registration here once.
#pragma once

void RegisterEngineClasses();
