// How many times meshes have filled their shared VBO's vertices since start-up: a test's way of telling that a frame
// uploaded no mesh. Main thread only.
#pragma once

#include <cstdint>

std::uint64_t GetMeshVertexUploadCount();
