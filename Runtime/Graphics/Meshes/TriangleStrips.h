// Triangle strips: reading a strip as a triangle list, and building one strip that covers a triangle list. In a
// strip of n indices triangle k is (s[k], s[k+1], s[k+2]) for even k and (s[k+1], s[k], s[k+2]) for odd k; a
// window with a repeated index is degenerate and yields nothing, which is how separate strips are joined into one.
// Pure functions over the caller's memory; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::size_t CountTrianglesInStrip(const std::uint16_t* strip, std::size_t count);
std::size_t CountTrianglesInStrip(const std::uint32_t* strip, std::size_t count);

// `out` must hold 3 * CountTrianglesInStrip indices. The winding follows the parity of each window in the strip.
void DestripifyIndices(const std::uint16_t* strip, std::size_t count, std::uint16_t* out);
void DestripifyIndices(const std::uint16_t* strip, std::size_t count, std::uint32_t* out);
void DestripifyIndices(const std::uint32_t* strip, std::size_t count, std::uint32_t* out);

void AppendStripAsTriangles(const std::uint16_t* strip, std::size_t count, std::vector<std::int32_t>& out);
void AppendStripAsTriangles(const std::uint32_t* strip, std::size_t count, std::vector<std::int32_t>& out);

// One strip over all the triangles, each keeping its winding. False with an empty strip for an empty list, and when
// an edge is shared by three or more triangles.
bool BuildTriangleStrip(const std::int32_t* triangles, std::size_t indexCount, std::vector<std::int32_t>& strip);
