/*
 * Converts a rotation curve to and from three packed vectors, one each for key times, values and
 * slopes. Compression turns times into whole ticks and stores the steps between them;
 * decompression adds the steps up again and checks that the vectors' lengths agree before it
 * touches the target curve. Slopes lie in one flat list, all in-slopes first and then, only if
 * needed, all out-slopes, so the list's length alone tells whether out-slopes were stored. The
 * wrap modes travel beside them as small numbers.
 */
#include "Graphics/Meshes/CompressedAnimationCurve.h"

#include "Core/Math/Scalar.h"
#include "Objects/Transfer/Transfers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kTicksPerSecond = 100.0f;
constexpr float kSecondsPerTick = 0.01f;
constexpr int kSlopeBits = 6;
constexpr std::size_t kQuaternionFloats = 4;
// Times of no bits take no bytes, so their stored count alone is bounded here.
constexpr std::uint32_t kMaxKeys = 1u << 24;

enum class Form
{
    Floats,
    Integers,
    Rotations,
};

// Pairs a vector with the form it is stored in, since a transfer calls Transfer without further
// arguments. It holds a reference, so a read fills the curve's own member.
struct Field
{
    PackedBitVector& vector;
    Form form;

    static constexpr const char* GetTypeString() { return "PackedBitVector"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if (form == Form::Floats)
            vector.TransferFloats(transfer);
        else if (form == Form::Integers)
            vector.TransferIntegers(transfer);
        else
            vector.TransferRotations(transfer);
    }
};

void AppendQuaternion(std::vector<float>& out, const Quaternionf& q)
{
    out.insert(out.end(), {q.x, q.y, q.z, q.w});
}

// NaN differs from everything, itself included, so a NaN slope (a step) keeps both slopes.
bool Differs(const Quaternionf& a, const Quaternionf& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w;
}

// Infinite slopes would stretch the quantised range over everything, which would then all read as its start: they
// are stored as the nearest finite end of the range. NaN stays out of the range and reads as its start.
void ClampInfinities(std::vector<float>& values)
{
    float smallest = kInfinity;
    float largest = -kInfinity;
    for (const float value : values)
    {
        if (std::isfinite(value))
        {
            smallest = std::min(smallest, value);
            largest = std::max(largest, value);
        }
    }
    // With no finite value at all the two limits never cross, and the infinities become 0.
    if (!(smallest <= largest))
        smallest = largest = 0.0f;
    for (float& value : values)
    {
        if (std::isinf(value))
            value = value > 0.0f ? largest : smallest;
    }
}
// The wrap modes are stored with the numbers of a plain curve's stored form: 0 ping-pong, 1 repeat, 2 clamp.
std::int32_t ToStoredWrapMode(ScriptWrapMode mode)
{
    switch (mode)
    {
    case ScriptWrapMode::PingPong:
        return 0;
    case ScriptWrapMode::Repeat:
        return 1;
    // Every mode other than the two above is stored as clamp and so comes back as clamp.
    default:
        return 2;
    }
}

ScriptWrapMode FromStoredWrapMode(std::int32_t mode)
{
    switch (mode)
    {
    case 0:
        return ScriptWrapMode::PingPong;
    case 1:
        return ScriptWrapMode::Repeat;
    // An unknown stored number falls back to clamp and does not make the curve fail to load.
    default:
        return ScriptWrapMode::Clamp;
    }
}
} // namespace

template <class TransferFunction>
void CompressedAnimationCurve::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the order of the fields in the stored data, so moving one
    // changes the format.
    transfer.Transfer(m_Path, "m_Path");
    Field times{m_Times, Form::Integers};
    Field values{m_Values, Form::Rotations};
    Field slopes{m_Slopes, Form::Floats};
    transfer.Transfer(times, "m_Times");
    transfer.Transfer(values, "m_Values");
    transfer.Transfer(slopes, "m_Slopes");
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

// The template's body is visible only here, so each kind of transfer that callers use has to be
// instantiated in this list or it will not link.
template void CompressedAnimationCurve::Transfer(BinaryWriteTransfer&);
template void CompressedAnimationCurve::Transfer(BinaryReadTransfer&);
template void CompressedAnimationCurve::Transfer(IDRemapTransfer&);
template void CompressedAnimationCurve::Transfer(TypeTreeTransfer&);
template void CompressedAnimationCurve::Transfer(LeastSizeTransfer&);

