/*
 * Checks the stored form of values, containers and typeless data against bytes written by hand,
 * and the type trees against outlines in text. ExpectStoredAs covers both directions by writing a
 * value, then reading the bytes and writing them once more. ExpectRefused covers counts that the
 * remaining data cannot back, which must leave an empty container and a log entry. The bytes and
 * the trees are checked apart, because padding shows in the bytes but in a tree only as flags.
 */
#include "Core/Math/AABB.h"
#include "Core/Math/AnimationCurve.h"
#include "Core/Math/ColorRGBA.h"
#include "Core/Math/Matrix4x4f.h"
#include "Core/Math/Quaternionf.h"
#include "Core/Math/Vector4f.h"
#include "Objects/BitField.h"
#include "Objects/CharacterInfo.h"
#include "Objects/PPtr.h"
#include "Tests/Objects/Transfer/StoredForm.h"
#include "Tests/Support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{
// The negative value shows that an enum is stored as a signed four-byte number: Left becomes the
// bytes of -1.
enum class Facing
{
    Left = -1,
    Right = 1
};

// A count followed by raw bytes and one more field. The last field shows whether the position is
// right after the raw bytes and their padding.
struct Picture
{
    std::vector<std::uint8_t> pixels;
    bool skipPixels = false;
    int after = 0;

    static const char* GetTypeString() { return "Picture"; }

    void Transfer(auto& transfer)
    {
        // One method serves writing, reading and describing. On writing, size comes from the
        // pixels; on reading, TransferTypeless overwrites it, so the resize must come after that
        // call and before the data is copied in.
        std::size_t size = pixels.size();
        transfer.TransferTypeless(size, "pixels");
        pixels.resize(size);
        // Null means that the bytes are passed over and not copied, while the position still moves
        // past them.
        transfer.TransferTypelessData(size, skipPixels ? nullptr : pixels.data());
        transfer.Transfer(after, "after");
    }
};

// Writing the value gives the bytes, and so does writing what was read from them.
template <class T>
void ExpectStoredAs(const T& value, const Bytes& bytes)
{
    // Puts the type's outline into the message of any failure below, since many types share these
    // checks.
    SCOPED_TRACE(OutlineOf<T>());
    LogCapture log;
    EXPECT_EQ(Store(value), bytes);
    // Comparing bytes and not values means the type needs no equality operator.
    EXPECT_EQ(Store(Load<T>(bytes)), bytes);
    EXPECT_TRUE(log.IsEmpty());
}

template <class T>
void ExpectRefused(const Bytes& bytes)
{
    SCOPED_TRACE(OutlineOf<T>());
    LogCapture log;
    // Checked by emptiness, so a refused container must not keep elements from before the bad
    // count was noticed.
    EXPECT_TRUE(Load<T>(bytes).empty());
    EXPECT_TRUE(log.Contains("is corrupted!"));
}
} // namespace

TEST(StoredForm, ValueTypesAreTheirMembersInOrder)
{
    // The components all differ, so two swapped members would show in the bytes.
    ExpectStoredAs(Vector4f(1, 2, 3, 4), Pack(1.f, 2.f, 3.f, 4.f));
    ExpectStoredAs(Quaternionf(1, 2, 3, 4), Pack(1.f, 2.f, 3.f, 4.f));
    ExpectStoredAs(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), Pack(1.f, 2.f, 3.f, 4.f, 5.f, 6.f));
    ExpectStoredAs(ColorRGBAf(1, 2, 3, 4), Pack(1.f, 2.f, 3.f, 4.f));
    ExpectStoredAs(ColorRGBA(1, 2, 3, 4), Bytes{1, 2, 3, 4});
    ExpectStoredAs(BitField{0x80000001}, Pack(0x80000001));
    ExpectStoredAs(Facing::Left, Pack(-1));
    // The bool takes one byte and is followed by three of padding: 4 + 16 + 16 + 4 + 1 + 3 = 44
    // bytes.
    ExpectStoredAs(CharacterInfo{65, Rectf(1, 2, 3, 4), Rectf(5, 6, 7, 8), 9, true},
                   Pack(65, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f, true, '\0', '\0', '\0'));
}

TEST(StoredForm, AMatrixIsStoredRowByRow)
{
    Matrix4x4f matrix;
    // The translation is the last column, so row by row it lands at the fourth, eighth and twelfth
    // number; stored by columns it would stand together near the end.
    matrix.SetTranslate(Vector3f(7, 8, 9));
    ExpectStoredAs(matrix, Pack(1.f, 0.f, 0.f, 7.f, 0.f, 1.f, 0.f, 8.f, 0.f, 0.f, 1.f, 9.f, 0.f, 0.f, 0.f, 1.f));
}

