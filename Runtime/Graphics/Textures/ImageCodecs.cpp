/*
 * Encodes images as PNG and decodes PNG and JPEG data, using libpng and libjpeg. Encoding first
 * copies the image to RGB24 or RGBA32, then collects the library's output in a byte vector.
 * Decoding checks the leading signature, then fills an ARGB32 image from PNG or an RGB24 one from
 * JPEG. Rows are reversed both ways, because images here keep their bottom row first. Library
 * errors are logged and come back as false, by which time a decoder may already have replaced the
 * caller's image.
 */
#include "Graphics/Textures/ImageCodecs.h"

#include "Core/Log/Log.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

// The libraries report errors by a long jump back into the function that set it up. Those functions keep no object
// with a destructor alive across the jump: what they fill lives in the caller's frame or in plain structures.

namespace
{
constexpr std::size_t kPNGReserve = 4096;
// Level 1 favours speed over size in zlib.
constexpr int kPNGCompressionLevel = 1;
// Used only for files that state their own gamma.
constexpr double kScreenGamma = 2.0;
constexpr std::size_t kSignatureBytes = 8;

// PNG writing.
struct PNGOutput
{
    std::vector<std::uint8_t>* bytes;
};

// libpng calls this repeatedly with pieces of the file, which must be appended in order.
void WritePNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<PNGOutput*>(png_get_io_ptr(png));
    output->bytes->insert(output->bytes->end(), data, data + length);
}

// Memory needs no flushing, but a null callback would make libpng fall back to its own flush,
// which expects a stdio file.
void FlushPNG(png_structp) {}

void SilencePNGWarning(png_structp, png_const_charp) {}

// libpng requires that an error handler does not return, so this jumps to the setjmp of the
// running read or write.
void LogPNGError(png_structp png, png_const_charp message)
{
    // The temporary string is destroyed at the end of this statement, before the jump.
    LogError(std::string("PNG: ") + message);
    png_longjmp(png, 1);
}

// Writes rows from the top of the image (its last row) down. False on any libpng error.
bool WritePNGRows(const ImageReference& image, bool hasAlpha, std::vector<std::uint8_t>& output)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, LogPNGError, SilencePNGWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    PNGOutput sink{&output};
    // Errors in the calls below return here with a non-zero value. Bytes already written stay in
    // the output, and EncodeImageToPNG clears them.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sink, WritePNGBytes, FlushPNG);
    png_set_compression_level(png, kPNGCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 hasAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = image.height - 1; y >= 0; --y)
        png_write_row(png, image.GetRow(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// PNG reading.
struct PNGInput
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

// position never exceeds size, so the subtraction cannot wrap, whereas adding length to position
// could. png_error does not return, so the copy runs only when enough bytes remain.
void ReadPNGBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* input = static_cast<PNGInput*>(png_get_io_ptr(png));
    if (input->size - input->position < length)
        png_error(png, "the data ends inside the image");
    std::memcpy(data, input->data + input->position, length);
    input->position += length;
}

struct PNGReadState
{
    int width = 0;
    int height = 0;
    std::uint8_t* pixels = nullptr;
    std::size_t rowBytes = 0;
    png_bytep* rows = nullptr;
};

// Reads into rows that `allocate` provides once the size is known. Returns false on a libpng error.
bool ReadPNGRows(PNGInput& input, int maxSide, Image& image)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, LogPNGError, SilencePNGWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PNGReadState state;
    PNGReadState* volatile statePointer = &state;
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        std::free(statePointer->rows);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, ReadPNGBytes);
    // Larger images fail while the header is read, before any pixel memory is requested.
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_read_info(png, info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // These settings turn every PNG layout into four eight-bit channels: 16-bit samples lose their
    // low byte, and palettes and greys become RGB.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // A transparency chunk counts as alpha because it was expanded into a channel above.
    const bool hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // ARGB32 wants alpha first: an opaque filler goes before RGB, while existing alpha moves from
    // the end to the front.
    if (!hasAlpha)
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    else
        png_set_swap_alpha(png);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma) != 0)
        png_set_gamma(png, kScreenGamma, fileGamma);
    png_set_interlace_handling(png);
    // Must follow all the settings above, since it makes the row size reported below that of the
    // converted pixels.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
        png_error(png, "unexpected row size");

    // The image's rows, bottom-up: the file's first row is the image's last.
    state.width = static_cast<int>(width);
    state.height = static_cast<int>(height);
    image = Image(state.width, state.height, kTexFormatARGB32);
    if (!image.IsAddressable())
        png_error(png, "out of memory");
    state.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
    if (state.rows == nullptr)
        png_error(png, "out of memory");
    // With a height of 4, the file's row 0 goes to image row 3. The pointers let libpng write
    // straight into the image, and revisit rows for interlaced files.
    for (png_uint_32 y = 0; y < height; ++y)
        state.rows[y] = image.GetRow(static_cast<int>(height - 1 - y));
    png_read_image(png, state.rows);
    png_read_end(png, nullptr);
    std::free(state.rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// JPEG reading.
struct JPEGError
{
    // Must stay the first member: EndJPEGAttempt casts the library's pointer to it back to the
    // whole structure.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process.
void EndJPEGAttempt(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, message);
    LogError(std::string("JPEG: ") + message);
    std::longjmp(reinterpret_cast<JPEGError*>(info->err)->jump, 1);
}

// Drops warnings as well as trace messages, so damaged data that libjpeg can work around still
// decodes, without a log entry.
void SilenceJPEGMessage(j_common_ptr, int) {}

bool ReadJPEGRows(const std::uint8_t* data, std::size_t size, int maxSide, Image& image)
{
    jpeg_decompress_struct info{};
    JPEGError error{};
    // Fills in every handler, so the two replacements must come after it.
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = EndJPEGAttempt;
    error.manager.emit_message = SilenceJPEGMessage;
    if (setjmp(error.jump) != 0)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Grey stays at one component and is widened below. A file that libjpeg cannot convert to RGB,
    // such as a CMYK one, ends in the error path.
    if (info.num_components == 1)
        info.out_color_space = JCS_GRAYSCALE;
    else
        info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int components = info.output_components;
    const auto width = static_cast<int>(info.output_width);
    const auto height = static_cast<int>(info.output_height);
    if ((components != 1 && components != 3) || width <= 0 || height <= 0 || width > maxSide || height > maxSide)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    image = Image(width, height, kTexFormatRGB24);
    if (!image.IsAddressable())
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // One scanline at a time, from the top row down; grey values become three equal channels.
    JSAMPROW line = static_cast<JSAMPROW>(std::malloc(static_cast<std::size_t>(width) * components));
    if (line == nullptr)
    {
        jpeg_destroy_decompress(&info);
        return false;
    }
    JSAMPROW* volatile linePointer = &line;
    // Replaces the earlier jump target, because from here on an error must also free the line
    // buffer.
    if (setjmp(error.jump) != 0)
    {
        std::free(*linePointer);
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height)
    {
        // Taken before the read, which advances output_scanline. With a height of 4, scanline 0
        // goes to row 3.
        const int y = height - 1 - static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, &line, 1);
        std::uint8_t* row = image.GetRow(y);
        for (int x = 0; x < width; ++x)
        {
            for (int channel = 0; channel < 3; ++channel)
                row[x * 3 + channel] = line[components == 1 ? x : x * 3 + channel];
        }
    }
    jpeg_finish_decompress(&info);
    std::free(line);
    jpeg_destroy_decompress(&info);
    return true;
}
} // namespace

