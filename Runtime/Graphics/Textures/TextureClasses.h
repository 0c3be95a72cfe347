// Registers the texture classes that files and code create by class.
#pragma once

void RegisterTextureClasses();
