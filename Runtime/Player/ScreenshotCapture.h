// Screenshots that scripts ask for: the request waits until the main screen next presents, is captured from the
// finished frame (plain, or N times larger by rendering the frame N x N times with sub-pixel offsets) and written
// as a 24-bit RGB PNG file by one writer thread, one file at a time. Capture runs on the main thread; encoding and
// writing on the writer thread, which owns its job.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Four bytes a pixel, rows from the bottom as the framebuffer holds them.
struct ScreenshotImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Whether a request waits for the next present.
bool IsScreenshotPending();
// Captures the pending request from the bound framebuffer, hands it to the writer and drops the request. Logs
// "Failed to capture screen shot" when nothing could be captured.
void CaptureScreenshotNow();
// Waits for the file being written; the player calls it at shutdown.
void WaitForScreenshotWriter();

// The size of a capture enlarged `factor` times; false when it would not fit the image's counts and sizes.
bool GetSupersampledSize(int width, int height, int factor, int& largeWidth, int& largeHeight);
// Places a tile captured with the sub-pixel offset (`column`, `row`) into the large image: tile pixel (x, y) lands at
// (x * factor + column, y * factor + row).
void PlaceSupersampledTile(const ScreenshotImage& tile, int factor, int column, int row, ScreenshotImage& large);
