// The stored layouts of the modules, field by field, as files hold them.
#include "Particles/Modules/ClampVelocityModule.h"
#include "Particles/Modules/CollisionModule.h"
#include "Particles/Modules/ColorBySpeedModule.h"
#include "Particles/Modules/ColorModule.h"
#include "Particles/Modules/ExternalForcesModule.h"
#include "Particles/Modules/ForceModule.h"
#include "Particles/Modules/RotationBySpeedModule.h"
#include "Particles/Modules/RotationModule.h"
#include "Particles/Modules/ShapeModule.h"
#include "Particles/Modules/SizeBySpeedModule.h"
#include "Particles/Modules/SizeModule.h"
#include "Particles/Modules/SubModule.h"
#include "Particles/Modules/UVModule.h"
#include "Particles/Modules/VelocityModule.h"
#include "Particles/ParticleSystem.h"
#include "Tests/Objects/Transfer/StoredForm.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
// "type name" of each field in order, with "|" after a field that padding follows.
template <class Module>
std::string Fields()
{
    // The module is only built to be described: the text takes types, names and flags from the
    // tree, so default values never show in it.
    Module module;
    TypeTree tree;
    Describe(module, tree);
    std::string text;
    // Only direct children are walked, so a nested MinMaxCurve or Vector2f is a single entry. The
    // fields inside MinMaxCurve and MinMaxGradient are pinned by their own expectations.
    for (const TypeTree& field : tree.m_Children)
    {
        text += std::string(field.GetType()) + " " + std::string(field.GetName());
        // The last field leaves its separator too, so each expected string ends in ", " or " | ".
        // A padded bool gives "bool enabled | ", an unpadded float "float dampen, ".
        text += (field.m_MetaFlags & kMetaAlignAfter) != 0 ? " | " : ", ";
    }
    return text;
}