bool EncodeImageToPNG(const ImageReference& image, std::vector<std::uint8_t>& output)
{
    output.clear();
    if (!image.IsAddressable())
        return false;
    // Only these two formats are written as RGB; every other one is written with an alpha channel.
    const bool hasAlpha = image.format != kTexFormatRGB24 && image.format != kTexFormatRGB565;
    Image converted(image.width, image.height, hasAlpha ? kTexFormatRGBA32 : kTexFormatRGB24);
    ImageReference::BlitImage(converted, image, kBlitCopy);
    output.reserve(kPNGReserve);
    if (!WritePNGRows(converted, hasAlpha, output))
        output.clear();
    // An empty vector stands for failure, so the result and the output always agree.
    return !output.empty();
}

// The string is replaced even on failure, and is then empty.
bool EncodeImageToPNGString(const ImageReference& image, std::string& output)
{
    std::vector<std::uint8_t> bytes;
    const bool encoded = EncodeImageToPNG(image, bytes);
    output.assign(bytes.begin(), bytes.end());
    return encoded;
}

bool HasPNGSignature(const std::uint8_t* data, std::size_t size)
{
    // The size test comes first because png_sig_cmp reads all eight bytes.
    return data != nullptr && size >= kSignatureBytes && png_sig_cmp(data, 0, kSignatureBytes) == 0;
}

// Tests the start-of-image marker and the 0xFF that opens the next marker.
bool HasJPEGSignature(const std::uint8_t* data, std::size_t size)
{
    return data != nullptr && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodePNG(const std::uint8_t* data, std::size_t size, int maxSide, Image& image)
{
    if (!HasPNGSignature(data, size))
        return false;
    // Reading starts at 0, signature included, since libpng expects to read it itself.
    PNGInput input{data, size, 0};
    return ReadPNGRows(input, maxSide, image);
}

bool DecodeJPEG(const std::uint8_t* data, std::size_t size, int maxSide, Image& image)
{
    if (!HasJPEGSignature(data, size))
        return false;
    return ReadJPEGRows(data, size, maxSide, image);
}
