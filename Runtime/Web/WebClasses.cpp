/*
 * Makes the network layer's one class known to the object system.
 */
#include "Web/WebClasses.h"

#include "Objects/ObjectClass.h"
#include "Web/Network/MasterServerInterface.h"

void RegisterWebClasses()
{
    RegisterObjectClass<MasterServerInterface>();
}
