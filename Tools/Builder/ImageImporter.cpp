/*
 * Decodes a PNG or JPEG file, or draws an SVG, and fills a new Texture2D with the pixels.
 * ImportImage reads the format and sampling choices, has LoadSourceImage pick the decoder by file
 * ending, and only then creates the texture, so an unknown format or an undecodable image fails
 * before the document gains an object. RasteriseSVG does the SVG drawing and turns Cairo's pixel
 * layout into that of Image. Problems are reported on the node that caused them.
 */
#include "Tools/Builder/ImageImporter.h"

#include "Graphics/Textures/ImageCodecs.h"
#include "Graphics/Textures/Texture2D.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <type_traits>

namespace fs = std::filesystem;

namespace
{
const std::map<std::string, TextureFormat> kFormats = {
    {"Alpha8", kTexFormatAlpha8},     {"ARGB4444", kTexFormatARGB4444}, {"RGB24", kTexFormatRGB24},
    {"RGBA32", kTexFormatRGBA32},     {"ARGB32", kTexFormatARGB32},     {"RGB565", kTexFormatRGB565},
    {"RGBA4444", kTexFormatRGBA4444}, {"BGRA32", kTexFormatBGRA32},
};
const std::map<std::string, int> kWrapModes = {{"repeat", GLTextureSettings::kWrapRepeat},
                                               {"clamp", GLTextureSettings::kWrapClamp}};
const std::map<std::string, int> kFilterModes = {{"nearest", GLTextureSettings::kFilterNearest},
                                                 {"bilinear", GLTextureSettings::kFilterBilinear},
                                                 {"trilinear", GLTextureSettings::kFilterTrilinear}};

// Answers the fallback for an absent node and fails with the list of accepted names for an unknown
// one. std::type_identity_t keeps the fallback out of template deduction, so the map alone settles
// Value: with kWrapModes it is int, and the enumerator passed as fallback converts to it.
template <class Value>
Value Choose(const SourceNode& node, const std::map<std::string, Value>& choices, std::type_identity_t<Value> fallback)
{
    if (!node.IsPresent())
        return fallback;
    const auto found = choices.find(node.GetText());
    if (found == choices.end())
    {
        std::string names;
        for (const auto& [name, value] : choices)
            names += (names.empty() ? "" : ", ") + name;
        node.Fail("expected one of " + names);
    }
    return found->second;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path, const SourceNode& where)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        where.Fail("cannot read " + path.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lets std::unique_ptr give up a GObject by dropping its reference; such an object must not be
// freed with delete.
struct FreeGObject
{
    void operator()(void* object) const { g_object_unref(object); }
};

Image LoadSourceImage(const SourceNode& description, const fs::path& folder)
{
    const SourceNode source = description["source"];
    const fs::path path = folder / source.GetText();
    const std::string extension = path.extension().string();
    // The comparison is case-sensitive, so "a.PNG" matches no decoder and ends at the failure
    // below.
    if (extension == ".svg")
    {
        // Zeros ask RasteriseSVG for the file's own size and stay in place when the description
        // gives none.
        int width = 0;
        int height = 0;
        if (const SourceNode size = description["size"]; size.IsPresent())
        {
            const std::vector<SourceNode> sides = size.GetItems();
            if (sides.size() != 2)
                size.Fail("expected [width, height]");
            width = sides[0].As<int>("a width");
            height = sides[1].As<int>("a height");
        }
        return RasteriseSVG(path, width, height, source);
    }
    // A size on a PNG or JPEG is refused rather than ignored, because these images keep the
    // dimensions they were saved with.
    if (description["size"].IsPresent())
        description["size"].Fail("only an SVG is drawn at a size of its choosing");
    const std::vector<std::uint8_t> bytes = ReadFile(path, source);
    Image image;
    if (extension == ".png" && DecodePNG(bytes.data(), bytes.size(), Texture2D::kMaxSide, image))
        return image;
    if ((extension == ".jpg" || extension == ".jpeg") &&
        DecodeJPEG(bytes.data(), bytes.size(), Texture2D::kMaxSide, image))
        return image;
    source.Fail("cannot read " + path.string() + " as a PNG, JPEG or SVG file");
}
} // namespace

Image RasteriseSVG(const fs::path& path, int width, int height, const SourceNode& where)
{
    // GLib needs the error pointer to be null before a call. It is still null after a successful
    // load, so the drawing call below can use it again.
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, FreeGObject> handle(rsvg_handle_new_from_file(path.c_str(), &error));
    if (!handle)
    {
        // The text is copied first because g_clear_error frees the error that owns it.
        const std::string message = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        where.Fail("cannot read the SVG " + path.string() + ": " + message);
    }
    // One side of zero or less is enough to drop both: 0 x 200 also takes the file's own size.
    if (width <= 0 || height <= 0)
    {
        double ownWidth = 0.0;
        double ownHeight = 0.0;
        if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &ownWidth, &ownHeight))
            where.Fail("the SVG has no size of its own: give one with size: [width, height]");
        // Fractions round up, so 20.2 x 9.5 becomes 21 x 10 and a size below one pixel still gives
        // one.
        width = static_cast<int>(std::ceil(ownWidth));
        height = static_cast<int>(std::ceil(ownHeight));
    }
    // Checked for given and intrinsic sizes alike, before any surface or image of that size is
    // allocated.
    if (width <= 0 || height <= 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        where.Fail("the SVG's size is out of range");

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle.get(), cairo, &viewport, &error);
    cairo_destroy(cairo);
    // Pending drawing has to reach the surface's memory before the pixels are read directly.
    cairo_surface_flush(surface);
    if (!drawn)
    {
        const std::string message = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        // The surface is a plain pointer without an owner, so it is released by hand before Fail
        // leaves the function.
        cairo_surface_destroy(surface);
        where.Fail("cannot draw the SVG " + path.string() + ": " + message);
    }

    // Cairo's pixels are premultiplied 32-bit words, top row first.
    Image image(width, height, kTexFormatRGBA32);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    // The stride is in bytes and may exceed width * 4, so rows are found through it and not
    // through the width.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y)
    {
        const auto* from = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        // Flips the picture, since Image keeps its bottom row first: with a height of 4, Cairo's
        // row 0 goes to row 3 and row 3 to row 0.
        std::uint8_t* to = image.GetRow(height - 1 - y);
        for (int x = 0; x < width; ++x)
        {
            // Read as a whole word, alpha is in the top eight bits, then red, green and blue,
            // whatever the byte order of the machine.
            const std::uint32_t word = from[x];
            const int alpha = static_cast<int>(word >> 24);
            // Divides the alpha back out; adding half of it rounds to the nearest value. A channel
            // of 64 at alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 would divide by zero, and
            // its colour is lost anyway, so it becomes black.
            const auto unpremultiply = [alpha](std::uint32_t channel) {
                return static_cast<std::uint8_t>(alpha == 0 ? 0 : (channel * 255 + alpha / 2) / alpha);
            };
            to[x * 4 + 0] = unpremultiply((word >> 16) & 0xFF);
            to[x * 4 + 1] = unpremultiply((word >> 8) & 0xFF);
            to[x * 4 + 2] = unpremultiply(word & 0xFF);
            to[x * 4 + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

Texture2D& ImportImage(Document& document, const SourceNode& description, const fs::path& folder)
{
    // A key that gets read here or in LoadSourceImage has to be in this list too.
    description.AllowOnly({"source", "size", "format", "mipMaps", "wrap", "filter", "readable", "aniso"});
    const TextureFormat format = Choose(description["format"], kFormats, kTexFormatRGBA32);
    const bool mipMaps = description["mipMaps"].IsPresent() && description["mipMaps"].As<bool>("true or false");
    const int wrap = Choose(description["wrap"], kWrapModes, GLTextureSettings::kWrapRepeat);
    const int filter = Choose(description["filter"], kFilterModes, GLTextureSettings::kFilterBilinear);
    Image image = LoadSourceImage(description, folder);

    auto& texture = static_cast<Texture2D&>(document.Create(ClassID::Texture2D));
    if (!texture.InitTexture(image.width, image.height, format, mipMaps ? Texture2D::kMipmapMask : 0, 1))
        description.Fail("the image cannot be made into a texture");
    // Brings the pixels to the texture's format at an unchanged size, ahead of the copy into the
    // texture's own memory.
    ReformatImage(image, image.width, image.height, format, kBlitCopy);
    ImageReference level;
    texture.GetImageReference(&level, 0, 0);
    ImageReference::BlitImage(level, image, kBlitCopy);
    // Has to follow the copy, because the smaller levels are computed from the full-size pixels.
    texture.RebuildMipMap();

    GLTextureSettings& settings = texture.GetSettings();
    settings.m_WrapMode = wrap;
    settings.m_FilterMode = filter;
    // Without the key the texture keeps the value it was created with; the same goes for
    // "readable" below.
    if (description["aniso"].IsPresent())
        settings.m_Aniso = description["aniso"].As<int>("a whole number");
    if (description["readable"].IsPresent())
        texture.SetIsReadable(description["readable"].As<bool>("true or false"));
    return texture;
}
