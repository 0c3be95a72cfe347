/*
 * Checks that a particle buffer, which keeps each field in its own array, holds those arrays in
 * step through removal, growth, swapping, appending and placement in one block. Most tests start
 * from numbered particles, so a value read back tells which particle it came from, then run an
 * operation and compare slots. Spin, spin axis and birth timers are optional arrays that a test
 * switches on first, and their own rules for defaults, sizes and copying get the closest checks.
 * The last test covers the age calculation for a zero lifetime.
 */
#include "Particles/ParticleBuffer.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// A buffer of `count` particles whose fields all carry the particle's number.
ParticleBuffer Numbered(std::size_t count)
{
    ParticleBuffer buffer;
    buffer.Resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto value = static_cast<float>(i);
        buffer.place[i] = Vector3f(value, 0.0f, 0.0f);
        buffer.motion[i] = Vector3f(0.0f, value, 0.0f);
        // The exception among the fields: it is zero for each particle, so it can't tell one from
        // another.
        buffer.extraMotion[i] = Vector3f::kZero;
        buffer.angle[i] = value;
        buffer.baseSize[i] = value;
        // Red has eight bits, so the number wraps from particle 256 on.
        buffer.baseColor[i] = ColorRGBA(static_cast<std::uint8_t>(i), 0, 0, 255);
        buffer.seed[i] = static_cast<std::uint32_t>(i);
        buffer.remainingLife[i] = value;
        buffer.totalLife[i] = value;
    }
    return buffer;
}
} // namespace

// The last particle fills the hole, so removal doesn't keep the order: of ten particles, number 9
// lands in slot 3 and the count drops to nine. An index held for the last particle is stale
// afterwards. Optional arrays such as spin have to make the same move.
TEST(ParticleBufferTest, RemovalMovesTheLastParticleIntoTheSlot)
{
    ParticleBuffer buffer = Numbered(10);
    buffer.EnableSpin();
    buffer.spin[9] = 9.0f;
    buffer.RemoveParticle(3);
    ASSERT_EQ(buffer.GetCount(), 9u);
    EXPECT_EQ(buffer.seed[3], 9u);
    EXPECT_EQ(buffer.place[3].x, 9.0f);
    EXPECT_EQ(buffer.spin[3], 9.0f);
    EXPECT_EQ(buffer.spin.size(), 9u);
    EXPECT_EQ(buffer.baseColor[3].r, 9);
}

TEST(ParticleBufferTest, GrowingPastTheCapacityKeepsEveryFieldOfTheParticles)
{
    ParticleBuffer buffer = Numbered(3);
    buffer.EnableSpin();
    for (const float value : buffer.spin)
        EXPECT_EQ(value, 0.0f);
    // Enabled spin starts at zero, so slot 2 needs a value of its own to show that growth carried
    // it over.
    buffer.spin[2] = 2.0f;
    buffer.SetBirthTimerCount(2);
    buffer.birthTimers[1][2] = 5.0f;
    ASSERT_TRUE(buffer.Resize(4096));
    for (const std::size_t size :
         {buffer.place.size(), buffer.motion.size(), buffer.extraMotion.size(), buffer.angle.size(), buffer.spin.size(),
          buffer.baseSize.size(), buffer.baseColor.size(), buffer.seed.size(), buffer.remainingLife.size(),
          buffer.totalLife.size(), buffer.birthTimers[0].size(), buffer.birthTimers[1].size()})
        EXPECT_EQ(size, 4096u);
    EXPECT_EQ(buffer.place[2].x, 2.0f);
    EXPECT_EQ(buffer.motion[2].y, 2.0f);
    EXPECT_EQ(buffer.angle[2], 2.0f);
    EXPECT_EQ(buffer.spin[2], 2.0f);
    EXPECT_EQ(buffer.baseSize[2], 2.0f);
    EXPECT_EQ(buffer.baseColor[2].r, 2);
    EXPECT_EQ(buffer.seed[2], 2u);
    EXPECT_EQ(buffer.remainingLife[2], 2.0f);
    EXPECT_EQ(buffer.totalLife[2], 2.0f);
    EXPECT_EQ(buffer.birthTimers[1][2], 5.0f);
    // Fewer birth timers leave the rest out of use.
    buffer.SetBirthTimerCount(1);
    EXPECT_EQ(buffer.GetBirthTimerCount(), 1);
    ASSERT_TRUE(buffer.Resize(2));
    // Resize leaves a timer that is out of use alone: the second array keeps its 4096 entries
    // while the buffer shrinks to two particles. Its size therefore says nothing about the
    // particle count.
    EXPECT_EQ(buffer.birthTimers[1].size(), 4096u);
}

