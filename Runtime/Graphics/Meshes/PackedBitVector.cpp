/*
 * Packs floats, unsigned integers and rotations into a byte vector and unpacks them again. Each
 * packing function first sizes and zeroes the bytes, then sends its values through a BitWriter;
 * each unpacking function walks the same widths in the same order with a BitReader. Nothing in the
 * stream marks where a value begins, so the two sides must agree on the bit widths exactly. The
 * transfer functions store only the fields their form needs, and the consistency checks compare
 * the claimed counts with the bytes present.
 */
#include "Graphics/Meshes/PackedBitVector.h"

#include "Core/Math/Scalar.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kMaxBitSize = 32;
constexpr int kRotationBits = 32;
// Two bits say which component is largest and one gives its sign. With 9 + 10 + 10 bits for the
// others that fills the 32.
constexpr int kRotationHeaderBits = 3;
constexpr std::uint32_t kNegativeLargestComponent = 4;

// The 64-bit shift matters at 32 bits, where shifting a 32-bit one would be undefined. AllOnes(10)
// is 1023 and AllOnes(0) is 0.
constexpr std::uint64_t AllOnes(int bits)
{
    return (std::uint64_t{1} << bits) - 1;
}

// Rounds up to whole bytes: 11 bits need 2.
std::size_t BytesForBits(std::uint64_t bits)
{
    return static_cast<std::size_t>((bits + 7) / 8);
}

// Sets bits but never clears them and does not grow the vector, so the bytes must be zeroed and
// long enough beforehand. Writing 5 in 3 bits and then 3 in 2 bits gives 5 + (3 << 3) = 29 in the
// first byte.
class BitWriter
{
public:
    explicit BitWriter(std::vector<std::uint8_t>& bytes) : m_Bytes(bytes) {}

    void Write(std::uint32_t value, int bits)
    {
        const std::uint64_t masked = value & AllOnes(bits);
        for (int bit = 0; bit < bits; ++bit, ++m_Position)
        {
            if (((masked >> bit) & 1) != 0)
                m_Bytes[m_Position / 8] |= static_cast<std::uint8_t>(1u << (m_Position % 8));
        }
    }

private:
    std::vector<std::uint8_t>& m_Bytes;
    std::uint64_t m_Position = 0;
};

// Reads zeros past the end of the bytes, so that a damaged vector can never lead outside them.
class BitReader
{
public:
    // The position counts bits, not bytes. The reader keeps a reference, so the vector must
    // outlive it.
    BitReader(const std::vector<std::uint8_t>& bytes, std::uint64_t position) : m_Bytes(bytes), m_Position(position) {}

    std::uint32_t Read(int bits)
    {
        std::uint64_t value = 0;
        for (int bit = 0; bit < bits; ++bit, ++m_Position)
        {
            const std::uint64_t byte = m_Position / 8;
            if (byte < m_Bytes.size() && ((m_Bytes[byte] >> (m_Position % 8)) & 1) != 0)
                value |= std::uint64_t{1} << bit;
        }
        return static_cast<std::uint32_t>(value);
    }

private:
    const std::vector<std::uint8_t>& m_Bytes;
    std::uint64_t m_Position;
};

// The largest value sets the width for all: 3, 9 and 4 take 4 bits each, 12 in total, so 2 bytes.
// If all values are zero the width is 0 and no bytes are stored, yet the count remains and Unpack
// gives the zeros back.
template <class Value>
void Pack(PackedBitVector& vector, const Value* values, std::size_t count)
{
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        largest = std::max<std::uint32_t>(largest, values[i]);
    vector.m_NumItems = static_cast<std::uint32_t>(count);
    vector.m_BitSize = static_cast<std::uint8_t>(std::bit_width(largest));
    vector.m_Data.assign(BytesForBits(std::uint64_t{count} * vector.m_BitSize), 0);
    BitWriter writer(vector.m_Data);
    for (std::size_t i = 0; i < count; ++i)
        writer.Write(values[i], vector.m_BitSize);
}

// The destination needs room for m_NumItems values. Capping the width keeps the reader's shifts
// within 64 bits even for a width that IsConsistent would refuse.
template <class Value>
void Unpack(const PackedBitVector& vector, Value* destination)
{
    const int bits = std::min<int>(vector.m_BitSize, kMaxBitSize);
    BitReader reader(vector.m_Data, 0);
    for (std::uint32_t i = 0; i < vector.m_NumItems; ++i)
        destination[i] = static_cast<Value>(reader.Read(bits));
}

