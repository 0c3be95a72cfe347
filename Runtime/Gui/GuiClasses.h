// Lists the classes of the GUI layer for the next RunClassRegistrations.
#pragma once

void RegisterGuiClasses();
