// The bounds a page must keep to be shown: its size, the memory of reading its markup, its elements and the bytes of
// their attributes, its words and spaces, the selectors and declarations of its styles, the steps of matching those
// selectors and the declarations they apply, their depth, how deep its tables nest, their spans and cells, and the
// work of laying it out. A page past any of them is refused whole, with a text that says which bound it passed, so
// that no page can make the viewer run out of memory or stop the game's frames. The bounds keep the costliest page they
// let through cheap to build, lay out and draw, and a page past them is refused before that work: the text is read
// within its memory bound and checked as parsed markup before the page is built, the work of its layout foreseen from
// what its tables hold; its styles are counted as they are worked out; the built tree (with the tables that styles
// make) is checked and foreseen again before its tables are set up; and every layout still runs against its own
// budget. Main thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace litehtml
{
class element;
}

namespace PageBounds
{
inline constexpr std::size_t kMaximumPageSize = 64 << 10;
// What reading the markup may hold at once. Elements left open are opened again in each later paragraph, so a small
// page can ask for millions of elements, and each copy keeps its attributes; the reading stops where it passes this.
inline constexpr std::size_t kMaximumParseMemory = 4 << 20;
// What a page of notices, news or help plainly holds; the bounds on the work of its styles and its layout keep the
// cost of so many elements down.
inline constexpr int kMaximumElements = 1024;
// The values of its elements' attributes all together, each copy the reading makes of one counted: every element is
// matched against each selector of the page's styles, and a selector of a class or an attribute reads its values.
inline constexpr std::size_t kMaximumAttributeBytes = 64 << 10;
// The selectors of the page's own styles, counted by their parts (`div p, .a` has three): every element is matched
// against each of them, and a selector of many parts takes a time that grows with their square to read.
inline constexpr int kMaximumStyleSelectors = 256;
// The declarations the page's styles hold, in its style sheets and its elements' style attributes (each copy the
// reading makes of one), and those applied to its elements in one working out of its styles: each rule's for each
// element its selectors match, each style attribute's, and the viewer's own default ones. A rule's declarations are
// read again for each element they apply to, so the page's styles take a time that grows with their product. A long
// declaration counts once more for each kDeclarationBytes it holds.
inline constexpr int kMaximumStyleDeclarations = 2048;
inline constexpr int kMaximumAppliedDeclarations = 4096;
inline constexpr int kDeclarationBytes = 64;
// The steps of matching the page's selectors with its elements in one working out of its styles: each element tried
// with each part of a selector, and each child of a parent looked through for a sibling that a part names.
inline constexpr long long kMaximumMatchingSteps = 1LL << 18;
// The words and spaces of the page's text: each word and each ideograph is one, and so is each run of white space
// between two words of a text, which the layout collapses to one space; white space at a text's start or end, which
// the layout drops between blocks and at a block's start and end, counts none.
inline constexpr int kMaximumTextRuns = 8192;
inline constexpr int kMaximumDepth = 64;
// Each table inside another multiplies the layout's passes over what it holds.
inline constexpr int kMaximumTableNesting = 8;
inline constexpr int kMaximumSpan = 1000;
// The cells of all tables, the places that spans cover included.
inline constexpr long long kMaximumTableCells = 65536;
// Element layouts and placed runs of text in one layout of the page: a page of as many runs as it may have takes three
// quarters of it inside a table, whose runs are placed again in each of its passes, and a table inside another
// places them some three times as often again. The document places each white-space character as a run of its own,
// though the layout draws a run of them as one space. A page whose tables would take more is refused before it is
// built.
inline constexpr long long kLayoutBudget = 32768;
// The largest text a page draws, in pixels: a larger size is drawn at this one. A glyph's rendering grows with the
// square of its size.
inline constexpr int kMaximumFontSize = 64;
// How often a layout places what lies inside `tables` tables, at most.
long long LayoutPasses(int tables);
// What a page whose layout passes the budget is refused with.
std::string LayoutRefusal();
// The declarations of a list of them (a rule's or a style attribute's), as the bounds count them.
long long CountDeclarations(std::string_view declarations);
// What a page whose styles apply more declarations than they may is refused with.
std::string StyleRefusal();
// What a page whose selectors take more steps to match than they may is refused with.
std::string MatchingRefusal();

// Why the page's text cannot be shown; nothing when it keeps the bounds.
std::optional<std::string> CheckText(std::string_view html);
// Why the built tree cannot be laid out, as styles made its tables; nothing when it keeps the bounds.
std::optional<std::string> CheckTree(const litehtml::element& root);
} // namespace PageBounds