// The bit width of one of the three smaller components, which depends on where the largest one is.
int GetComponentWidth(int component, int largest)
{
    // With w largest (3), (3 + 1) % 4 is 0, so x gets 9 bits and y and z get 10. Packing and
    // unpacking both ask here, which keeps their widths equal.
    return component == (largest + 1) % 4 ? 9 : 10;
}
} // namespace

bool PackedBitVector::IsConsistent() const
{
    // Spare bytes at the end are accepted; too few are not. The product is taken in 64 bits so
    // that a huge count cannot wrap.
    return m_BitSize <= kMaxBitSize && m_Data.size() >= BytesForBits(std::uint64_t{m_NumItems} * m_BitSize);
}

bool PackedBitVector::IsConsistentRotations() const
{
    // Unlike IsConsistent, this wants the exact length, four bytes a rotation, and ignores
    // m_BitSize, which this form does not store.
    return m_Data.size() == std::uint64_t{m_NumItems} * (kRotationBits / 8);
}

template <class TransferFunction>
void PackedBitVector::TransferFloats(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Range, "m_Range");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void PackedBitVector::TransferIntegers(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
    transfer.Transfer(m_BitSize, "m_BitSize");
    transfer.Align();
}

template <class TransferFunction>
void PackedBitVector::TransferRotations(TransferFunction& transfer)
{
    transfer.Transfer(m_NumItems, "m_NumItems");
    transfer.Transfer(m_Data, "m_Data");
    transfer.Align();
}

// The template bodies are in this file alone, so each transfer class that uses them has to be
// instantiated here.
#define INSTANTIATE_PACKED_TRANSFER(Function)                                                                          \
    template void PackedBitVector::Function(BinaryWriteTransfer&);                                                     \
    template void PackedBitVector::Function(BinaryReadTransfer&);                                                      \
    template void PackedBitVector::Function(IDRemapTransfer&);                                                         \
    template void PackedBitVector::Function(TypeTreeTransfer&);                                                        \
    template void PackedBitVector::Function(LeastSizeTransfer&)

INSTANTIATE_PACKED_TRANSFER(TransferFloats);
INSTANTIATE_PACKED_TRANSFER(TransferIntegers);
INSTANTIATE_PACKED_TRANSFER(TransferRotations);

