// One laid-out page: the document made from HTML text, laid out to a width, drawn into a canvas at a scroll offset,
// and asked what link lies under a point. It resolves the page's links against its own address. Pictures and linked
// style sheets are not fetched: a picture takes no room, and only styles written in the page apply. The fonts live
// as long as the page. A page past one of the bounds of PageBounds, its text, its styles, its tree or a layout, or
// whose text asks its fonts for more glyphs than they may make, is refused: it keeps no document, draws nothing and
// says why. Text larger than PageBounds::kMaximumFontSize is drawn at that size. Main thread only.
#pragma once

#include "WebView/PageCanvas.h"
#include "WebView/PageFonts.h"

#include <litehtml/litehtml.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

class HtmlPage final : public litehtml::document_container
{
public:
    // `address` is where the text came from, the base of its relative links.
    HtmlPage(std::string_view html, std::string address);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    const std::string& GetAddress() const { return m_Address; }
    // Why the page is not shown: the bound it passed, when building it or laying it out.
    const std::optional<std::string>& GetRefusal() const { return m_Refusal; }
    const std::string& GetTitle() const { return m_Title; }
    const PageFontSet& GetFonts() const { return m_Fonts; }

    // Lays the page out for a viewport; the height of the whole page comes back. A layout past its budget refuses
    // the page.
    int Layout(int width, int height);
    int GetContentHeight() const;

    // Draws what lies at the scroll offset, over what the canvas holds.
    void Draw(PageCanvas& canvas, int scrollX, int scrollY);

    // The address of the link at a point of the viewport, resolved; empty when none is there.
    std::string FindLinkAt(int x, int y, int scrollX, int scrollY);

    // An address relative to this page made whole.
    std::string Resolve(std::string_view reference) const;

    // litehtml's container interface.
    litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* metrics) override;
    void delete_font(litehtml::uint_ptr font) override;
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
    void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override;
    int pt_to_px(int pt) const override;
    int get_default_font_size() const override;
    const litehtml::tchar_t* get_default_font_name() const override;
    void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redrawOnReady) override;
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& size) override;
    void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& background) override;
    void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& drawPos,
                      bool root) override;
    void set_caption(const litehtml::tchar_t* caption) override;
    void set_base_url(const litehtml::tchar_t* baseUrl) override;
    void link(const std::shared_ptr<litehtml::document>& document, const litehtml::element::ptr& element) override;
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& element) override;
    void set_cursor(const litehtml::tchar_t* cursor) override;
    void transform_text(litehtml::tstring& text, litehtml::text_transform transform) override;
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseUrl) override;
    void set_clip(const litehtml::position& position, const litehtml::border_radiuses& radius, bool validX,
                  bool validY) override;
    void del_clip() override;
    void get_client_rect(litehtml::position& client) const override;
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tagName,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& document) override;
    void get_media_features(litehtml::media_features& media) const override;
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

    // Called by the page's elements: the tree is checked before its tables are set up, every declaration applied to an
    // element and every step of matching a selector count against the bounds of its styles (false past them: the
    // declarations are not applied, the selector is not matched), and every element laid out counts against the
    // layout's budget (past it the layout is stopped where it stands).
    bool AcceptTree(const litehtml::element& root);
    bool SpendStyle(std::string_view declarations);
    bool SpendMatching(long long steps);
    // Whether an element matches a selector, found once in one working out of the page's styles however many ways
    // through its ancestors and siblings a selector's parts could be tried: without it, a selector of many parts
    // joined by spaces is tried along every choice of ancestors, in a time that grows as its parts' powers. A working
    // out styles an element after its ancestors and earlier siblings, which the matches of its selectors look at, so
    // a match found in it holds for the rest of it. Each part of a selector is a selector of its own.
    template <typename Select>
    int MatchOnce(const void* element, const litehtml::css_selector& selector, bool applyPseudo, Select select)
    {
        if (m_StylingDepth == 0)
            return select();
        const MatchKey key{element, &selector, applyPseudo};
        if (const auto kept = m_Matches.find(key); kept != m_Matches.end())
            return kept->second;
        const int match = select();
        m_Matches.emplace(key, match);
        return match;
    }
    // The nearest ancestor of an element that matches a selector, found once in one working out of the styles as
    // matches are.
    template <typename Find>
    litehtml::element::ptr FindAncestorOnce(const void* element, const litehtml::css_selector& selector,
                                            bool applyPseudo, bool* isPseudo, Find find)
    {
        bool pseudo = false;
        litehtml::element::ptr ancestor;
        const MatchKey key{element, &selector, applyPseudo};
        if (const auto kept = m_Ancestors.find(key); m_StylingDepth > 0 && kept != m_Ancestors.end())
            std::tie(ancestor, pseudo) = kept->second;
        else
        {
            ancestor = find(&pseudo);
            if (m_StylingDepth > 0)
                m_Ancestors.emplace(key, std::make_pair(ancestor, pseudo));
        }
        if (isPseudo != nullptr)
            *isPseudo = pseudo;
        return ancestor;
    }
    // Around each element's styling by a style sheet; the outermost is a working out of the page's styles, which
    // forgets the matches found in it when it ends, as the tree and its states may change after it.
    template <typename Styling>
    void Style(Styling style)
    {
        ++m_StylingDepth;
        try
        {
            style();
        }
        catch (...)
        {
            EndStyling();
            throw;
        }
        EndStyling();
    }
    void SpendLayout();
    // Changes with anything that may change an element's declarations: what an element found of a property it
    // inherits holds while this stays the same.
    std::uint64_t StyleGeneration() const { return m_StyleGeneration; }
    void StylesChange() { ++m_StyleGeneration; }
    // A family list as the page's elements give it to the fonts: its first families only, in text that lives as long
    // as the page, so that a list of thousands of names is not copied for every font and element that uses it.
    const char* KeepFamilies(const char* families);

