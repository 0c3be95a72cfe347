#include "WebView/HtmlPage.h"

#include "Core/Log/Log.h"
#include "Core/Text/Format.h"
#include "WebView/PageBounds.h"
#include "WebView/PageStyle.h"

#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_script.h>
#include <litehtml/el_style.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>
#include <litehtml/url.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
constexpr int kDefaultFontSize = 16;
constexpr int kBoldWeight = 600;

PageColor ToColor(const litehtml::web_color& color)
{
    return {color.red, color.green, color.blue, color.alpha};
}

PageRect ToRect(const litehtml::position& position)
{
    return {position.x, position.y, position.width, position.height};
}

// A list item: numbered from its list's `start` (1 when the list has none) and the items before it among its
// siblings, and marked in its list style's numeral system while that writes the number short. Roman numerals write
// 1 to 3999; a number outside them is marked in decimal, as one that no numerals write is, where past them its marker
// would hold a letter for each thousand.
class ListItem : public litehtml::html_tag
{
public:
    explicit ListItem(const std::shared_ptr<litehtml::document>& document) : html_tag(document) {}

    int render(int x, int y, int maxWidth, bool secondPass) override
    {
        if (!m_IsNumbered)
            NumberItems();
        KeepMarkerShort();
        return html_tag::render(x, y, maxWidth, secondPass);
    }

    // The styles may have been worked out again since the item was laid out.
    void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override
    {
        KeepMarkerShort();
        html_tag::draw(hdc, x, y, clip);
    }

private:
    static constexpr int kLargestRomanNumeral = 3999;