void QuantizeFloats(PackedBitVector& vector, const void* source, int components, std::size_t stride,
                    std::size_t itemCount, int bitSize, bool adjust)
{
    const auto read = [&](std::size_t item, int component) {
        float value;
        std::memcpy(&value, static_cast<const std::uint8_t*>(source) + item * stride + component * sizeof(float),
                    sizeof(value));
        return value;
    };
    float smallest = kInfinity;
    float largest = -kInfinity;
    for (std::size_t item = 0; item < itemCount; ++item)
    {
        for (int component = 0; component < components; ++component)
        {
            const float value = read(item, component);
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
    }
    // Holds when there were no items or every value was NaN, since a NaN never replaces either
    // bound. The range then becomes 0.
    if (!(smallest <= largest))
    {
        smallest = 0.0f;
        largest = 0.0f;
    }
    vector.m_Range = largest - smallest;
    vector.m_Start = smallest;
    // A range past the largest float (values of opposite extremes) is infinite, and its logarithm saturates.
    if (adjust && vector.m_Range != 0.0f)
        bitSize = static_cast<int>(std::clamp<std::int64_t>(
            std::int64_t{bitSize} + SaturateToInteger<int>(std::ceil(std::log2(vector.m_Range))), 1, kMaxBitSize));
    bitSize = std::clamp(bitSize, 0, kMaxBitSize);
    vector.m_BitSize = static_cast<std::uint8_t>(bitSize);
    vector.m_NumItems = static_cast<std::uint32_t>(components * itemCount);
    vector.m_Data.assign(BytesForBits(std::uint64_t{vector.m_NumItems} * bitSize), 0);

    // Infinite when the range is 0, but then t is set to 0 without using it.
    const float scale = 1.0f / vector.m_Range;
    const auto steps = static_cast<float>(AllOnes(bitSize));
    BitWriter writer(vector.m_Data);
    for (std::size_t item = 0; item < itemCount; ++item)
    {
        for (int component = 0; component < components; ++component)
        {
            const float t =
                vector.m_Range != 0.0f ? std::clamp((read(item, component) - smallest) * scale, 0.0f, 1.0f) : 0.0f;
            // At 32 bits `steps` rounds up to 2^32 as a float, one past the largest integer, so
            // the conversion has to saturate.
            writer.Write(SaturateToInteger<std::uint32_t>(t * steps), bitSize);
        }
    }
}

void DequantizeFloats(const PackedBitVector& vector, void* destination, int components, std::size_t stride,
                      std::size_t firstItem, std::ptrdiff_t itemCount)
{
    if (components <= 0)
        return;
    // Counts whole items only: 10 values at 3 components make 3 items. A first item past them
    // leaves the destination untouched.
    const std::size_t available = vector.m_NumItems / components;
    if (firstItem >= available)
        return;
    const std::size_t count =
        itemCount < 0 ? available - firstItem : std::min(static_cast<std::size_t>(itemCount), available - firstItem);
    const int bits = std::min<int>(vector.m_BitSize, kMaxBitSize);
    const float steps = static_cast<float>(AllOnes(bits));
    // Items have a fixed width, so reading can begin anywhere: item 2 of 3 components at 10 bits
    // starts at bit 60.
    BitReader reader(vector.m_Data, std::uint64_t{firstItem} * components * bits);
    for (std::size_t item = 0; item < count; ++item)
    {
        for (int component = 0; component < components; ++component)
        {
            const std::uint32_t q = reader.Read(bits);
            // Width 0 would make `steps` 0 and the division 0 / 0, so the start is used directly.
            // A range of 0 with a nonzero width also yields the start, as the divisor becomes
            // infinite.
            const float value = bits == 0 ? vector.m_Start : q / (steps / vector.m_Range) + vector.m_Start;
            std::memcpy(static_cast<std::uint8_t*>(destination) + item * stride + component * sizeof(float), &value,
                        sizeof(value));
        }
    }
}

void PackIntegers(PackedBitVector& vector, const std::uint32_t* values, std::size_t count)
{
    Pack(vector, values, count);
}

void PackIntegers(PackedBitVector& vector, const std::uint16_t* values, std::size_t count)
{
    Pack(vector, values, count);
}

void UnpackIntegers(const PackedBitVector& vector, std::uint32_t* destination)
{
    Unpack(vector, destination);
}

void UnpackIntegers(const PackedBitVector& vector, std::uint16_t* destination)
{
    Unpack(vector, destination);
}

// Drops the component of largest magnitude, which UnpackRotations rebuilds from the unit length;
// the input must therefore be normalised. For (0, 0, 0, -1) the largest is 3 and negative, so the
// header is 3 + 4 = 7.
void PackRotations(PackedBitVector& vector, const Quaternionf* rotations, std::size_t count)
{
    vector.m_NumItems = static_cast<std::uint32_t>(count);
    vector.m_Data.assign(count * (kRotationBits / 8), 0);
    BitWriter writer(vector.m_Data);
    for (std::size_t i = 0; i < count; ++i)
    {
        const float components[4] = {rotations[i].x, rotations[i].y, rotations[i].z, rotations[i].w};
        int largest = 0;
        for (int c = 1; c < 4; ++c)
        {
            if (std::abs(components[c]) > std::abs(components[largest]))
                largest = c;
        }
        const std::uint32_t header =
            static_cast<std::uint32_t>(largest) + (components[largest] < 0.0f ? kNegativeLargestComponent : 0);
        writer.Write(header, kRotationHeaderBits);
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const int width = GetComponentWidth(c, largest);
            // Maps -1..1 to 0..1 and clamps what rounding pushed outside.
            const float t = std::clamp((components[c] + 1.0f) * 0.5f, 0.0f, 1.0f);
            writer.Write(SaturateToInteger<std::uint32_t>(t * static_cast<float>(AllOnes(width))), width);
        }
    }
}

void UnpackRotations(const PackedBitVector& vector, Quaternionf* destination)
{
    BitReader reader(vector.m_Data, 0);
    for (std::uint32_t i = 0; i < vector.m_NumItems; ++i)
    {
        const std::uint32_t header = reader.Read(kRotationHeaderBits);
        const int largest = static_cast<int>(header & 3);
        float components[4] = {};
        float sum = 0.0f;
        for (int c = 0; c < 4; ++c)
        {
            if (c == largest)
                continue;
            const int width = GetComponentWidth(c, largest);
            // Undoes that mapping: in 9 bits, 0 gives -1 and 511 / 255.5 - 1 gives 1.
            components[c] = reader.Read(width) / (static_cast<float>(AllOnes(width)) * 0.5f) - 1.0f;
            sum += components[c] * components[c];
        }
        // Quantising can bring the sum of squares slightly above 1; the max keeps the root from
        // becoming NaN.
        components[largest] = std::sqrt(std::max(0.0f, 1.0f - sum));
        if ((header & kNegativeLargestComponent) != 0)
            components[largest] = -components[largest];
        destination[i] = {components[0], components[1], components[2], components[3]};
    }
}