TEST(StoredForm, ACurveIsItsKeysAndWrapModes)
{
    // Two keys of four floats, then the two wrap modes. The first key has time 0 and value 1,
    // which is what Evaluate must find.
    const Bytes bytes = Pack(2, 0.f, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 0, 1);
    const auto curve = Load<AnimationCurve>(bytes);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.f), 1.f);
    ExpectStoredAs(curve, bytes);
}

TEST(StoredForm, ContainersAreACountAndTheirElements)
{
    using Kerning = std::map<std::pair<std::uint16_t, std::uint16_t>, float>;
    ExpectStoredAs(std::string(), Pack(0));
    // Each string is padded to four bytes. The literal "d\0\0" is one letter, two zeros and the
    // terminator, so it also fills four.
    ExpectStoredAs(std::vector<std::string>{"abc", "d"}, Pack(2, 3, "abc", 1, "d\0\0"));
    // Unlike a string, a byte array gets no padding: four bytes of count and three of data.
    ExpectStoredAs(dynamic_array<std::uint8_t>{1, 2, 3}, Bytes{3, 0, 0, 0, 1, 2, 3});
    ExpectStoredAs(dynamic_array<Vector3f>{Vector3f(1, 2, 3)}, Pack(1, 1.f, 2.f, 3.f));
    // Sets and maps are stored in key order, here 4 before 9, while equal keys of a multimap keep
    // the order of insertion, 8 before 7.
    ExpectStoredAs(std::set<int>{9, 4}, Pack(2, 4, 9));
    ExpectStoredAs(std::multimap<int, int>{{1, 8}, {1, 7}}, Pack(2, 1, 8, 1, 7));
    // Each packed number holds two 16-bit halves, the low one first in memory on a little-endian
    // machine: 0x00020001 is the pair 1, 2.
    ExpectStoredAs(Kerning{{{3, 4}, 1.f}, {{1, 2}, 2.f}}, Pack(2, 0x00020001, 2.f, 0x00040003, 1.f));
}

TEST(StoredForm, ReadingReplacesWhatAContainerHeldAndLeavesViewedMemoryAlone)
{
    EXPECT_EQ(Load(Pack(1, 7), std::set<int>{1, 2}), std::set<int>{7});
    EXPECT_EQ(Load(Pack(1, 7), std::vector<int>{1, 2}), std::vector<int>{7});

    int viewed[] = {1, 2};
    dynamic_array<int> view;
    // The array only points at memory it does not own. Reading into it must give it memory of its
    // own; writing in place would turn viewed[0] into 7.
    view.assign_external(viewed, viewed + 2);
    EXPECT_EQ(Load(Pack(1, 7), std::move(view))[0], 7);
    EXPECT_EQ(viewed[0], 1);
}

TEST(StoredForm, TypelessDataIsPaddedAndCanBeSkipped)
{
    // Count 2, the bytes 8 and 9, two bytes of padding, then 5 for the field after.
    const Bytes bytes = {2, 0, 0, 0, 8, 9, 0, 0, 5, 0, 0, 0};
    ExpectStoredAs(Picture{{8, 9}, false, 5}, bytes);
    EXPECT_EQ(Load(bytes, Picture{{}, /*skipPixels=*/true, 0}).after, 5);
    EXPECT_EQ(OutlineOf<Picture>(),
              "Picture value -1 #8000 {TypelessData pixels -1 #4000 {SInt32 size 4, UInt8 data 1}, int after 4}");
}

TEST(StoredForm, ACountBeyondTheDataIsCorruptionAndAllocatesNothing)
{
    // Eight bytes follow the count, so 9 is one too many even for single characters; the others
    // are a huge count and a negative one.
    for (const int count : {9, 0x7fffffff, -1})
    {
        const Bytes bytes = Pack(count, 1, 2);
        ExpectRefused<std::string>(bytes);
        ExpectRefused<dynamic_array<float>>(bytes);
        ExpectRefused<std::vector<std::string>>(bytes);
        ExpectRefused<std::map<int, int>>(bytes);
    }
}

