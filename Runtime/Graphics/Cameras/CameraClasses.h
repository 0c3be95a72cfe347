#pragma once

// Lists the classes of cameras, lights and renderers for the next RunClassRegistrations.
void RegisterCameraClasses();
