/*
 * Makes the package, material and texture classes known to the object system in one call, so
 * callers need not include their headers.
 */
#include "Graphics/Procedural/ProceduralClasses.h"

#include "Graphics/Procedural/ProceduralMaterial.h"
#include "Graphics/Procedural/ProceduralTexture.h"
#include "Graphics/Procedural/SubstanceArchive.h"
#include "Objects/ObjectClass.h"

void RegisterProceduralClasses()
{
    RegisterObjectClass<SubstanceArchive>();
    RegisterObjectClass<ProceduralMaterial>();
    RegisterObjectClass<ProceduralTexture>();
}