TEST(ModuleStoredLayoutTest, FieldsAreStoredInOrderWithTheirPadding)
{
    // The two-byte state comes last, so the padding after it brings whatever follows a nested
    // curve back to a four-byte boundary.
    EXPECT_EQ(Fields<MinMaxCurve>(),
              "float scalar, AnimationCurve maxCurve, AnimationCurve minCurve, SInt16 minMaxState | ");
    EXPECT_EQ(Fields<MinMaxGradient>(), "GradientNEW maxGradient, GradientNEW minGradient, ColorRGBA minColor, "
                                        "ColorRGBA maxColor, SInt16 minMaxState | ");
    EXPECT_EQ(Fields<InitialModule>(), "bool enabled | MinMaxCurve startLifetime, MinMaxCurve startSpeed, "
                                       "MinMaxGradient startColor, MinMaxCurve startSize, MinMaxCurve startRotation, "
                                       "float gravityModifier, float inheritVelocity, int maxNumParticles, ");
    // The four UInt16 counts fill eight bytes together and need no padding before the floats; the
    // single closing byte does.
    EXPECT_EQ(Fields<EmissionModule>(), "bool enabled | int m_Type, MinMaxCurve rate, UInt16 cnt0, UInt16 cnt1, "
                                        "UInt16 cnt2, UInt16 cnt3, float time0, float time1, float time2, "
                                        "float time3, UInt8 m_BurstCount | ");
    EXPECT_EQ(Fields<ShapeModule>(), "bool enabled | int type, float radius, float angle, float length, float boxX, "
                                     "float boxY, float boxZ, int placementMode, PPtr<Mesh> m_Mesh, "
                                     "bool randomDirection | ");
    EXPECT_EQ(Fields<SizeModule>(), "bool enabled | MinMaxCurve curve, ");
    EXPECT_EQ(Fields<RotationModule>(), "bool enabled | MinMaxCurve curve, ");
    EXPECT_EQ(Fields<ColorModule>(), "bool enabled | MinMaxGradient gradient, ");
    EXPECT_EQ(Fields<UVModule>(), "bool enabled | MinMaxCurve frameOverTime, int tilesX, int tilesY, "
                                  "int animationType, int rowIndex, float cycles, bool randomRow | ");
    EXPECT_EQ(Fields<VelocityModule>(),
              "bool enabled | MinMaxCurve x, MinMaxCurve y, MinMaxCurve z, bool inWorldSpace | ");
    // Neighbouring bools are stored back to back and share one padding, flagged on the second
    // only. A flag on the first would move the second.
    EXPECT_EQ(Fields<ForceModule>(), "bool enabled | MinMaxCurve x, MinMaxCurve y, MinMaxCurve z, "
                                     "bool inWorldSpace, bool randomizePerFrame | ");
    EXPECT_EQ(Fields<ExternalForcesModule>(), "bool enabled | float multiplier, ");
    // The hand-laid bytes in the next test follow this order, so a change here has to be made
    // there as well.
    EXPECT_EQ(Fields<ClampVelocityModule>(), "bool enabled | MinMaxCurve x, MinMaxCurve y, MinMaxCurve z, "
                                             "MinMaxCurve magnitude, bool separateAxis, bool inWorldSpace | "
                                             "float dampen, ");
    EXPECT_EQ(Fields<SizeBySpeedModule>(), "bool enabled | MinMaxCurve curve, Vector2f range, ");
    EXPECT_EQ(Fields<RotationBySpeedModule>(), "bool enabled | MinMaxCurve curve, Vector2f range, ");
    EXPECT_EQ(Fields<ColorBySpeedModule>(), "bool enabled | MinMaxGradient gradient, Vector2f range, ");
    // The flag is shown even after a float or an int, because the text reports the mark on the
    // field and not whether any bytes get added.
    EXPECT_EQ(Fields<CollisionModule>(),
              "bool enabled | int type, PPtr<Transform> plane0, PPtr<Transform> plane1, PPtr<Transform> plane2, "
              "PPtr<Transform> plane3, PPtr<Transform> plane4, PPtr<Transform> plane5, float dampen, float bounce, "
              "float energyLossOnCollision, float minKillSpeed, float particleRadius | BitField collidesWith, "
              "int quality | float voxelSize, bool collisionMessages, ");
    EXPECT_EQ(Fields<SubModule>(), "bool enabled | PPtr<ParticleSystem> subEmitterBirth, "
                                   "PPtr<ParticleSystem> subEmitterBirth1, PPtr<ParticleSystem> subEmitterCollision, "
                                   "PPtr<ParticleSystem> subEmitterCollision1, PPtr<ParticleSystem> subEmitterDeath, "
                                   "PPtr<ParticleSystem> subEmitterDeath1, ");

    // The version and the other meta flags do not appear in the text, so they are checked on the
    // trees directly.
    ShapeModule shape;
    TypeTree shapeTree;
    Describe(shape, shapeTree);
    EXPECT_EQ(shapeTree.m_Version, 2);
    ColorBySpeedModule colorBySpeed;
    TypeTree colorTree;
    Describe(colorBySpeed, colorTree);
    // The last child is "range", as the string above shows; a field added after it would move this
    // check to the wrong one. The mask ignores other flags set on the field.
    EXPECT_NE(colorTree.m_Children.back().m_MetaFlags & kMetaCompactValue, 0u);
}

TEST(ModuleStoredLayoutTest, ClampVelocityReadsFromHandLaidBytes)
{
    // "enabled" and padding, four curves as stored by their own type, two flags and padding, then "dampen".
    const MinMaxCurve limit;
    // The widths are spelled out because they decide the layout: 1 + 1 + 2 bytes make the four
    // that a padded bool takes.
    Bytes bytes = Pack(std::uint8_t{1}, std::uint8_t{0}, std::uint16_t{0});
    for (int i = 0; i < 4; ++i)
    {
        MinMaxCurve curve = limit;
        // Scalars 1, 2, 3 and 4 go to x, y, z and magnitude in turn, so a curve read from the
        // wrong place shows by its value.
        curve.scalar = static_cast<float>(i + 1);
        const Bytes stored = Store(curve);
        bytes.insert(bytes.end(), stored.begin(), stored.end());
    }
    // Both flags share one padding, 1 + 1 + 2 bytes, and 0.25 has an exact float form, so it can
    // be compared for equality.
    const Bytes tail = Pack(std::uint8_t{1}, std::uint8_t{1}, std::uint16_t{0}, 0.25f);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    const ClampVelocityModule read = Load(bytes, ClampVelocityModule());
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.x.scalar, 1.0f);
    EXPECT_EQ(read.magnitude.scalar, 4.0f);
    EXPECT_TRUE(read.separateAxis);
    EXPECT_TRUE(read.inWorldSpace);
    // As the last field, this comes out right only if everything before it took exactly its own
    // bytes.
    EXPECT_EQ(read.dampen, 0.25f);
}
} // namespace
