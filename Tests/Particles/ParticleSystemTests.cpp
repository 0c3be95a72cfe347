#include "Objects/Lifetime/Creation.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"
#include "Particles/ParticleClasses.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Support/ObjectTest.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
class ParticleSystemTest : public ObjectTest
{
protected:
    void RegisterTestClasses() override { RegisterParticleClasses(); }

    // Reads main settings laid out by hand as a file stores them.
    static ParticleMainSettings Load(ParticleMainSettings stored)
    {
        dynamic_array<std::uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer write(sink, kNoTransferFlags);
        PPtr<GameObject> noGameObject;
        write.Transfer(noGameObject, "m_GameObject");
        write.Transfer(stored.lengthInSec, "lengthInSec");
        write.Transfer(stored.startDelay, "startDelay");
        write.Transfer(stored.speed, "speed");
        write.Transfer(stored.randomSeed, "randomSeed");
        write.Transfer(stored.looping, "looping");
        write.Transfer(stored.prewarm, "prewarm");
        write.Transfer(stored.playOnAwake, "playOnAwake");
        write.Transfer(stored.moveWithTransform, "moveWithTransform");
        write.Align();
        write.FinishWriting();

        auto* system = CreateObject<ParticleSystem>();
        MemoryCacheReader source({bytes.data(), bytes.size()});
        BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
        system->TransferRead(read);
        EXPECT_EQ(read.End(), bytes.size());
        return system->GetSettings();
    }
};

TEST_F(ParticleSystemTest, StoredSettingsAreReadInOrder)
{
    const ParticleMainSettings settings = Load({.lengthInSec = 2.5f,
                                                .startDelay = 0.25f,
                                                .speed = 2.0f,
                                                .randomSeed = 77,
                                                .looping = false,
                                                .prewarm = true,
                                                .playOnAwake = false,
                                                .moveWithTransform = false});
    EXPECT_EQ(settings.lengthInSec, 2.5f);
    EXPECT_EQ(settings.startDelay, 0.25f);
    EXPECT_EQ(settings.speed, 2.0f);
    EXPECT_EQ(settings.randomSeed, 77u);
    EXPECT_FALSE(settings.looping);
    EXPECT_TRUE(settings.prewarm);
    EXPECT_FALSE(settings.playOnAwake);
    EXPECT_FALSE(settings.moveWithTransform);
}

TEST_F(ParticleSystemTest, StoredTimesOutOfRangeAreClamped)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const ParticleMainSettings small = Load({.lengthInSec = 0.05f, .startDelay = -1.0f, .speed = -3.0f});
    EXPECT_EQ(small.lengthInSec, 0.1f);
    EXPECT_EQ(small.startDelay, 0.0f);
    EXPECT_EQ(small.speed, 0.0f);
    const ParticleMainSettings broken = Load({.lengthInSec = kNaN, .startDelay = kInfinity, .speed = kNaN});
    EXPECT_EQ(broken.lengthInSec, 5.0f);
    EXPECT_EQ(broken.startDelay, 0.0f);
    EXPECT_EQ(broken.speed, 1.0f);
}
} // namespace
