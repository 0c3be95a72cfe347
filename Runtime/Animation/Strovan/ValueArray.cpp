/*
 * Stores, copies and mixes sets of typed values. A ValueArrayConstant describes a set: each entry
 * has an id, a type and an m_Index into the array of that type, while a ValueArray holds the bool,
 * int, float and vector arrays themselves. Copying works either by position, for sets of the same
 * layout, or by id, for sets that differ; blending, interpolating and adding touch floats only.
 * Masks and per-entry weights are indexed by the entry's position in the constant, not by m_Index,
 * and the two must not be mixed up.
 */
#include "Animation/Strovan/ValueArray.h"

#include "Animation/Memory/Construct.h"
#include "Animation/Strovan/Crc32.h"

#include <algorithm>
#include <array>

namespace strovan
{
using memory::Construct;
using memory::ConstructArray;

namespace
{
// The order is part of the interface: GetValueId takes a position in this list, so moving a name
// changes the id a caller gets. Position 0 is T, 8 is X and 12 is Result. Keep exactly
// kValueNameCount names, since extra ones do not compile and missing ones would leave null
// pointers that are still passed to Crc32.
constexpr std::array<const char*, kValueNameCount> kValueNames = {"T",
                                                                  "Q",
                                                                  "S",
                                                                  "A",
                                                                  "B",
                                                                  "C",
                                                                  "D",
                                                                  "E",
                                                                  "X",
                                                                  "Y",
                                                                  "Z",
                                                                  "W",
                                                                  "Result",
                                                                  "Min",
                                                                  "Max",
                                                                  "Value",
                                                                  "MinMin",
                                                                  "MinMax",
                                                                  "MaxMin",
                                                                  "MaxMax",
                                                                  "In",
                                                                  "Out",
                                                                  "RangeA",
                                                                  "RangeB",
                                                                  "RangeC",
                                                                  "RangeD",
                                                                  "RangeE",
                                                                  "WeightA",
                                                                  "WeightB",
                                                                  "WeightC",
                                                                  "WeightD",
                                                                  "WeightE",
                                                                  "OutA",
                                                                  "OutB",
                                                                  "OutC",
                                                                  "OutD",
                                                                  "OutE",
                                                                  "Num",
                                                                  "Den",
                                                                  "Rem",
                                                                  "DampTime",
                                                                  "DeltaTime",
                                                                  "PreviousValue",
                                                                  "GravityWeight",
                                                                  "SrcRefX",
                                                                  "DstRefX",
                                                                  "SrcPivotX",
                                                                  "DstPivotX",
                                                                  "RefWeight",
                                                                  "PivotWeight",
                                                                  "XI",
                                                                  "XO",
                                                                  "Condition",
                                                                  "StateTime",
                                                                  "StateSpeed",
                                                                  "StateExitTime",
                                                                  "DoTransition",
                                                                  "NextStateStartTime",
                                                                  "TransitionDuration",
                                                                  "TransitionOffset",
                                                                  "TransitionStartTime",
                                                                  "StateMachineWeight",
                                                                  "TransitionTime",
                                                                  "BlendWeight",
                                                                  "StateWeight",
                                                                  "StabilizeFeet",
                                                                  "RootX",
                                                                  "LeftFoot.WeightT",
                                                                  "LeftFoot.WeightR",
                                                                  "RightFoot.WeightT",
                                                                  "RightFoot.WeightR",
                                                                  "ComputeSource",
                                                                  "LookAt",
                                                                  "LeftFootX",
                                                                  "RightFootX",
                                                                  "LeftFootSpeedT",
                                                                  "LeftFootSpeedQ",
                                                                  "RightFootSpeedT",
                                                                  "RightFootSpeedQ",
                                                                  "LeftFootStableT",
                                                                  "LeftFootStableQ",
                                                                  "RightFootStableT",
                                                                  "RightFootStableQ",
                                                                  "RootSpeedT",
                                                                  "RootSpeedQ",
                                                                  "RootStableT",
                                                                  "RootStableQ",
                                                                  "LeftFootProjX",
                                                                  "RightFootProjX",
                                                                  "PlantFeet",
                                                                  "LeftFootSafeX",
                                                                  "RightFootSafeX",
                                                                  "PositionX",
                                                                  "PositionY",
                                                                  "PositionZ",
                                                                  "QuaternionX",
                                                                  "QuaternionY",
                                                                  "QuaternionZ",
                                                                  "QuaternionW",
                                                                  "ScaleX",
                                                                  "ScaleY",
                                                                  "ScaleZ"};

const ValueConstant& Entry(const ValueArrayConstant& constant, std::uint32_t i)
{
    return constant.m_ValueArray[i];
}

// A null mask selects every entry. Otherwise i is the entry's position in the constant.
bool IsSelected(const bool* mask, std::uint32_t i)
{
    return mask == nullptr || (mask[i] & 1) != 0;
}
} // namespace

// The table is built on the first call and kept until the program ends, so the returned pointer
// may be stored. Initialisation of a local static is thread-safe in C++, so first calls from
// several threads still build it once.
const ValueName* GetValueNameTable()
{
    static const std::array<ValueName, kValueNameCount> table = [] {
        std::array<ValueName, kValueNameCount> entries{};
        for (int i = 0; i < kValueNameCount; ++i)
            entries[static_cast<std::size_t>(i)] = {Crc32(kValueNames[static_cast<std::size_t>(i)]),
                                                    kValueNames[static_cast<std::size_t>(i)]};
        return entries;
    }();
    return table.data();
}

std::uint32_t GetValueId(int position)
{
    // The position is not checked, so it must lie between 0 and kValueNameCount - 1.
    return GetValueNameTable()[position].id;
}

// Returns the entry's position in the constant, not its m_Index, so callers go through the entry
// to reach the value. The search is linear and stops at the first match; if an id occurs twice,
// the later entry is never found.
std::int32_t FindValueIndex(const ValueArrayConstant* constant, std::uint32_t id)
{
    // A null constant reads as an empty one. ValueArrayBlend relies on this when an input has no
    // constant.
    if (constant == nullptr)
        return -1;
    for (std::uint32_t i = 0; i < constant->m_Count; ++i)
    {
        if (Entry(*constant, i).m_ID == id)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

// The result is the length the typed array needs. For the types float, int, float it is 2 for
// kFloatType and 1 for kIntType.
std::uint32_t CountValues(const ValueArrayConstant& constant, std::uint32_t type)
{
    std::uint32_t count = 0;
    for (std::uint32_t i = 0; i < constant.m_Count; ++i)
        count += Entry(constant, i).m_Type == type ? 1 : 0;
    return count;
}

// Checks that each m_Index fits an array sized by CountValues for its type, which is how
// CreateValueArray sizes its arrays. Two float entries with indices 0 and 1 pass; with 0 and 2
// they fail, because 2 is not below the count of 2. Two entries that share an index are accepted.
bool ValidateValueArrayConstant(const ValueArrayConstant& constant)
{
    if (constant.m_Count != 0 && constant.m_ValueArray.IsNull())
        return false;
    for (std::uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const ValueConstant& entry = Entry(constant, i);
        const std::uint32_t type = entry.m_Type;
        // Entries of other types have no typed array here, so there is no length to hold their
        // index against. ValidateControllerConstant rejects them for controller values.
        if (type != kVectorType && type != kFloatType && type != kIntType && type != kBoolType)
            continue;
        if (entry.m_Index >= CountValues(constant, type))
            return false;
    }
    return true;
}

// Makes a set whose arrays have the lengths the constant calls for, with bools false and ints and
// floats zero. A null constant leaves the counts as constructed. The result belongs to the caller
// and goes back through DestroyValueArray with the same allocator.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, Allocator& allocator)
{
    auto* values = Construct<ValueArray>(allocator, 4);
    if (values == nullptr)
        return nullptr;
    if (constant != nullptr)
    {
        values->m_BoolCount = CountValues(*constant, kBoolType);
        values->m_IntCount = CountValues(*constant, kIntType);
        values->m_FloatCount = CountValues(*constant, kFloatType);
        values->m_VectorCount = CountValues(*constant, kVectorType);
    }
    bool* bools = ConstructArray<bool>(allocator, values->m_BoolCount, 1);
    std::int32_t* ints = ConstructArray<std::int32_t>(allocator, values->m_IntCount, 4);
    float* floats = ConstructArray<float>(allocator, values->m_FloatCount, 4);
    float4* vectors = ConstructArray<float4>(allocator, values->m_VectorCount, 16);
    // Each fill is guarded because the pointer may be null, and fill_n would write through it for
    // a nonzero count.
    if (bools != nullptr)
        std::fill_n(bools, values->m_BoolCount, false);
    if (ints != nullptr)
        std::fill_n(ints, values->m_IntCount, 0);
    if (floats != nullptr)
        std::fill_n(floats, values->m_FloatCount, 0.0f);
    values->m_BoolValues.Set(bools);
    values->m_IntValues.Set(ints);
    values->m_FloatValues.Set(floats);
    values->m_VectorValues.Set(vectors);
    return values;
}

// Takes apart what CreateValueArray made, where the header and each array are separate
// allocations. A set whose arrays lie inside a larger block must not be passed here. Null is
// accepted.
void DestroyValueArray(ValueArray* values, Allocator& allocator)
{
    if (values == nullptr)
        return;
    memory::DeallocateIfNotNull(values->m_BoolValues.Get(), allocator);
    memory::DeallocateIfNotNull(values->m_IntValues.Get(), allocator);
    memory::DeallocateIfNotNull(values->m_FloatValues.Get(), allocator);
    memory::DeallocateIfNotNull(values->m_VectorValues.Get(), allocator);
    // The header goes last because the array pointers are read from it.
    allocator.Deallocate(values);
}

// Copies by position in the typed arrays without looking at ids, so both sets should follow the
// same constant. Each type is cut to the shorter side: from 3 source floats to 5 destination
// floats, 0 to 2 are copied and 3 and 4 keep their old values.
void ValueArrayCopy(const ValueArray& source, ValueArray& destination)
{
    // The source is read as bytes and only the lowest bit counts, because loading a bool whose
    // byte is neither 0 nor 1 is undefined. A byte of 3 gives true and a byte of 2 gives false.
    for (std::uint32_t i = 0, n = std::min(source.m_BoolCount, destination.m_BoolCount); i < n; ++i)
        destination.m_BoolValues[i] = (reinterpret_cast<const std::uint8_t*>(source.m_BoolValues.Get())[i] & 1) != 0;
    std::copy_n(source.m_IntValues.Get(), std::min(source.m_IntCount, destination.m_IntCount),
                destination.m_IntValues.Get());
    std::copy_n(source.m_FloatValues.Get(), std::min(source.m_FloatCount, destination.m_FloatCount),
                destination.m_FloatValues.Get());
    std::copy_n(source.m_VectorValues.Get(), std::min(source.m_VectorCount, destination.m_VectorCount),
                destination.m_VectorValues.Get());
}

// Copies between sets of different layout by looking up each source entry's id in the destination.
// positions lists the source entries to copy; when it is null, the first positionCount entries are
// taken. Destination values without a match keep what they had. If given, copiedMask needs one
// float per destination entry and has the shape that ValueArrayLerp and ValueArrayAdd expect for
// entryWeights.
void ValueArrayCopyById(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                        const std::int32_t* positions, std::uint32_t positionCount,
                        const ValueArrayConstant& destinationConstant, ValueArray& destination, float* copiedMask)
{
    // Cleared in full first, because the loop below only writes the entries it reaches.
    if (copiedMask != nullptr)
        std::fill_n(copiedMask, destinationConstant.m_Count, 0.0f);
    for (std::uint32_t i = 0; i < positionCount; ++i)
    {
        const std::int32_t p = positions != nullptr ? positions[i] : static_cast<std::int32_t>(i);
        // Negative positions and those past the end are skipped rather than treated as errors, so
        // a list may contain -1 for something absent.
        if (p < 0 || static_cast<std::uint32_t>(p) >= sourceConstant.m_Count)
            continue;
        const ValueConstant& from = Entry(sourceConstant, static_cast<std::uint32_t>(p));
        const std::int32_t found = FindValueIndex(&destinationConstant, from.m_ID);
        if (found < 0)
            continue;
        const ValueConstant& to = Entry(destinationConstant, static_cast<std::uint32_t>(found));
        // No conversion between types: m_Index only has meaning within its own typed array, so an
        // int cannot land in a float of the same id.
        if (to.m_Type != from.m_Type)
            continue;
        // Each side uses its own m_Index. A float at index 2 in the source and index 0 in the
        // destination is copied from m_FloatValues[2] to m_FloatValues[0]. The indices are not
        // compared with the array lengths here, so the constants must match their value sets.
        switch (from.m_Type)
        {
        case kVectorType:
            destination.m_VectorValues[to.m_Index] = source.m_VectorValues[from.m_Index];
            break;
        case kFloatType:
            destination.m_FloatValues[to.m_Index] = source.m_FloatValues[from.m_Index];
            break;
        case kIntType:
            destination.m_IntValues[to.m_Index] = source.m_IntValues[from.m_Index];
            break;
        case kBoolType:
            // Reads the lowest bit of the byte for the same reason as in ValueArrayCopy, so the
            // destination receives a proper bool.
            destination.m_BoolValues[to.m_Index] =
                (reinterpret_cast<const std::uint8_t*>(source.m_BoolValues.Get())[from.m_Index] & 1) != 0;
            break;
        default:
            break;
        }
        // Indexed by the entry's position in the destination constant, not by to.m_Index.
        if (copiedMask != nullptr)
            copiedMask[found] = 1.0f;
    }
}

// Sets each float of the destination to the weighted sum over the inputs, with the default
// standing in where an input lacks the value. With weights 0.25 and 0.75, a default of 10, a first
// input of 2 and a second input without the id, the result is 2 * 0.25 + 10 * 0.75 = 8. The
// weights are used as given and not normalised. weightSums needs one float per destination entry.
void ValueArrayBlend(const ValueArrayConstant* const* constants, const ValueArray* const* values, const float* weights,
                     std::uint32_t inputCount, const ValueArrayConstant& destinationConstant,
                     const ValueArray& defaults, ValueArray& destination, float* weightSums)
{
    for (std::uint32_t j = 0; j < destinationConstant.m_Count; ++j)
    {
        const ValueConstant& entry = Entry(destinationConstant, j);
        // Set before the type test, so entries that are not floats end with a sum of 0 while their
        // destination values stay untouched.
        weightSums[j] = 0.0f;
        if (entry.m_Type != kFloatType)
            continue;
        float sum = 0.0f;
        for (std::uint32_t k = 0; k < inputCount; ++k)
        {
            // Read with the destination entry's index, so defaults must have the layout of
            // destinationConstant.
            float value = defaults.m_FloatValues[entry.m_Index];
            // Matching by id lets each input have its own layout and leave out values it does not
            // drive.
            const std::int32_t found = FindValueIndex(constants[k], entry.m_ID);
            if (found >= 0)
            {
                const ValueConstant& input = Entry(*constants[k], static_cast<std::uint32_t>(found));
                // A value of another kind in the input reads as the default.
                if (input.m_Type == kFloatType && input.m_Index < values[k]->m_FloatCount)
                    value = values[k]->m_FloatValues[input.m_Index];
            }
            // Added even when the default stood in, so the sum is the total of all input weights
            // and does not tell which inputs had the value.
            weightSums[j] += weights[k];
            sum += value * weights[k];
        }
        // With no inputs this writes 0, not the default.
        destination.m_FloatValues[entry.m_Index] = sum;
    }
}

// Moves each selected float of the destination towards the source. Both sets are read with the
// same m_Index, so both must follow this constant. Other types and entries the mask leaves out
// keep their destination value.
void ValueArrayLerp(const ValueArrayConstant& constant, ValueArray& destination, const ValueArray& source, float weight,
                    const float* entryWeights, const bool* mask)
{
    for (std::uint32_t i = 0; i < constant.m_Count; ++i)
    {
        // The mask and weights go by i, the values by m_Index. If an int entry comes first and a
        // float second, the float uses mask[1] and entryWeights[1] but m_FloatValues[0].
        const ValueConstant& entry = Entry(constant, i);
        if (entry.m_Type != kFloatType || !IsSelected(mask, i))
            continue;
        // The two weights multiply and are not clamped. With weight 0.5 and entry weight 0.5, w is
        // 0.25, and a destination of 4 with a source of 10 becomes 10 * 0.25 + 4 * 0.75 = 5.5. An
        // entry weight of 0, as copiedMask gives for values not copied, keeps a finite destination
        // value.
        const float w = weight * (entryWeights != nullptr ? entryWeights[i] : 1.0f);
        float& value = destination.m_FloatValues[entry.m_Index];
        value = source.m_FloatValues[entry.m_Index] * w + value * (1.0f - w);
    }
}

// Adds the scaled source on top of the destination instead of replacing part of it, so the source
// acts as an offset. As in ValueArrayLerp, both sets must follow the constant, and a null mask or
// null entryWeights means every float at the plain weight.
void ValueArrayAdd(const ValueArrayConstant& constant, ValueArray& destination, const ValueArray& source, float weight,
                   const float* entryWeights, const bool* mask)
{
    for (std::uint32_t i = 0; i < constant.m_Count; ++i)
    {
        const ValueConstant& entry = Entry(constant, i);
        if (entry.m_Type != kFloatType || !IsSelected(mask, i))
            continue;
        // A destination of 4 and a source of 10 with weight 0.5 and entry weight 0.5 give 4 + 2.5
        // = 6.5. The old value keeps its full share, so repeated calls accumulate.
        destination.m_FloatValues[entry.m_Index] +=
            source.m_FloatValues[entry.m_Index] * weight * (entryWeights != nullptr ? entryWeights[i] : 1.0f);
    }
}
} // namespace strovan
