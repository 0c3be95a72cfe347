/*
 * Turns a list of SVG sprites into one RGBA page and a record for each sprite. PackAtlas draws all
 * the pictures first, because the page size depends on theirs; Place then chooses the page size
 * and writes a position into each picture, and only after that are texels copied and records
 * built. Positions count from the top left while image rows run from the bottom, so the copy flips
 * the row numbers. Bad input is reported through Fail on the node concerned, and the code after
 * each check relies on Fail not returning.
 */
#include "Tools/Builder/AtlasImporter.h"

#include "Graphics/Textures/Texture2D.h"
#include "Tools/Builder/ImageImporter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>

namespace fs = std::filesystem;

namespace
{
// Applies when the description gives no padding; an explicit 0 is accepted and lets pictures
// touch.
constexpr int kDefaultPadding = 1;

// One sprite on its way to the page. DrawPicture leaves x and y at 0; Place sets them, in texels
// from the page's top left corner.
struct Picture
{
    std::string name;
    Image image;
    // Left, top, right, bottom, in texels.
    int border[4] = {0, 0, 0, 0};
    int x = 0;
    int y = 0;
};

Picture DrawPicture(const SourceNode& item, const fs::path& folder, std::set<std::string>& names)
{
    item.AllowOnly({"name", "source", "size", "border"});
    Picture picture;
    const SourceNode name = item["name"];
    picture.name = name.GetText();
    if (picture.name.empty())
        name.Fail("a sprite needs a name");
    // The insert both tests and records the name, so all sprites of an atlas must be drawn with
    // the same set.
    if (!names.insert(picture.name).second)
        name.Fail("another sprite is named \"" + picture.name + "\" too");
    const SourceNode source = item["source"];
    const fs::path path = folder / source.GetText();
    if (path.extension() != ".svg")
        source.Fail("an atlas draws SVG files only");
    // Both stay 0 when no size is given, which leaves the choice to RasteriseSVG; a size that is
    // given can't be 0.
    int width = 0;
    int height = 0;
    if (const SourceNode size = item["size"]; size.IsPresent())
    {
        const std::vector<SourceNode> sides = size.GetItems();
        if (sides.size() != 2)
            size.Fail("expected [width, height]");
        width = sides[0].As<int>("a width");
        height = sides[1].As<int>("a height");
        if (width <= 0 || height <= 0)
            size.Fail("the size must be positive");
    }
    picture.image = RasteriseSVG(path, width, height, source);
    if (const SourceNode border = item["border"]; border.IsPresent())
    {
        const std::vector<SourceNode> sides = border.GetItems();
        if (sides.size() != 4)
            border.Fail("expected [left, top, right, bottom]");
        for (int i = 0; i < 4; ++i)
        {
            picture.border[i] = sides[i].As<int>("a whole number of texels");
            if (picture.border[i] < 0)
                sides[i].Fail("a border cannot be negative");
        }
        // Checked against the drawn image, since the description may give no size. Borders that
        // just meet pass and leave an empty centre: 20 and 20 on a picture 40 wide.
        if (picture.border[0] + picture.border[2] > picture.image.width ||
            picture.border[1] + picture.border[3] > picture.image.height)
            border.Fail("the border is wider than the sprite");
    }
    return picture;
}

int PowerOfTwoAtLeast(int value)
{
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(value, 1))));
}

