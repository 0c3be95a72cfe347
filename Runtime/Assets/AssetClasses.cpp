#include "Assets/AssetClasses.h"

void RegisterAssetClasses() {}
