/*
 * Hands four asset classes to RegisterObjectClass as template arguments, so the full header of
 * each is included here.
 */
#include "Assets/AssetClasses.h"

#include "Assets/Bundles/AssetBundle.h"
#include "Assets/Loading/PreloadData.h"
#include "Assets/Resources/ResourceManager.h"
#include "Assets/Resources/TextAsset.h"

void RegisterAssetClasses()
{
    RegisterObjectClass<AssetBundle>();
    RegisterObjectClass<PreloadData>();
    RegisterObjectClass<ResourceManager>();
    RegisterObjectClass<TextAsset>();
}
