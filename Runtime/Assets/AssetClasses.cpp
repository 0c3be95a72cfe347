#include "Assets/AssetClasses.h"

#include "Assets/Bundles/AssetBundle.h"
#include "Assets/Loading/PreloadData.h"
#include "Assets/Resources/ResourceManager.h"

void RegisterAssetClasses()
{
    RegisterObjectClass<AssetBundle>();
    RegisterObjectClass<PreloadData>();
    RegisterObjectClass<ResourceManager>();
}