// Shelves of pictures, tallest first, on a page as wide as the square of their area or the widest of them.
std::pair<int, int> Place(std::vector<Picture>& pictures, int padding, const SourceNode& where)
{
    // Sorting pointers leaves the caller's vector in the file's order, which the records follow.
    std::vector<Picture*> order;
    long area = 0;
    int widest = 0;
    for (Picture& picture : pictures)
    {
        order.push_back(&picture);
        area += static_cast<long>(picture.image.width + padding) * (picture.image.height + padding);
        widest = std::max(widest, picture.image.width + 2 * padding);
    }
    // Similar heights share a shelf, which wastes less space; the stable sort keeps equal heights
    // in the file's order.
    std::ranges::stable_sort(order, std::greater{}, [](const Picture* p) { return p->image.height; });
    // Three 30 x 30 pictures with padding 1 have an area of 3 * 31 * 31 = 2883, whose root rounds
    // up to 54, so the page is 64 wide. Two fit on a shelf, at x 1 and 32; the third starts a new
    // one at y 32, and the height becomes 32 + 30 + 1 = 63, rounded up to 64.
    const int width = PowerOfTwoAtLeast(std::max(widest, static_cast<int>(std::ceil(std::sqrt(area)))));
    int x = padding;
    int y = padding;
    int shelf = 0;
    for (Picture* picture : order)
    {
        // Never true for the first picture of a shelf, because the width is at least the widest
        // picture plus padding on both sides.
        if (x + picture->image.width + padding > width)
        {
            x = padding;
            y += shelf + padding;
            shelf = 0;
        }
        picture->x = x;
        picture->y = y;
        x += picture->image.width + padding;
        shelf = std::max(shelf, picture->image.height);
    }
    const int height = PowerOfTwoAtLeast(y + shelf + padding);
    if (width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        where.Fail("the sprites do not fit on one page");
    return {width, height};
}

YAML::Node RectNode(int x, int y, int width, int height)
{
    YAML::Node rect;
    rect["x"] = x;
    rect["y"] = y;
    rect["width"] = width;
    rect["height"] = height;
    return rect;
}
} // namespace

PackedAtlas PackAtlas(Document& document, const SourceNode& description, const fs::path& folder)
{
    const SourceNode list = description["sprites"];
    if (list.GetItems().empty())
        list.Fail("an atlas needs sprites");
    int padding = kDefaultPadding;
    if (const SourceNode given = description["padding"]; given.IsPresent())
    {
        padding = given.As<int>("a whole number of texels");
        if (padding < 0)
            given.Fail("the padding cannot be negative");
    }
    std::set<std::string> names;
    std::vector<Picture> pictures;
    for (const SourceNode& item : list.GetItems())
        pictures.push_back(DrawPicture(item, folder, names));
    const auto [width, height] = Place(pictures, padding, list);

    // Transparent round the pictures; rows bottom first, pictures placed from the top.
    Image page(width, height, kTexFormatRGBA32);
    // The copy below writes only the pictures' own texels, so the gaps keep the zeros set here.
    for (int row = 0; row < height; ++row)
        std::memset(page.GetRow(row), 0, static_cast<std::size_t>(width) * 4);
    PackedAtlas packed;
    packed.records = YAML::Node(YAML::NodeType::Sequence);
    for (const Picture& picture : pictures)
    {
        const int w = picture.image.width;
        const int h = picture.image.height;
        // On a page 64 high, the top row of a picture at y 1 goes to page row 62.
        for (int row = 0; row < h; ++row)
            std::memcpy(page.GetRow(height - 1 - (picture.y + row)) + static_cast<std::ptrdiff_t>(picture.x) * 4,
                        picture.image.GetRow(h - 1 - row), static_cast<std::size_t>(w) * 4);
        // Copies of a YAML::Node share their data, so each sprite needs a node of its own.
        YAML::Node record;
        record["name"] = picture.name;
        record["outer"] = RectNode(picture.x, picture.y, w, h);
        const auto& [left, top, right, bottom] = picture.border;
        record["inner"] = RectNode(picture.x + left, picture.y + top, w - left - right, h - top - bottom);
        packed.records.push_back(record);
        packed.names.push_back(picture.name);
    }

    auto& texture = static_cast<Texture2D&>(document.Create(ClassID::Texture2D));
    if (!texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1))
        list.Fail("the page cannot be made into a texture");
    ImageReference level;
    texture.GetImageReference(&level, 0, 0);
    ImageReference::BlitImage(level, page, kBlitCopy);
    // A reference, so the assignments change the texture itself. Clamping keeps bilinear filtering
    // at one edge of the page from blending in texels of the opposite edge.
    GLTextureSettings& settings = texture.GetSettings();
    settings.m_WrapMode = GLTextureSettings::kWrapClamp;
    settings.m_FilterMode = GLTextureSettings::kFilterBilinear;
    packed.page = &texture;
    return packed;
}
