// Registers the classes of the animation layer with the object model.
#pragma once

void RegisterAnimationClasses();
