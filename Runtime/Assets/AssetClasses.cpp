#include "Assets/AssetClasses.h"

#include "Assets/Loading/PreloadData.h"
#include "Assets/Resources/ResourceManager.h"

void RegisterAssetClasses()
{
    RegisterObjectClass<PreloadData>();
    RegisterObjectClass<ResourceManager>();
}
