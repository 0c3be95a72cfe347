// Packs serialized files into the container in which a bundle is downloaded.
#pragma once

#include "Tools/Builder/Bytes.h"

#include <string>

enum class BundleCompression
{
    Raw,
    Lzma
};

struct BundledFile
{
    std::string name;
    Bytes bytes;
};

// Compressing is slow, so `previous`, the container as last built, is the answer when it holds the same files.
Bytes PackBundle(const std::vector<BundledFile>& files, BundleCompression compression, Bytes previous);
