#include "Objects/Lifetime/Creation.h"
#include "Objects/Transfer/MemoryCacheReader.h"
#include "Objects/Transfer/MemoryCacheWriter.h"
#include "Objects/Transfer/Transfers.h"
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ColorBySpeedModule.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/RotationBySpeedModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/SizeBySpeedModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/Modules/VelocityModule.h"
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

    static void WriteModules(BinaryWriteTransfer& write, ParticleSystem& system)
    {
        write.Transfer(system.GetInitialModule(), "InitialModule");
        write.Transfer(system.GetShapeModule(), "ShapeModule");
        write.Transfer(system.GetEmissionModule(), "EmissionModule");
        write.Transfer(system.GetSizeModule(), "SizeModule");
        write.Transfer(system.GetRotationModule(), "RotationModule");
        write.Transfer(system.GetColorModule(), "ColorModule");
        write.Transfer(system.GetUVModule(), "UVModule");
        write.Transfer(system.GetVelocityModule(), "VelocityModule");
        write.Transfer(system.GetForceModule(), "ForceModule");
        write.Transfer(system.GetExternalForcesModule(), "ExternalForcesModule");
        write.Transfer(system.GetClampVelocityModule(), "ClampVelocityModule");
        write.Transfer(system.GetSizeBySpeedModule(), "SizeBySpeedModule");
        write.Transfer(system.GetRotationBySpeedModule(), "RotationBySpeedModule");
        write.Transfer(system.GetColorBySpeedModule(), "ColorBySpeedModule");
        write.Transfer(system.GetCollisionModule(), "CollisionModule");
        write.Transfer(system.GetSubModule(), "SubModule");
    }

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
        // The modules follow as a new system has them.
        auto* system = CreateObject<ParticleSystem>();
        WriteModules(write, *system);
        write.FinishWriting();

        MemoryCacheReader source({bytes.data(), bytes.size()});
        BinaryReadTransfer read(source, 0, bytes.size(), kNoTransferFlags);
        system->TransferRead(read);
        EXPECT_EQ(read.End(), bytes.size());
        return system->GetMainSettings();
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