TEST(ParticleBufferTest, SwappingExchangesEveryField)
{
    ParticleBuffer buffer = Numbered(3);
    buffer.EnableSpin();
    buffer.spin[0] = 7.0f;
    buffer.SwapParticles(0, 2);
    EXPECT_EQ(buffer.seed[0], 2u);
    EXPECT_EQ(buffer.seed[2], 0u);
    EXPECT_EQ(buffer.place[0].x, 2.0f);
    EXPECT_EQ(buffer.place[2].x, 0.0f);
    EXPECT_EQ(buffer.spin[2], 7.0f);
    EXPECT_EQ(buffer.spin[0], 0.0f);
}

TEST(ParticleBufferTest, ABlockHoldsTheArraysInOrderInEightyFourBytesAParticle)
{
    constexpr std::size_t kCount = 4;
    alignas(16) std::array<std::uint8_t, kCount * ParticleBuffer::kMaxBytesPerParticle> block{};
    ParticleBuffer buffer;
    // The optional arrays are switched on before attaching, because the ones in use decide where
    // the later arrays start.
    buffer.EnableSpin();
    buffer.EnableSpinAxis();
    buffer.SetBirthTimerCount(2);
    buffer.AttachToBlock(block.data(), kCount);
    EXPECT_EQ(buffer.GetCount(), kCount);
    // Each array holds kCount entries, so the byte offset divided by kCount is the sum of the
    // element sizes before it. With four particles, motion starts at byte 48, and 48 / 4 = 12, the
    // size of one place vector.
    const auto at = [&](const void* data) {
        return static_cast<std::size_t>(static_cast<const std::uint8_t*>(data) - block.data()) / kCount;
    };
    // Bytes per particle before each array.
    EXPECT_EQ(at(buffer.place.data()), 0u);
    EXPECT_EQ(at(buffer.motion.data()), 12u);
    EXPECT_EQ(at(buffer.extraMotion.data()), 24u);
    EXPECT_EQ(at(buffer.angle.data()), 36u);
    EXPECT_EQ(at(buffer.spin.data()), 40u);
    EXPECT_EQ(at(buffer.baseSize.data()), 44u);
    EXPECT_EQ(at(buffer.baseColor.data()), 48u);
    EXPECT_EQ(at(buffer.seed.data()), 52u);
    EXPECT_EQ(at(buffer.remainingLife.data()), 56u);
    EXPECT_EQ(at(buffer.totalLife.data()), 60u);
    EXPECT_EQ(at(buffer.spinAxis.data()), 64u);
    EXPECT_EQ(at(buffer.birthTimers[0].data()), 76u);
    // One past the end of the last array: 76 + 4 + 4 = 84 bytes a particle, so the fullest layout
    // uses up the block exactly.
    EXPECT_EQ(at(buffer.birthTimers[1].data() + kCount), ParticleBuffer::kMaxBytesPerParticle);
    EXPECT_EQ(buffer.birthTimers[1].size(), kCount);
    // Without spin the arrays after it move up.
    ParticleBuffer plain;
    plain.AttachToBlock(block.data(), kCount);
    EXPECT_EQ(at(plain.baseSize.data()), 40u);
    EXPECT_EQ(at(plain.totalLife.data()), 56u);
}

TEST(ParticleBufferTest, EnablingTheSpinAxisGivesTheLivingParticlesTheUpAxis)
{
    ParticleBuffer buffer = Numbered(4);
    buffer.EnableSpinAxis();
    ASSERT_EQ(buffer.spinAxis.size(), 4u);
    for (const Vector3f& axis : buffer.spinAxis)
        EXPECT_EQ(axis, Vector3f(0.0f, 1.0f, 0.0f));
    buffer.Resize(6);
    EXPECT_EQ(buffer.spinAxis.size(), 6u);
}

TEST(ParticleBufferTest, NewBirthTimersStartAtZero)
{
    ParticleBuffer buffer = Numbered(5);
    buffer.SetBirthTimerCount(3);
    // Three timers are asked for, but kMaxBirthTimers is what comes back, and that is the bound
    // for indexing the arrays.
    EXPECT_EQ(buffer.GetBirthTimerCount(), ParticleBuffer::kMaxBirthTimers);
    for (int timer = 0; timer < ParticleBuffer::kMaxBirthTimers; ++timer)
    {
        ASSERT_EQ(buffer.birthTimers[timer].size(), 5u);
        for (const float value : buffer.birthTimers[timer])
            EXPECT_EQ(value, 0.0f);
    }
    // A timer dropped and taken up again starts from zero too, whether the particles grew or shrank meanwhile.
    for (const std::size_t count : {std::size_t{3}, std::size_t{5}, std::size_t{8}})
    {
        buffer.Resize(5);
        // Marks the first and the last slot, as either could bring an old value back: after
        // shrinking to three only slot 0 is still in range, while after growing to eight both are.
        buffer.birthTimers[1][0] = 4.0f;
        buffer.birthTimers[1][4] = 4.0f;
        buffer.SetBirthTimerCount(1);
        buffer.Resize(count);
        buffer.SetBirthTimerCount(2);
        ASSERT_EQ(buffer.birthTimers[1].size(), count);
        for (const float value : buffer.birthTimers[1])
            EXPECT_EQ(value, 0.0f) << count;
    }
}

