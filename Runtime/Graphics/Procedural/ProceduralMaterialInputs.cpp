// The inputs of procedural materials: setting, normalising and storing values, the animated "$time" input, and
// letting go of linked data.
#include "Graphics/Procedural/ProceduralMaterial.h"

#include "Core/Memory/MemoryManager.h"
#include "Graphics/Procedural/PackSubstances.h"
#include "Graphics/Procedural/SubstanceKit.h"
#include "Graphics/Procedural/SubstanceProcessing.h"

#include <cmath>
#include <limits>

namespace
{
constexpr const char* kTimeInput = "$time";
// When kFlagFixedAtLink is set, a new value for this input or the random seed makes
// ApplyInputValue link again.
constexpr const char* kOutputSizeInput = "$outputsize";
constexpr const char* kRandomSeedInput = "$randomseed";
constexpr float kMillisecondsPerSecond = 1000.0f;

// Truncates toward zero; values past the ends of int become the ends, and NaN becomes 0.
int TruncateToInt(float value)
{
    // Converting NaN or an out-of-range float to int is undefined in C++, so these cases are
    // settled before the cast.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<float>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // The largest int is not a float and rounds up to 2147483648, so equality must count as too
    // large.
    if (value >= static_cast<float>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The minimum is tested first, so reversed limits still give a defined result, unlike std::clamp:
// with 5 and 2, a value of 3 gives 5 and 7 gives 2.
template <class T>
T ClampToRange(T value, T minimum, T maximum)
{
    return value < minimum ? minimum : std::min(value, maximum);
}
} // namespace

int SubstanceInput::CountComponents(int internalType)
{
    switch (internalType)
    {
    case 0:
    case 1:
    case 2:
    case 3:
        return internalType + 1;
    case 4:
        return 1;
    case 8:
    case 9:
    case 10:
        // Types 8, 9 and 10 have 2, 3 and 4 components. Types not listed give 0, so loops over
        // components skip them.
        return internalType - 6;
    default:
        return 0;
    }
}

bool SubstanceInput::IsIntegerType(int internalType)
{
    return internalType == 4 || (internalType >= 8 && internalType <= 10);
}

// Changes the value in place. An enumeration with no items is treated as a plain number.
void SubstanceInput::NormalizeValue(const SubstanceInput& input, std::array<float, 4>& value)
{
    if (input.type == kTypeEnumeration && !input.enumValues.empty())
    {
        const int chosen = TruncateToInt(value[0]);
        for (const SubstanceEnumItem& item : input.enumValues)
        {
            // A match leaves the value as it came: 2.7 selects item 2 and stays 2.7. Without a
            // match the first item is used.
            if (item.value == chosen)
                return;
        }
        value[0] = static_cast<float>(input.enumValues.front().value);
        return;
    }
    const int components = CountComponents(input.internalType);
    const bool integer = IsIntegerType(input.internalType);
    const bool clamp = (input.flags & kClamp) != 0;
    for (int i = 0; i < components; ++i)
    {
        if (integer)
        {
            // For values from zero up this rounds to the nearest integer: 2.6 becomes 3.1 and then
            // 3. The limits are truncated, so a maximum of 7.9 allows at most 7.
            int rounded = TruncateToInt(value[i] + 0.5f);
            if (clamp)
                rounded = ClampToRange(rounded, TruncateToInt(input.minimum), TruncateToInt(input.maximum));
            value[i] = static_cast<float>(rounded);
        }
        else if (clamp)
        {
            value[i] = ClampToRange(value[i], input.minimum, input.maximum);
        }
    }
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    // A rate of zero or less turns animation off.
    if (m_AnimationUpdateRate <= 0)
        return;
    const float next = m_LastAnimationTime + static_cast<float>(m_AnimationUpdateRate) / kMillisecondsPerSecond;
    // With a rate of 42 and a last time of 1.0, a time of 1.03 is skipped and 1.05 passes. A time
    // that jumps back also passes, so a restarted clock does not stall the animation. NaN fails
    // both comparisons and is skipped.
    if (!(time < m_LastAnimationTime) && !(time > next))
        return;
    // Takes the current time, not the step's due time, so missed steps are not caught up.
    m_LastAnimationTime = time;
    SetInputValue(kTimeInput, {time, 0.0f, 0.0f, 0.0f});
    RebuildTextures();
}

void ProceduralMaterial::SetInputValue(const std::string& name, const std::array<float, 4>& value)
{
    // Held across the queue call, which keeps the order of input mutex before queue mutex. The
    // mutex is recursive, so ApplyInputValue can lock it again.
    const ScopedLock lock(GetProceduralInputMutex());
    if (FindInput(name) == nullptr)
        return;
    SubstanceValue substanceValue;
    substanceValue.scalar = value;
    if (SubstanceProcessing* queue = GetSubstanceProcessing())
        queue->SetInputValue(*this, name, substanceValue);
    else
        ApplyInputValue(name, substanceValue);
}

void ProceduralMaterial::ApplyInputValue(const std::string& name, const SubstanceValue& value)
{
    const ScopedLock lock(GetProceduralInputMutex());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    // Normalising works in place, and the caller's value is const.
    SubstanceValue normalized = value;
    SubstanceInput::NormalizeValue(*input, normalized.scalar);
    if (input->type == SubstanceInput::kTypeTexture)
    {
        input->value.texture = normalized.texture;
    }
    else
    {
        const int components = SubstanceInput::CountComponents(input->internalType);
        // Components beyond the input's count keep their old contents.
        for (int i = 0; i < components; ++i)
            input->value.scalar[i] = normalized.scalar[i];
    }
    input->flags |= SubstanceInput::kValueStored;
    // These two values are part of the link result while the flag is set, so a new one takes
    // effect only through a new link.
    if ((m_Flags & kFlagFixedAtLink) != 0 && (name == kOutputSizeInput || name == kRandomSeedInput))
    {
        m_Flags &= ~kFlagFixedAtLink;
        // Released before packing, because attaching new data does not let go of the old.
        ReleaseLinkedData();
        PackSubstances({this});
    }
}

void ProceduralMaterial::ReleaseLinkedData()
{
    const ScopedLock lock(GetProceduralInputMutex());
    LinkedSubstanceData* data = GetLinkedData();
    if (data != nullptr)
    {
        // The last user frees the record; others only lower the count.
        if (data->referenceCount <= 1)
        {
            // The handle was made from the data block, so it goes first.
            if (data->handle != nullptr)
                substanceHandleRelease(data->handle);
            // A block that belongs to the package's cache stays, since other links may use it.
            if (data->ownsData)
                MemoryManager::DeallocateLabelled(data->data, MemoryLabel::Substance);
            MemoryManager::DeallocateLabelled(data, MemoryLabel::Substance);
        }
        else
        {
            --data->referenceCount;
        }
        m_LinkedData.store(nullptr, std::memory_order_release);
    }
    // Runs even if nothing was attached. The next handle starts without this material's values, so
    // each input has to be sent again.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kSendToGenerator;
}
