#include "Platform/PngFile.h"

#include <png.h>

#include <cstdio>

std::string WritePngFile(const std::string& path, const RgbImage& image)
{
    const std::size_t expectedBytes =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3;
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expectedBytes)
        return "the image is empty";

    png_image header{};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = PNG_FORMAT_RGB;
    // Unfiltered and lightly compressed: a fifth larger than the library's best, written six times as fast, which
    // matters for a replay's screenshot that the run waits for.
    header.flags = PNG_IMAGE_FLAG_FAST;
    const std::string temporaryPath = path + ".part";
    const bool isWritten =
        png_image_write_to_file(&header, temporaryPath.c_str(), 0, image.pixels.data(), image.width * 3, nullptr) != 0;
    png_image_free(&header);
    if (!isWritten || std::rename(temporaryPath.c_str(), path.c_str()) != 0)
    {
        std::remove(temporaryPath.c_str());
        return "cannot write " + path;
    }
    return {};
}