    // Numbers every item of the list that is not numbered yet, this one among them, in one pass: counting the items
    // before each one would take a list of n items n squared halves of steps.
    void NumberItems()
    {
        const litehtml::element::ptr list = parent();
        if (list == nullptr)
            return Take(1);
        long long number = std::strtoll(list->get_attr("start", "1"), nullptr, 10);
        for (std::size_t i = 0; i < list->get_children_count(); ++i)
        {
            const litehtml::element::ptr sibling = list->get_child(static_cast<int>(i));
            if (std::strcmp(sibling->get_tagName(), "li") != 0)
                continue;
            if (auto* item = dynamic_cast<ListItem*>(sibling.get()); item != nullptr && !item->m_IsNumbered)
                item->Take(static_cast<int>(
                    std::clamp<long long>(number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
            ++number;
        }
        if (!m_IsNumbered)
            Take(1);
    }

    void Take(int number)
    {
        m_Number = number;
        set_attr("list_index", std::to_string(m_Number).c_str());
        m_IsNumbered = true;
    }

    void KeepMarkerShort()
    {
        const bool isRoman = m_list_style_type == litehtml::list_style_type_lower_roman ||
                             m_list_style_type == litehtml::list_style_type_upper_roman;
        if (isRoman && (m_Number < 1 || m_Number > kLargestRomanNumeral))
            m_list_style_type = litehtml::list_style_type_decimal;
    }

    int m_Number = 1;
    bool m_IsNumbered = false;
};

// Thrown through the layout when it passes its budget; caught where the layout began.
struct LayoutOverBudget
{
};

// An element of the kind the document would make for its tag, that lets the page check the tree before the root sets
// up its tables, counts the steps of matching selectors with it and the declarations applied to it and each of its
// layouts and each run of text it places, and gives its fonts only the first families of its family list.
template <typename Element>
class BoundedElement final : public Element
{
public:
    BoundedElement(const std::shared_ptr<litehtml::document>& document, HtmlPage& page)
        : Element(document), m_Page(page)
    {
    }

    void init() override
    {
        if (!this->have_parent() && !m_Page.AcceptTree(*this))
            return;
        Element::init();
    }

    // A rule's declarations are read again for each element its selectors match, and for the content before or after
    // it that they make; past the page's bound a selector no longer matches, and the page is refused once its styles
    // are done. A selector's parts are matched once for each element in one working out of the styles.
    void apply_stylesheet(const litehtml::css& styleSheet) override
    {
        m_Page.StylesChange();
        m_Page.Style([&] { Element::apply_stylesheet(styleSheet); });
        m_Page.StylesChange();
    }

    void refresh_styles() override
    {
        m_Page.StylesChange();
        Element::refresh_styles();
        m_Page.StylesChange();
    }

    void parse_attributes() override
    {
        m_Page.StylesChange();
        Element::parse_attributes();
        m_Page.StylesChange();
    }

    void add_style(const litehtml::tstring& style, const litehtml::tstring& baseUrl) override
    {
        m_Page.StylesChange();
        Element::add_style(style, baseUrl);
        m_Page.StylesChange();
    }

    int select(const litehtml::css_selector& selector, bool applyPseudo) override
    {
        if (!m_Page.SpendMatching(1))
            return litehtml::select_no_match;
        const int match =
            m_Page.MatchOnce(this, selector, applyPseudo, [&] { return Element::select(selector, applyPseudo); });
        return match != litehtml::select_no_match && !m_Page.SpendStyle(selector.m_style) ? litehtml::select_no_match
                                                                                          : match;
    }

    // A part of a selector joined to the next by a space looks through the element's ancestors, each of which counts
    // itself as it is tried.
    litehtml::element::ptr find_ancestor(const litehtml::css_selector& selector, bool applyPseudo,
                                         bool* isPseudo) override
    {
        if (!m_Page.SpendMatching(1))
            return nullptr;
        return m_Page.FindAncestorOnce(this, selector, applyPseudo, isPseudo, [&](bool* pseudo) {
            return Element::find_ancestor(selector, applyPseudo, pseudo);
        });
    }

    // A part of a selector joined to the next by a sibling combinator looks through the children of the element's
    // parent, which counts them.
    litehtml::element::ptr find_sibling(const litehtml::element::ptr& element, const litehtml::css_selector& selector,
                                        bool applyPseudo, bool* isPseudo) override
    {
        if (!m_Page.SpendMatching(static_cast<long long>(this->get_children_count())))
            return nullptr;
        return Element::find_sibling(element, selector, applyPseudo, isPseudo);
    }

    litehtml::element::ptr find_adjacent_sibling(const litehtml::element::ptr& element,
                                                 const litehtml::css_selector& selector, bool applyPseudo,
                                                 bool* isPseudo) override
    {
        if (!m_Page.SpendMatching(static_cast<long long>(this->get_children_count())))
            return nullptr;
        return Element::find_adjacent_sibling(element, selector, applyPseudo, isPseudo);
    }

    // The element's own style attribute is read as its styles are worked out; the reading of the page bounded the
    // declarations those attributes hold.
    // An element adds its style attribute to its declarations as its styles are worked out, before anything looks
    // up a property through it; a working out of the whole tree starts afresh.
    void parse_styles(bool isReparse) override
    {
        if (!this->have_parent())
            m_Page.StylesChange();
        if (const litehtml::tchar_t* style = this->get_attr("style"))
            m_Page.SpendStyle(style);
        Element::parse_styles(isReparse);
    }

    int render(int x, int y, int maxWidth, bool secondPass) override
    {
        m_Page.SpendLayout();
        return Element::render(x, y, maxWidth, secondPass);
    }

    // A tag counts as it is laid out, a run of text as its parent places it: a page of words has few tags. Only a
    // tag has a name.
    int place_element(const litehtml::element::ptr& element, int maxWidth) override
    {
        if (*element->get_tagName() == '\0')
            m_Page.SpendLayout();
        return Element::place_element(element, maxWidth);
    }

    const litehtml::tchar_t* get_style_property(const litehtml::tchar_t* name, bool inherited,
                                                const litehtml::tchar_t* def) const override
    {
        const litehtml::tchar_t* value =
            inherited ? Inherited(name) : Element::get_style_property(name, inherited, nullptr);
        if (value == nullptr)
            value = def;
        return value != nullptr && std::strcmp(name, "font-family") == 0 ? m_Page.KeepFamilies(value) : value;
    }

private:
    // A property that is inherited is looked for in the element and then in its parent, and so up through every
    // ancestor that does not declare it, for each element and each time it is asked for (a list item's marker asks
    // at every drawing): in a tree 64 levels deep, 64 steps. Each element keeps what it found until the page's
    // declarations change, so that its children find it in one step.
    const litehtml::tchar_t* Inherited(const litehtml::tchar_t* name) const
    {
        if (m_FoundGeneration != m_Page.StyleGeneration())
        {
            m_Found.clear();
            m_FoundGeneration = m_Page.StyleGeneration();
        }
        const std::string_view wanted(name);
        for (const auto& [known, value] : m_Found)
        {
            if (known == wanted)
                return value;
        }
        const litehtml::tchar_t* value = Element::get_style_property(name, true, nullptr);
        m_Found.emplace_back(std::string(wanted), value);
        return value;
    }

    HtmlPage& m_Page;
    mutable std::vector<std::pair<std::string, const litehtml::tchar_t*>> m_Found;
    mutable std::uint64_t m_FoundGeneration = 0;
};

template <typename Element>
litehtml::element::ptr MakeElement(const std::shared_ptr<litehtml::document>& document, HtmlPage& page)
{
    return std::make_shared<BoundedElement<Element>>(document, page);
}

using ElementMaker = litehtml::element::ptr (*)(const std::shared_ptr<litehtml::document>&, HtmlPage&);

struct TagKind
{
    const char* tag;
    ElementMaker make;
};

// The tags that have elements of their own; every other is a plain tag.
constexpr TagKind kTagKinds[] = {
    {"a", MakeElement<litehtml::el_anchor>},      {"base", MakeElement<litehtml::el_base>},
    {"body", MakeElement<litehtml::el_body>},     {"br", MakeElement<litehtml::el_break>},
    {"div", MakeElement<litehtml::el_div>},       {"font", MakeElement<litehtml::el_font>},
    {"img", MakeElement<litehtml::el_image>},     {"li", MakeElement<ListItem>},
    {"link", MakeElement<litehtml::el_link>},     {"p", MakeElement<litehtml::el_para>},
    {"script", MakeElement<litehtml::el_script>}, {"style", MakeElement<litehtml::el_style>},
    {"table", MakeElement<litehtml::el_table>},   {"td", MakeElement<litehtml::el_td>},
    {"th", MakeElement<litehtml::el_td>},         {"title", MakeElement<litehtml::el_title>},
    {"tr", MakeElement<litehtml::el_tr>},
};

bool IsDrawn(const litehtml::border& border)
{
    return border.width > 0 && border.style != litehtml::border_style_none &&
           border.style != litehtml::border_style_hidden;
}
} // namespace

HtmlPage::HtmlPage(std::string_view html, std::string address) : m_Address(std::move(address)), m_BaseAddress(m_Address)
{
    m_Context.load_master_stylesheet(kPageDefaultStyle);
    if (std::optional<std::string> refusal = PageBounds::CheckText(html))
    {
        Refuse(std::move(*refusal));
        return;
    }
    const std::string text(html);
    m_Document = litehtml::document::createFromUTF8(text.c_str(), this, &m_Context);
    CheckStyles();
    CheckGlyphs();
    if (m_Refusal)
        m_Document.reset();
}

void HtmlPage::CheckGlyphs()
{
    if (!m_Refusal && m_Fonts.HasPassedGlyphBound())
        Refuse(Format("The page's text takes more than the %d glyphs a page may have.", PageFontSet::kMaximumGlyphs));
}

void HtmlPage::CheckStyles()
{
    if (!m_Refusal && m_MatchingWork > PageBounds::kMaximumMatchingSteps)
        Refuse(PageBounds::MatchingRefusal());
    else if (!m_Refusal && m_StyleWork > PageBounds::kMaximumAppliedDeclarations)
        Refuse(PageBounds::StyleRefusal());
}

void HtmlPage::Refuse(std::string reason)
{
    LogWarning("The page " + m_Address + " is not shown: " + reason);
    m_Refusal = std::move(reason);
}

bool HtmlPage::AcceptTree(const litehtml::element& root)
{
    if (std::optional<std::string> refusal = PageBounds::CheckTree(root))
    {
        Refuse(std::move(*refusal));
        return false;
    }
    return true;
}

bool HtmlPage::SpendStyle(std::string_view declarations)
{
    m_StyleWork += PageBounds::CountDeclarations(declarations);
    return m_StyleWork <= PageBounds::kMaximumAppliedDeclarations;
}

bool HtmlPage::SpendMatching(long long steps)
{
    m_MatchingWork += steps;
    return m_MatchingWork <= PageBounds::kMaximumMatchingSteps;
}

void HtmlPage::SpendLayout()
{
    if (++m_LayoutWork > PageBounds::kLayoutBudget && m_IsLayingOut)
        throw LayoutOverBudget();
}

const char* HtmlPage::KeepFamilies(const char* families)
{
    const std::string_view first = PageFontSet::FirstFamilies(families);
    if (first.size() == std::strlen(families))
        return families;
    auto kept = m_FamilyLists.find(first);
    if (kept == m_FamilyLists.end())
        kept = m_FamilyLists.emplace(first).first;
    return kept->c_str();
}

HtmlPage::~HtmlPage()
{
    m_Document.reset();
}

int HtmlPage::Layout(int width, int height)
{
    m_ViewportWidth = std::max(0, width);
    m_ViewportHeight = std::max(0, height);
    if (!m_Document)
        return 0;
    m_LayoutWork = 0;
    // A layout for another viewport may apply the page's styles again, as its media queries now read them.
    m_StyleWork = 0;
    m_MatchingWork = 0;
    m_IsLayingOut = true;
    try
    {
        m_Document->render(m_ViewportWidth);
        m_IsLayingOut = false;
    }
    catch (const LayoutOverBudget&)
    {
        m_IsLayingOut = false;
        m_Document.reset();
        Refuse(PageBounds::LayoutRefusal());
        return 0;
    }
    CheckStyles();
    CheckGlyphs();
    if (m_Refusal)
    {
        m_Document.reset();
        return 0;
    }
    return m_Document->height();
}

int HtmlPage::GetContentHeight() const
{
    return m_Document ? m_Document->height() : 0;
}

void HtmlPage::Draw(PageCanvas& canvas, int scrollX, int scrollY)
{
    if (!m_Document)
        return;
    m_Canvas = &canvas;
    m_Clips.clear();
    canvas.ResetClip();
    const litehtml::position clip(0, 0, canvas.GetWidth(), canvas.GetHeight());
    m_Document->draw(reinterpret_cast<litehtml::uint_ptr>(&canvas), -scrollX, -scrollY, &clip);
    canvas.ResetClip();
    m_Canvas = nullptr;
}

std::string HtmlPage::FindLinkAt(int x, int y, int scrollX, int scrollY)
{
    if (!m_Document)
        return {};
    // The nearest link around the element under the point, as a click there would follow it; found without the
    // hover and press that a click sets and clears, each of which styles the whole page again.
    for (litehtml::element::ptr element = m_Document->root()->get_element_by_point(x + scrollX, y + scrollY, x, y);
         element != nullptr; element = element->parent())
    {
        if (dynamic_cast<const litehtml::el_anchor*>(element.get()) == nullptr)
            continue;
        const litehtml::tchar_t* href = element->get_attr("href");
        return href != nullptr && *href != '\0' ? Resolve(href) : std::string();
    }
    return {};
}

std::string HtmlPage::Resolve(std::string_view reference) const
{
    const litehtml::url relative{std::string(reference)};
    if (relative.has_scheme() || m_BaseAddress.empty())
        return std::string(reference);
    return litehtml::resolve(litehtml::url(m_BaseAddress), relative).string();
}

litehtml::uint_ptr HtmlPage::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                         litehtml::font_style italic, unsigned int decoration,
                                         litehtml::font_metrics* metrics)
{
    PageFont* font =
        m_Fonts.Create(faceName != nullptr ? faceName : PageFontSet::kDefaultFamily,
                       std::min(size, PageBounds::kMaximumFontSize), weight >= kBoldWeight,
                       italic == litehtml::fontStyleItalic, (decoration & litehtml::font_decoration_underline) != 0,
                       (decoration & litehtml::font_decoration_linethrough) != 0);
    if (metrics != nullptr)
    {
        const PageFontMetrics& measured = font->GetMetrics();
        metrics->height = measured.height;
        metrics->ascent = measured.ascent;
        metrics->descent = measured.descent;
        metrics->x_height = measured.xHeight;
        metrics->draw_spaces =
            (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) != 0;
    }
    return reinterpret_cast<litehtml::uint_ptr>(font);
}

void HtmlPage::delete_font(litehtml::uint_ptr font)
{
    m_Fonts.Delete(reinterpret_cast<PageFont*>(font));
}

int HtmlPage::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font)
{
    return font != 0 && text != nullptr ? reinterpret_cast<PageFont*>(font)->MeasureText(text) : 0;
}

