#include "Objects/ObjectClasses.h"

#include "Objects/EditorExtension.h"
#include "Objects/NamedObject.h"

void RegisterObjectClasses()
{
    RegisterObjectClass<EditorExtension>();
    RegisterObjectClass<NamedObject>();
}
