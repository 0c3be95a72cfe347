// Values packed into one bit stream, each taking a fixed number of bits, least significant bit first. Three forms
// share the record: floats quantised over their range, unsigned integers, and rotations in 32 bits each. What a
// stored vector claims is checked with IsConsistent before anything is unpacked. Plain values; any thread.
#pragma once

#include "Core/Math/Quaternionf.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct PackedBitVector
{
    std::uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<std::uint8_t> m_Data;
    std::uint8_t m_BitSize = 0;

    static constexpr const char* GetTypeString() { return "PackedBitVector"; }

    bool IsEmpty() const { return m_NumItems == 0; }
    // Whether the bytes hold m_NumItems values of m_BitSize bits, at most 32 each.
    bool IsConsistent() const;
    bool IsConsistentRotations() const;

    // Each form stores its own fields; the record is the same.
    template <class TransferFunction>
    void TransferFloats(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferIntegers(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferRotations(TransferFunction& transfer);
};

// Reads `itemCount` items of `components` floats, `stride` bytes apart. With `adjust` the bit size grows by
// ceil(log2(range)), never below 1.
void QuantizeFloats(PackedBitVector& vector, const void* source, int components, std::size_t stride,
                    std::size_t itemCount, int bitSize, bool adjust);
// Writes `itemCount` items from item `firstItem` on; -1 means all. Reads nothing past the stream.
void DequantizeFloats(const PackedBitVector& vector, void* destination, int components, std::size_t stride,
                      std::size_t firstItem, std::ptrdiff_t itemCount);

void PackIntegers(PackedBitVector& vector, const std::uint32_t* values, std::size_t count);
void PackIntegers(PackedBitVector& vector, const std::uint16_t* values, std::size_t count);
// Writes all m_NumItems values.
void UnpackIntegers(const PackedBitVector& vector, std::uint32_t* destination);
void UnpackIntegers(const PackedBitVector& vector, std::uint16_t* destination);

// Quaternions four floats each, 16 bytes apart.
void PackRotations(PackedBitVector& vector, const Quaternionf* rotations, std::size_t count);
void UnpackRotations(const PackedBitVector& vector, Quaternionf* destination);