void HtmlPage::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                         litehtml::web_color color, const litehtml::position& pos)
{
    if (font != 0 && text != nullptr)
        reinterpret_cast<PageFont*>(font)->DrawText(Canvas(hdc), text, pos.x, pos.y, ToColor(color));
}

int HtmlPage::pt_to_px(int pt) const
{
    return pt * 96 / 72;
}

int HtmlPage::get_default_font_size() const
{
    return kDefaultFontSize;
}

const litehtml::tchar_t* HtmlPage::get_default_font_name() const
{
    return PageFontSet::kDefaultFamily;
}

void HtmlPage::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    PageCanvas& canvas = Canvas(hdc);
    const PageColor color = ToColor(marker.color);
    const PageRect box = ToRect(marker.pos);
    switch (marker.marker_type)
    {
    case litehtml::list_style_type_none:
        return;
    case litehtml::list_style_type_circle:
        canvas.StrokeRect(box, std::max(1, box.width / 5), color);
        return;
    case litehtml::list_style_type_disc:
    case litehtml::list_style_type_square:
        canvas.FillRect(box, color);
        return;
    default:
        if (marker.font != 0)
        {
            const std::string number = std::to_string(marker.index) + ".";
            auto* font = reinterpret_cast<PageFont*>(marker.font);
            const int width = font->MeasureText(number);
            font->DrawText(canvas, number, box.Right() - width, box.y + box.height - font->GetMetrics().height, color);
        }
        return;
    }
}

