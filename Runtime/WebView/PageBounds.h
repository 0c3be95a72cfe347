// The bounds a page must keep to be shown: its size, the memory of reading its markup, its elements, their depth, how
// deep its tables nest, their spans and cells, and the work of laying it out. A page past any of them is refused
// whole, with a text that says which bound it passed, so that no page can make the viewer run out of memory or stop
// the game's frames. The text is read within its memory bound, and checked as parsed markup, before the page is built;
// the built tree (with the tables that styles make) before its tables are set up, and every layout against its own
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
inline constexpr std::size_t kMaximumPageSize = 256 << 10;
// What reading the markup may hold at once. Elements left open are opened again in each later paragraph, so a small
// page can ask for millions of elements, and each copy keeps its attributes; the reading stops where it passes this.
inline constexpr std::size_t kMaximumParseMemory = 32 << 20;
inline constexpr int kMaximumElements = 16384;
inline constexpr int kMaximumDepth = 128;
// Each table inside another multiplies the layout's passes over what it holds.
inline constexpr int kMaximumTableNesting = 8;
inline constexpr int kMaximumSpan = 1000;
// The cells of all tables, the places that spans cover included.
inline constexpr long long kMaximumTableCells = 65536;
// Element layouts and placed runs of text (a word or a space each) in one layout of the page: a page of words at the
// size bound takes about half of it, and the words of a table are placed again in each of its passes.
inline constexpr long long kLayoutBudget = 500000;

// Why the page's text cannot be shown; nothing when it keeps the bounds.
std::optional<std::string> CheckText(std::string_view html);
// Why the built tree cannot be laid out, as styles made its tables; nothing when it keeps the bounds.
std::optional<std::string> CheckTree(const litehtml::element& root);
} // namespace PageBounds
