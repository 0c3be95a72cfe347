// Registers the classes of the particle layer with the object model.
#pragma once

void RegisterParticleClasses();