void CompressedAnimationCurve::CompressFrom(const QuaternionCurve& source)
{
    const auto keys = source.curve.GetKeys();
    // Starting from 0 means that only negative times shift the curve. Keys at -0.5 and 0.25 get
    // the base -0.5 and become ticks 0 and 75; a curve that starts at 2 keeps its 2 seconds of
    // lead.
    float base = 0.0f;
    for (const auto& key : keys)
        base = std::min(base, key.time);

    std::vector<std::uint32_t> deltas;
    std::uint32_t previous = 0;
    std::vector<Quaternionf> values;
    std::vector<float> inSlopes;
    std::vector<float> outSlopes;
    bool slopesDiffer = false;
    for (const auto& key : keys)
    {
        const auto ticks = SaturateToInteger<std::uint32_t>((key.time - base) * kTicksPerSecond);
        // The step is unsigned, so the keys have to come in ascending time. Small steps need fewer
        // bits than absolute times; two keys on the same tick give a step of 0.
        deltas.push_back(ticks - previous);
        previous = ticks;
        values.push_back(key.value);
        AppendQuaternion(inSlopes, key.inSlope);
        AppendQuaternion(outSlopes, key.outSlope);
        slopesDiffer = slopesDiffer || Differs(key.inSlope, key.outSlope);
    }
    PackIntegers(m_Times, deltas.data(), deltas.size());
    PackRotations(m_Values, values.data(), values.size());
    // Out-slopes are kept whenever some key's differ from its in-slopes; otherwise they come back as the in-slopes.
    std::vector<float> slopes = inSlopes;
    // Appended as a second block and not interleaved: three keys give 12 floats without out-slopes
    // and 24 with them.
    if (slopesDiffer)
        slopes.insert(slopes.end(), outSlopes.begin(), outSlopes.end());
    ClampInfinities(slopes);
    QuantizeFloats(m_Slopes, slopes.data(), 1, sizeof(float), slopes.size(), kSlopeBits, false);
    m_Path = source.path;
    m_PreInfinity = ToStoredWrapMode(source.curve.GetPreInfinity());
    m_PostInfinity = ToStoredWrapMode(source.curve.GetPostInfinity());
}

bool CompressedAnimationCurve::DecompressInto(QuaternionCurve& curve) const
{
    const std::size_t n = m_Times.m_NumItems;
    const std::size_t slopeCount = m_Slopes.m_NumItems;
    // All sizes are checked before anything is allocated or unpacked, since the loops below index
    // by the key count alone. Slopes must number exactly 4 or 8 per key.
    if (n > kMaxKeys || !m_Times.IsConsistent() || !m_Slopes.IsConsistent() || !m_Values.IsConsistentRotations() ||
        m_Values.m_NumItems != n || (slopeCount != kQuaternionFloats * n && slopeCount != 2 * kQuaternionFloats * n))
        return false;

    std::vector<std::uint32_t> deltas(n);
    UnpackIntegers(m_Times, deltas.data());
    std::vector<Quaternionf> values(n);
    UnpackRotations(m_Values, values.data());
    std::vector<float> slopes(slopeCount);
    DequantizeFloats(m_Slopes, slopes.data(), 1, sizeof(float), 0, -1);
    const bool hasOutSlopes = slopeCount == 2 * kQuaternionFloats * n;

    std::vector<QuaternionAnimationCurve::Key> keys(n);
    // Summed as integers in 64 bits, so that rounding does not build up from key to key and large
    // steps cannot overflow.
    std::uint64_t ticks = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        ticks += deltas[i];
        const float* in = &slopes[kQuaternionFloats * i];
        // Out-slopes begin after all n in-slopes. With three keys, key 1 has its in-slope at float
        // 4 and its out-slope at float 16; without a second block both read the same four floats.
        const float* out = hasOutSlopes ? &slopes[kQuaternionFloats * (n + i)] : in;
        keys[i].time = static_cast<float>(ticks) * kSecondsPerTick;
        keys[i].value = values[i];
        keys[i].inSlope = {in[0], in[1], in[2], in[3]};
        keys[i].outSlope = {out[0], out[1], out[2], out[3]};
    }
    curve.curve.SetKeys(keys);
    curve.curve.SetPreInfinity(FromStoredWrapMode(m_PreInfinity));
    curve.curve.InvalidateCache();
    curve.curve.SetPostInfinity(FromStoredWrapMode(m_PostInfinity));
    curve.curve.InvalidateCache();
    curve.path = m_Path;
    return true;
}