void HtmlPage::load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) {}

void HtmlPage::get_image_size(const litehtml::tchar_t*, const litehtml::tchar_t*, litehtml::size& size)
{
    size.width = 0;
    size.height = 0;
}

void HtmlPage::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& background)
{
    if (background.color.alpha == 0)
        return;
    PageCanvas& canvas = Canvas(hdc);
    // The root's background covers the whole viewport, as far as the page reaches.
    const PageRect area = background.is_root ? canvas.GetClip() : ToRect(background.clip_box);
    canvas.FillRect(area, ToColor(background.color));
}

void HtmlPage::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& drawPos,
                            bool)
{
    PageCanvas& canvas = Canvas(hdc);
    const PageRect box = ToRect(drawPos);
    if (IsDrawn(borders.top))
        canvas.FillRect({box.x, box.y, box.width, borders.top.width}, ToColor(borders.top.color));
    if (IsDrawn(borders.bottom))
        canvas.FillRect({box.x, box.Bottom() - borders.bottom.width, box.width, borders.bottom.width},
                        ToColor(borders.bottom.color));
    if (IsDrawn(borders.left))
        canvas.FillRect({box.x, box.y, borders.left.width, box.height}, ToColor(borders.left.color));
    if (IsDrawn(borders.right))
        canvas.FillRect({box.Right() - borders.right.width, box.y, borders.right.width, box.height},
                        ToColor(borders.right.color));
}

