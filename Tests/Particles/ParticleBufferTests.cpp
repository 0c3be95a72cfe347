#include "Particles/ParticleBuffer.h"

#include <gtest/gtest.h>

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
        buffer.extraMotion[i] = Vector3f::kZero;
        buffer.angle[i] = value;
        buffer.baseSize[i] = value;
        buffer.baseColor[i] = ColorRGBA(static_cast<std::uint8_t>(i), 0, 0, 255);
        buffer.seed[i] = static_cast<std::uint32_t>(i);
        buffer.remainingLife[i] = value;
        buffer.totalLife[i] = value;
    }
    return buffer;
}
} // namespace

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
    EXPECT_EQ(buffer.GetBirthTimerCount(), ParticleBuffer::kMaxBirthTimers);
    for (int timer = 0; timer < ParticleBuffer::kMaxBirthTimers; ++timer)
    {
        ASSERT_EQ(buffer.birthTimers[timer].size(), 5u);
        for (const float value : buffer.birthTimers[timer])
            EXPECT_EQ(value, 0.0f);
    }
}

TEST(ParticleBufferTest, AppendingWithoutTheAxisLeavesTheDestinationAxes)
{
    ParticleBuffer destination = Numbered(2);
    destination.EnableSpinAxis();
    destination.Resize(4);
    destination.spinAxis[2] = Vector3f(1.0f, 0.0f, 0.0f);
    destination.spinAxis[3] = Vector3f(1.0f, 0.0f, 0.0f);
    ParticleBuffer source = Numbered(2);
    source.EnableSpinAxis();
    destination.AppendFrom(source, 2, false, false);
    EXPECT_EQ(destination.seed[3], 1u);
    EXPECT_EQ(destination.spinAxis[2], Vector3f(1.0f, 0.0f, 0.0f));
    destination.AppendFrom(source, 2, true, false);
    EXPECT_EQ(destination.spinAxis[3], Vector3f(0.0f, 1.0f, 0.0f));
}

TEST(ParticleBufferTest, AgeOfAParticleWithoutALifetimeIsTheEnd)
{
    EXPECT_EQ(NormalizedAge(2.0f, 0.5f), 0.75f);
    EXPECT_EQ(NormalizedAge(0.0f, 0.0f), 1.0f);
}
