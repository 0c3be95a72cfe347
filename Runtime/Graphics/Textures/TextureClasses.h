// Registers the texture classes that files and code create by class, and gives the device the software decoder of
// the compressed formats.
#pragma once

void RegisterTextureClasses();