private:
    struct MatchKey
    {
        const void* element;
        const void* selector;
        bool applyPseudo;
        bool operator==(const MatchKey&) const = default;
    };
    struct MatchKeyHash
    {
        std::size_t operator()(const MatchKey& key) const
        {
            return std::hash<const void*>()(key.element) * 31 + std::hash<const void*>()(key.selector) * 2 +
                   (key.applyPseudo ? 1 : 0);
        }
    };
    void EndStyling()
    {
        if (--m_StylingDepth == 0)
        {
            m_Matches.clear();
            m_Ancestors.clear();
        }
    }
    void Refuse(std::string reason);
    // Refuses the page once matching its selectors has taken more steps, or its styles have applied more declarations,
    // than they may.
    void CheckStyles();
    // Refuses the page once its fonts have been asked for more glyphs than they may make.
    void CheckGlyphs();

    static PageCanvas& Canvas(litehtml::uint_ptr hdc) { return *reinterpret_cast<PageCanvas*>(hdc); }

    std::string m_Address;
    std::string m_BaseAddress;
    std::string m_Title;
    std::optional<std::string> m_Refusal;
    long long m_StyleWork = 0;
    long long m_MatchingWork = 0;
    // The matches found in the current working out of the styles.
    std::unordered_map<MatchKey, int, MatchKeyHash> m_Matches;
    std::unordered_map<MatchKey, std::pair<litehtml::element::ptr, bool>, MatchKeyHash> m_Ancestors;
    int m_StylingDepth = 0;
    std::uint64_t m_StyleGeneration = 0;
    long long m_LayoutWork = 0;
    bool m_IsLayingOut = false;
    int m_ViewportWidth = 0;
    int m_ViewportHeight = 0;
    std::vector<PageRect> m_Clips;
    std::set<std::string, std::less<>> m_FamilyLists;
    PageCanvas* m_Canvas = nullptr;
    PageFontSet m_Fonts;
    litehtml::context m_Context;
    litehtml::document::ptr m_Document;
};
