// Reads a rectangle of the bound framebuffer, for screenshots, until the graphics device offers its own capture.
// Main thread only.
#pragma once

#include <cstdint>

// Fills width x height pixels of four bytes, rows from the bottom; false when the rectangle is empty or GL failed.
bool CaptureBoundFramebuffer(int x, int y, int width, int height, std::uint8_t* rgba);
