// The stored records of procedural materials and textures: an input of a package graph with its description and
// current value, the content hash, the layout of baked pixels, and one generated texture as the generator hands it
// over. Plain values; their owners say who may touch them on which thread.
#pragma once

#include "Graphics/Textures/Texture2D.h"
#include "Objects/PPtr.h"

#include <array>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

struct SubstanceValue
{
    std::array<float, 4> scalar{};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(scalar[0], "scalar[0]");
        transfer.Transfer(scalar[1], "scalar[1]");
        transfer.Transfer(scalar[2], "scalar[2]");
        transfer.Transfer(scalar[3], "scalar[3]");
        transfer.Transfer(texture, "texture");
    }
};

struct SubstanceEnumItem
{
    int value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "value");
        transfer.Transfer(text, "text");
    }
};

struct SubstanceInput
{
    // `type` values.
    static constexpr int kTypeEnumeration = 7;
    static constexpr int kTypeTexture = 8;
    // `internalType` of an image input.
    static constexpr int kInternalImage = 5;
    // `flags` bits.
    static constexpr std::uint32_t kValueStored = 0x2;
    static constexpr std::uint32_t kClearedOnRead = 0x4;
    static constexpr std::uint32_t kSendToGenerator = 0x8;
    static constexpr std::uint32_t kClamp = 0x10;
    static constexpr std::uint32_t kNotFound = 0xFFFFFFFFu;

    std::string name;
    std::string label;
    std::string group;
    int type = 1;
    SubstanceValue value;
    int internalType = 0;
    std::uint32_t internalIndex = 0;
    std::uint32_t internalIdentifier = 0;
    // The identifier in the linked data; never stored.
    std::uint32_t linkedIdentifier = 0;
    float minimum = std::numeric_limits<float>::lowest();
    float maximum = std::numeric_limits<float>::max();
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    std::uint32_t flags = kSendToGenerator;
    std::set<std::uint32_t> alteredTexturesUID;

    static const char* GetTypeString() { return "SubstanceInput"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(label, "label");
        transfer.Transfer(group, "group");
        transfer.Transfer(type, "type");
        transfer.Transfer(value, "value");
        transfer.Transfer(internalType, "internalType");
        transfer.TransferWithTypeName(internalIndex, "internalIndex", "unsigned int");
        transfer.TransferWithTypeName(internalIdentifier, "internalIdentifier", "unsigned int");
        transfer.Transfer(minimum, "minimum");
        transfer.Transfer(maximum, "maximum");
        transfer.Transfer(step, "step");
        transfer.TransferWithTypeName(flags, "flags", "unsigned int");
        transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
        transfer.Transfer(enumValues, "enumValues");
    }

    // How many components a numeric value has, and whether they are integers; 0 for image and other inputs.
    static int CountComponents(int internalType);
    static bool IsIntegerType(int internalType);

    // Rounds, clamps or replaces a value before it is stored, as the input's kind asks.
    static void NormalizeValue(const SubstanceInput& input, std::array<float, 4>& value);
};

struct Hash128
{
    std::array<std::uint8_t, 16> bytes{};

    static const char* GetTypeString() { return "Hash128"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kNames[] = {
            "bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
            "bytes[8]", "bytes[9]", "bytes[10]", "bytes[11]", "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};

// The layout of baked pixels. A format of 48 is none.
struct TextureParameters
{
    static constexpr int kNoFormat = 48;

    int width = 0;
    int height = 0;
    int mipLevels = 0;
    int textureFormat = kNoFormat;

    static const char* GetTypeString() { return "TextureParameters"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// One generated texture: every level, largest first, in a buffer that the queue's job owns.
struct SubstanceTextureOutput
{
    std::uint8_t* buffer = nullptr;
    std::size_t bufferSize = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t pixelFormat = 0;
    std::uint8_t channelOrder = 0;
    // 0: the full chain.
    std::uint8_t mipCount = 0;
};
