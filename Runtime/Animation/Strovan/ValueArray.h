// Named values of the animation runtime. A value is named by the CRC-32 of its name; a ValueArrayConstant lists the
// values of a set (id, storage kind, index inside the array of that kind) and a ValueArray holds them, one typed
// array per kind. Constants are read-only and shared by every evaluating thread; an array belongs to one record.
// Indices inside a constant are checked once, where the constant is loaded (ValidateValueArrayConstant).
#pragma once

#include "Animation/Memory/Allocator.h"
#include "Animation/Memory/OffsetPtr.h"
#include "Animation/Strovan/Xform.h"

#include <cstdint>

namespace strovan
{
using memory::Allocator;
using memory::OffsetPtr;

inline constexpr std::uint32_t kVectorType = 0;
inline constexpr std::uint32_t kFloatType = 1;
inline constexpr std::uint32_t kIntType = 3;
inline constexpr std::uint32_t kBoolType = 4;

struct ValueConstant
{
    std::uint32_t m_ID = 0;
    std::uint32_t m_TypeID = 0;
    std::uint32_t m_Type = 6;
    std::uint32_t m_Index = 0;
};

struct ValueArrayConstant
{
    std::uint32_t m_Count = 0;
    OffsetPtr<ValueConstant> m_ValueArray;
};

struct ValueArray
{
    std::uint32_t m_BoolCount = 0;
    OffsetPtr<bool> m_BoolValues;
    std::uint32_t m_IntCount = 0;
    OffsetPtr<std::int32_t> m_IntValues;
    std::uint32_t m_FloatCount = 0;
    OffsetPtr<float> m_FloatValues;
    std::uint32_t m_VectorCount = 0;
    OffsetPtr<float4> m_VectorValues;
};

// Positions in the built-in name table that the runtime reads.
inline constexpr int kGravityWeightName = 43;
inline constexpr int kPositionXName = 92;
inline constexpr int kValueNameCount = 102;

struct ValueName
{
    std::uint32_t id;
    const char* name;
};

const ValueName* GetValueNameTable();
std::uint32_t GetValueId(int position);

// -1 for a null constant or a missing id.
std::int32_t FindValueIndex(const ValueArrayConstant* constant, std::uint32_t id);
// The number of entries of `type` in the constant.
std::uint32_t CountValues(const ValueArrayConstant& constant, std::uint32_t type);
// True when every stored entry's index lies inside the array of its kind.
bool ValidateValueArrayConstant(const ValueArrayConstant& constant);

ValueArray* CreateValueArray(const ValueArrayConstant* constant, Allocator& allocator);
void DestroyValueArray(ValueArray* values, Allocator& allocator);

void ValueArrayCopy(const ValueArray& source, ValueArray& destination);
void ValueArrayCopyById(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                        const std::int32_t* positions, std::uint32_t positionCount,
                        const ValueArrayConstant& destinationConstant, ValueArray& destination, float* copiedMask);
void ValueArrayBlend(const ValueArrayConstant* const* constants, const ValueArray* const* values, const float* weights,
                     std::uint32_t inputCount, const ValueArrayConstant& destinationConstant,
                     const ValueArray& defaults, ValueArray& destination, float* weightSums);
void ValueArrayLerp(const ValueArrayConstant& constant, ValueArray& destination, const ValueArray& source, float weight,
                    const float* entryWeights, const bool* mask);
void ValueArrayAdd(const ValueArrayConstant& constant, ValueArray& destination, const ValueArray& source, float weight,
                   const float* entryWeights, const bool* mask);
} // namespace strovan