// Each element takes at least its numbers and references, and four bytes for each count it holds.
TEST(StoredForm, ACountIsBoundedByTheLeastSizeOfItsElements)
{
    using Named = std::pair<int, std::string>;
    // Eight bytes remain after the count, just enough for two empty strings or two empty vectors
    // at four bytes each.
    const Bytes twoCounts = Pack(2, 0, 0);
    EXPECT_EQ(Load<std::vector<std::string>>(twoCounts).size(), 2u);
    EXPECT_EQ(Load<std::vector<std::vector<float>>>(twoCounts).size(), 2u);
    // A reference needs all eight bytes, and so does a number with an empty string, so one element
    // fits exactly.
    EXPECT_EQ(Load<std::vector<PPtr<Object>>>(Pack(1, 0, 0)).size(), 1u);
    EXPECT_EQ(Load<std::vector<Named>>(Pack(1, 7, 0)).size(), 1u);

    // Three elements need at least 12 bytes with only eight left. The claim must be refused by the
    // least element size; counting one byte per element would let it through.
    const Bytes threeClaimed = Pack(3, 0, 0);
    ExpectRefused<std::vector<std::string>>(threeClaimed);
    ExpectRefused<std::vector<std::vector<float>>>(threeClaimed);
    ExpectRefused<std::vector<PPtr<Object>>>(threeClaimed);
    ExpectRefused<std::vector<Named>>(threeClaimed);
    ExpectRefused<std::set<std::string>>(threeClaimed);
    ExpectRefused<std::map<int, std::string>>(threeClaimed);
}

TEST(StoredForm, AnyNonZeroByteIsTrue)
{
    // The byte 200 is read as true and written as 1, so odd values from a file do not survive a
    // round trip.
    EXPECT_EQ(Store(Load<dynamic_array<bool>>({2, 0, 0, 0, 0, 200})), (Bytes{2, 0, 0, 0, 0, 1}));
}

TEST(StoredForm, ValueTypesDescribeThemselves)
{
    EXPECT_EQ(OutlineOf<Vector3f>(), "Vector3f value 12 #200000 {float x 4 #200000, float y 4 #200000, "
                                     "float z 4 #200000}");
    EXPECT_EQ(OutlineOf<ColorRGBAf>(), "ColorRGBA value 16 #200000 {float r 4 #200001, float g 4 #200001, "
                                       "float b 4 #200001, float a 4 #200001}");
    // The tree shows one 32-bit number, although the colour is four separate bytes in memory.
    EXPECT_EQ(OutlineOf<ColorRGBA>(), "ColorRGBA value 4 v2 {UInt32 rgba 4 #1}");
    EXPECT_EQ(OutlineOf<BitField>(), "BitField value 4 v2 {UInt32 m_Bits 4 #400001}");

    const std::string xyzw = " 16 #200000 {float x 4 #200000, float y 4 #200000, float z 4 #200000, float w 4 #200000}";
    EXPECT_EQ(OutlineOf<Vector4f>(), "Vector4f value" + xyzw);
    EXPECT_EQ(OutlineOf<Quaternionf>(), "Quaternionf value" + xyzw);
    const std::string xyz = " 12 #200000 {float x 4 #200000, float y 4 #200000, float z 4 #200000}";
    EXPECT_EQ(OutlineOf<AABB>(), "AABB value 24 {Vector3f m_Center" + xyz + ", Vector3f m_Extent" + xyz + "}");

    std::string elements;
    // Builds the sixteen names e00 to e33, row digit first, in the order of the stored floats.
    for (const char* row : {"0", "1", "2", "3"})
        for (const char* column : {"0", "1", "2", "3"})
            elements += std::string(elements.empty() ? " {" : ", ") + "float e" + row + column + " 4";
    EXPECT_EQ(OutlineOf<Matrix4x4f>(), "Matrix4x4f value 64" + elements + "}");

    const std::string rect = " 16 v2 {float x 4, float y 4, float width 4, float height 4}";
    // The size 41 is 4 + 16 + 16 + 4 + 1; the three bytes of padding are not counted and show only
    // as a flag on the bool.
    EXPECT_EQ(OutlineOf<CharacterInfo>(), "CharacterInfo value 41 v2 #8000 {unsigned int index 4, Rectf uv" + rect +
                                              ", Rectf vert" + rect + ", float width 4, bool flipped 1 #4000}");
}

TEST(StoredForm, ContainersDescribeOneElement)
{
    // However many elements there are, the tree holds a count and one element node. The size is -1
    // because it depends on the contents.
    EXPECT_EQ(OutlineOf<std::string>(), "string value -1 #8000 {Array Array -1 #4001 {SInt32 size 4 #1, "
                                        "char data 1 #1}}");
    EXPECT_EQ(OutlineOf<std::vector<Facing>>(), "vector value -1 {Array Array -1 {SInt32 size 4, int data 4}}");
    // The pair has size 6, 2 + 4, the sum of its stored members; the gap a compiler may leave
    // between them in memory plays no part.
    EXPECT_EQ((OutlineOf<std::map<std::uint16_t, float>>()),
              "map value -1 {Array Array -1 {SInt32 size 4, pair data 6 {UInt16 first 2, float second 4}}}");
}
