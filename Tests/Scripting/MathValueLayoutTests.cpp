// The script API's math values cross into native code unchanged, so the runtime's layout of each managed type must
// be that of its native mirror: the same size, and each field at the native field's offset.
#include "Core/Math/AABB.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Rectf.h"
#include "Core/Math/SkinningKernels.h"
#include "Core/Math/Vector2f.h"
#include "Core/Math/Vector4f.h"
#include "Tests/Scripting/ScriptingTestEngine.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstddef>
#include <string>
#include <vector>

namespace
{
// One field to look up by its managed name. The offset is in bytes from the start of the plain
// value, without an object header.
struct FieldAt
{
    const char* name;
    std::size_t offset;
};

// What one managed value type must look like. The field list may be a sample: Matrix4x4 names
// seven of its elements, enough to tell column order from row order.
struct Mirror
{
    const char* managedName;
    std::size_t size;
    std::vector<FieldAt> fields;
};

constexpr std::size_t kFloat = sizeof(float);

// Where a native struct has named members, offsetof and sizeof supply the numbers, so a change to
// that struct moves the expectation and the managed type must follow. The matrix offsets are
// worked out by hand: m12 is row 1, column 2, so 1 + 4 * 2 = 9 floats, or 36 bytes. The literal
// offsets of the draw record hold only where a reference takes 8 bytes: mat starts at 64 and ends
// at the size, 72.
const Mirror kMirrors[] = {
    {"Vector2", sizeof(Vector2f), {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}}},
    {"Vector3",
     sizeof(Vector3f),
     {{"x", offsetof(Vector3f, x)}, {"y", offsetof(Vector3f, y)}, {"z", offsetof(Vector3f, z)}}},
    {"Vector4",
     sizeof(Vector4f),
     {{"x", offsetof(Vector4f, x)},
      {"y", offsetof(Vector4f, y)},
      {"z", offsetof(Vector4f, z)},
      {"w", offsetof(Vector4f, w)}}},
    {"Quaternion",
     sizeof(Quaternionf),
     {{"x", offsetof(Quaternionf, x)},
      {"y", offsetof(Quaternionf, y)},
      {"z", offsetof(Quaternionf, z)},
      {"w", offsetof(Quaternionf, w)}}},
    {"Color",
     sizeof(ColorRGBAf),
     {{"r", offsetof(ColorRGBAf, r)},
      {"g", offsetof(ColorRGBAf, g)},
      {"b", offsetof(ColorRGBAf, b)},
      {"a", offsetof(ColorRGBAf, a)}}},
    {"Color32",
     sizeof(ColorRGBA),
     {{"r", offsetof(ColorRGBA, r)},
      {"g", offsetof(ColorRGBA, g)},
      {"b", offsetof(ColorRGBA, b)},
      {"a", offsetof(ColorRGBA, a)}}},
    {"Rect",
     sizeof(Rectf),
     {{"x", offsetof(Rectf, x)},
      {"y", offsetof(Rectf, y)},
      {"width", offsetof(Rectf, width)},
      {"height", offsetof(Rectf, height)}}},
    {"Bounds", sizeof(AABB), {{"m_Center", offsetof(AABB, center)}, {"m_Extents", offsetof(AABB, extent)}}},
    {"Ray", 2 * sizeof(Vector3f), {{"m_Origin", 0}, {"m_Direction", sizeof(Vector3f)}}},
    // Column by column: element (row, column) at row + 4 * column.
    {"Matrix4x4",
     sizeof(Matrix4x4f),
     {{"m00", 0},
      {"m10", 1 * kFloat},
      {"m01", 4 * kFloat},
      {"m12", 9 * kFloat},
      {"m03", 12 * kFloat},
      {"m23", 14 * kFloat},
      {"m33", 15 * kFloat}}},
    {"BoneWeight",
     sizeof(BoneInfluence),
     {{"m_Weight0", offsetof(BoneInfluence, weight)},
      {"m_Weight3", offsetof(BoneInfluence, weight) + 3 * kFloat},
      {"m_BoneIndex0", offsetof(BoneInfluence, boneIndex)},
      {"m_BoneIndex3", offsetof(BoneInfluence, boneIndex) + 3 * sizeof(std::int32_t)}}},
    // Graphics.DrawTexture's record: its references are pointer-sized, so the colour is padded before the material.
    {"InternalDrawTextureArguments",
     72,
     {{"screenRect", 0},
      {"texture", 16},
      {"sourceRect", 24},
      {"leftBorder", 40},
      {"rightBorder", 44},
      {"topBorder", 48},
      {"bottomBorder", 52},
      {"color", 56},
      {"mat", 64}}},
};

class MathValueLayoutTest : public testing::TestWithParam<Mirror>
{
};

TEST_P(MathValueLayoutTest, MatchesTheNativeMirror)
{
    const Mirror& mirror = GetParam();
    MonoClass* klass = ScriptingTestEngine::FindClass("VeltoEngine", mirror.managedName);
    // The calls below need a class, so a missing one ends this test here; the other types are
    // tests of their own and still run.
    ASSERT_NE(klass, nullptr) << mirror.managedName;
    ASSERT_TRUE(mono_class_is_valuetype(klass));
    // This is the size of the unboxed value, without the object header. The null argument declines
    // the alignment, which is not compared.
    EXPECT_EQ(static_cast<std::size_t>(mono_class_value_size(klass, nullptr)), mirror.size);
    for (const FieldAt& expected : mirror.fields)
    {
        MonoClassField* field = mono_class_get_field_from_name(klass, expected.name);
        // A missing field ends the test, since its offset cannot be asked for, while a wrong
        // offset is recorded and the loop goes on. With a 16-byte header, y of Vector2 is reported
        // at 20 and compared as 4.
        ASSERT_NE(field, nullptr) << mirror.managedName << "." << expected.name;
        // Offsets count from the start of the boxed object.
        EXPECT_EQ(mono_field_get_offset(field) - sizeof(MonoObject), expected.offset)
            << mirror.managedName << "." << expected.name;
    }
}

// The managed name becomes the last part of the test's name, so a failure shows its type.
// GoogleTest wants these names unique and made of letters, digits and underscores, which a new row
// in the table must respect.
INSTANTIATE_TEST_SUITE_P(ScriptAPI, MathValueLayoutTest, testing::ValuesIn(kMirrors),
                         [](const testing::TestParamInfo<Mirror>& info) {
                             return std::string(info.param.managedName);
                         });
} // namespace