void HtmlPage::set_caption(const litehtml::tchar_t* caption)
{
    m_Title = caption != nullptr ? caption : "";
}

void HtmlPage::set_base_url(const litehtml::tchar_t* baseUrl)
{
    if (baseUrl != nullptr && *baseUrl != '\0')
        m_BaseAddress = Resolve(baseUrl);
}

void HtmlPage::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

// Links are found under a point by FindLinkAt: the document is never clicked.
void HtmlPage::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {}

void HtmlPage::set_cursor(const litehtml::tchar_t*) {}

void HtmlPage::transform_text(litehtml::tstring& text, litehtml::text_transform transform)
{
    const auto change = [&text](bool upper, bool firstOnly) {
        bool atWordStart = true;
        for (char& c : text)
        {
            const bool isLetter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            if (isLetter && (!firstOnly || atWordStart))
                c = static_cast<char>(upper ? (c >= 'a' && c <= 'z' ? c - 32 : c)
                                            : (c >= 'A' && c <= 'Z' ? c + 32 : c));
            atWordStart = c == ' ';
        }
    };
    if (transform == litehtml::text_transform_uppercase)
        change(true, false);
    else if (transform == litehtml::text_transform_lowercase)
        change(false, false);
    else if (transform == litehtml::text_transform_capitalize)
        change(true, true);
}

void HtmlPage::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&)
{
    text.clear();
}

void HtmlPage::set_clip(const litehtml::position& position, const litehtml::border_radiuses&, bool, bool)
{
    if (m_Canvas == nullptr)
        return;
    const PageRect outer =
        m_Clips.empty() ? PageRect{0, 0, m_Canvas->GetWidth(), m_Canvas->GetHeight()} : m_Clips.back();
    m_Clips.push_back(Intersect(outer, ToRect(position)));
    m_Canvas->SetClip(m_Clips.back());
}

void HtmlPage::del_clip()
{
    if (m_Canvas == nullptr || m_Clips.empty())
        return;
    m_Clips.pop_back();
    if (m_Clips.empty())
        m_Canvas->ResetClip();
    else
        m_Canvas->SetClip(m_Clips.back());
}

void HtmlPage::get_client_rect(litehtml::position& client) const
{
    client = litehtml::position(0, 0, m_ViewportWidth, m_ViewportHeight);
}

std::shared_ptr<litehtml::element> HtmlPage::create_element(const litehtml::tchar_t* tagName,
                                                            const litehtml::string_map&,
                                                            const std::shared_ptr<litehtml::document>& document)
{
    if (tagName == nullptr)
        return nullptr;
    for (const TagKind& kind : kTagKinds)
        if (std::strcmp(tagName, kind.tag) == 0)
            return kind.make(document, *this);
    return MakeElement<litehtml::html_tag>(document, *this);
}

void HtmlPage::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    media.width = m_ViewportWidth;
    media.height = m_ViewportHeight;
    media.device_width = m_ViewportWidth;
    media.device_height = m_ViewportHeight;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

void HtmlPage::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    language = "en";
    culture.clear();
}
