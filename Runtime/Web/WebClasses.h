// Registers the classes of the web and network layer.
#pragma once

void RegisterWebClasses();