TEST(ParticleBufferTest, AppendingWithoutTheAxisLeavesTheDestinationAxes)
{
    ParticleBuffer destination = Numbered(2);
    destination.EnableSpinAxis();
    destination.Resize(4);
    // An axis other than the default up axis, which the source carries, so a copy would show.
    destination.spinAxis[2] = Vector3f(1.0f, 0.0f, 0.0f);
    destination.spinAxis[3] = Vector3f(1.0f, 0.0f, 0.0f);
    ParticleBuffer source = Numbered(2);
    source.EnableSpinAxis();
    // Append doesn't grow the destination; it fills the last slots, which Resize must have made
    // beforehand. Here the source's particles 0 and 1 go to slots 2 and 3. The two flags ask for
    // the spin axis and the birth timers.
    destination.AppendFrom(source, 2, false, false);
    EXPECT_EQ(destination.seed[3], 1u);
    EXPECT_EQ(destination.spinAxis[2], Vector3f(1.0f, 0.0f, 0.0f));
    destination.AppendFrom(source, 2, true, false);
    EXPECT_EQ(destination.spinAxis[3], Vector3f(0.0f, 1.0f, 0.0f));
}

TEST(ParticleBufferTest, AppendingCopiesEveryFieldAndSpinAndTimersWhereAsked)
{
    // The source's particles carry 10 + their number, the destination's slots 0 first.
    ParticleBuffer source = Numbered(2);
    for (std::size_t i = 0; i < 2; ++i)
    {
        const float value = 10.0f + static_cast<float>(i);
        source.place[i] = source.motion[i] = source.extraMotion[i] = Vector3f(value, value, value);
        source.angle[i] = source.baseSize[i] = source.remainingLife[i] = source.totalLife[i] = value;
        source.baseColor[i] = ColorRGBA(static_cast<std::uint8_t>(value), 0, 0, 255);
    }
    source.EnableSpin();
    source.spin[1] = 3.0f;
    source.SetBirthTimerCount(2);
    source.birthTimers[0][1] = 4.0f;
    source.birthTimers[1][1] = 5.0f;

    ParticleBuffer destination = Numbered(1);
    destination.EnableSpin();
    destination.SetBirthTimerCount(1);
    ASSERT_TRUE(destination.Resize(3));
    destination.birthTimers[0][2] = 0.0f;
    // One particle is taken from the source's end: its number 1, carrying 11, goes to slot 2, the
    // destination's last. Repeating the call below overwrites the same slot.
    destination.AppendFrom(source, 1, false, false);
    EXPECT_EQ(destination.place[2], Vector3f(11.0f, 11.0f, 11.0f));
    EXPECT_EQ(destination.motion[2], Vector3f(11.0f, 11.0f, 11.0f));
    EXPECT_EQ(destination.extraMotion[2], Vector3f(11.0f, 11.0f, 11.0f));
    EXPECT_EQ(destination.angle[2], 11.0f);
    EXPECT_EQ(destination.baseSize[2], 11.0f);
    EXPECT_EQ(destination.baseColor[2].r, 11);
    EXPECT_EQ(destination.remainingLife[2], 11.0f);
    EXPECT_EQ(destination.totalLife[2], 11.0f);
    EXPECT_EQ(destination.spin[2], 3.0f);
    EXPECT_EQ(destination.seed[0], 0u);
    EXPECT_EQ(destination.birthTimers[0][2], 0.0f);
    // With the timers, as many as both keep: one, then both.
    destination.AppendFrom(source, 1, false, true);
    EXPECT_EQ(destination.birthTimers[0][2], 4.0f);
    // Appending from a source with two timers doesn't raise the destination's own count.
    EXPECT_EQ(destination.GetBirthTimerCount(), 1);
    destination.SetBirthTimerCount(2);
    destination.AppendFrom(source, 1, false, true);
    EXPECT_EQ(destination.birthTimers[1][2], 5.0f);

    // A source without spin gives the new slots none.
    ParticleBuffer still = Numbered(2);
    destination.AppendFrom(still, 1, false, false);
    // Slot 2 still held 3 from the appends before, so the spin has to be cleared, not just
    // skipped.
    EXPECT_EQ(destination.spin[2], 0.0f);
}

TEST(ParticleBufferTest, AgeOfAParticleWithoutALifetimeIsTheEnd)
{
    // Total lifetime comes first, then what remains: (2 - 0.5) / 2 = 0.75. A zero lifetime would
    // make this 0 / 0, so it counts as fully aged.
    EXPECT_EQ(NormalizedAge(2.0f, 0.5f), 0.75f);
    EXPECT_EQ(NormalizedAge(0.0f, 0.0f), 1.0f);
}
