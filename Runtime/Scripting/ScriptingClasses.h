#pragma once

// Lists the classes of the Scripting layer, and those of the layers below it, for the next RunClassRegistrations.
void RegisterScriptingClasses();
