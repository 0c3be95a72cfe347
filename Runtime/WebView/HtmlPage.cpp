#include "WebView/HtmlPage.h"

#include "WebView/PageStyle.h"

#include <litehtml/url.h>

#include <algorithm>
#include <utility>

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

bool IsDrawn(const litehtml::border& border)
{
    return border.width > 0 && border.style != litehtml::border_style_none &&
           border.style != litehtml::border_style_hidden;
}
} // namespace

HtmlPage::HtmlPage(std::string_view html, std::string address) : m_Address(std::move(address)), m_BaseAddress(m_Address)
{
    m_Context.load_master_stylesheet(kPageDefaultStyle);
    const std::string text(html);
    m_Document = litehtml::document::createFromUTF8(text.c_str(), this, &m_Context);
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
    m_Document->render(m_ViewportWidth);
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
    m_ClickedLink.clear();
    litehtml::position::vector redraw;
    m_Document->on_mouse_over(x + scrollX, y + scrollY, x, y, redraw);
    m_Document->on_lbutton_down(x + scrollX, y + scrollY, x, y, redraw);
    m_Document->on_lbutton_up(x + scrollX, y + scrollY, x, y, redraw);
    m_Document->on_mouse_leave(redraw);
    return std::exchange(m_ClickedLink, {});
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
        m_Fonts.Create(faceName != nullptr ? faceName : PageFontSet::kDefaultFamily, size, weight >= kBoldWeight,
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

void HtmlPage::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&)
{
    if (url != nullptr && *url != '\0')
        m_ClickedLink = Resolve(url);
}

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

std::shared_ptr<litehtml::element> HtmlPage::create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                            const std::shared_ptr<litehtml::document>&)
{
    return nullptr;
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
