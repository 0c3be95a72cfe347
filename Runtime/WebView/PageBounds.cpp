#include "WebView/PageBounds.h"

#include "Core/Text/Format.h"

#include <gumbo.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
std::string TooLarge(const char* what, long long bound)
{
    return Format("The page has more %s than the %lld a page may have.", what, bound);
}

int ReadSpan(const char* value)
{
    if (value == nullptr)
        return 1;
    const long long span = std::strtoll(value, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(span, 1, PageBounds::kMaximumSpan + 1LL));
}

bool IsSpanTooLarge(const char* value)
{
    return ReadSpan(value) > PageBounds::kMaximumSpan;
}

bool IsTable(litehtml::style_display display)
{
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

bool IsRowGroup(litehtml::style_display display)
{
    return display == litehtml::display_table_row_group || display == litehtml::display_table_header_group ||
           display == litehtml::display_table_footer_group;
}

// The places of a table's grid: its rows, and in each the columns its cells and their spans take. A cell spanning
// rows reaches into the rows below it, which grow the grid when it reaches past the last.
long long CountTableCells(const litehtml::element& table)
{
    std::vector<const litehtml::element*> rows;
    for (std::size_t i = 0; i < table.get_children_count(); ++i)
    {
        const litehtml::element* child = table.get_child(static_cast<int>(i)).get();
        if (child->get_display() == litehtml::display_table_row)
            rows.push_back(child);
        else if (IsRowGroup(child->get_display()))
            for (std::size_t j = 0; j < child->get_children_count(); ++j)
                if (const litehtml::element* row = child->get_child(static_cast<int>(j)).get();
                    row->get_display() == litehtml::display_table_row)
                    rows.push_back(row);
    }
    long long columns = 0;
    long long rowCount = static_cast<long long>(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        long long width = 0;
        for (std::size_t c = 0; c < rows[r]->get_children_count(); ++c)
        {
            const litehtml::element* cell = rows[r]->get_child(static_cast<int>(c)).get();
            if (cell->get_display() != litehtml::display_table_cell)
                continue;
            width += ReadSpan(cell->get_attr("colspan"));
            rowCount = std::max(rowCount, static_cast<long long>(r) + ReadSpan(cell->get_attr("rowspan")));
        }
        columns = std::max(columns, width);
    }
    return rowCount * std::max(columns, 1LL);
}
} // namespace

std::optional<std::string> PageBounds::CheckText(std::string_view html)
{
    if (html.size() > kMaximumPageSize)
        return Format("The page of %zu bytes is larger than the %zu bytes a page may have.", html.size(),
                      kMaximumPageSize);
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    std::optional<std::string> refusal;
    int elements = 0;
    // The open elements, with their depth and how many tables hold them; walked without recursion.
    std::vector<std::pair<const GumboNode*, std::pair<int, int>>> open{{output->root, {1, 0}}};
    while (!open.empty() && !refusal)
    {
        const auto [node, place] = open.back();
        open.pop_back();
        const auto [depth, tables] = place;
        const GumboElement& element = node->v.element;
        const int nesting = tables + (element.tag == GUMBO_TAG_TABLE ? 1 : 0);
        if (++elements > kMaximumElements)
            refusal = TooLarge("elements", kMaximumElements);
        else if (depth > kMaximumDepth)
            refusal = Format("The page's elements lie deeper than the %d levels a page may have.", kMaximumDepth);
        else if (nesting > kMaximumTableNesting)
            refusal = Format("The page's tables nest deeper than the %d levels a page may have.", kMaximumTableNesting);
        for (unsigned int i = 0; i < element.attributes.length && !refusal; ++i)
        {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            if ((std::strcmp(attribute->name, "colspan") == 0 || std::strcmp(attribute->name, "rowspan") == 0) &&
                IsSpanTooLarge(attribute->value))
                refusal =
                    Format("A cell of the page spans more than the %d rows or columns a cell may span.", kMaximumSpan);
        }
        for (unsigned int i = 0; i < element.children.length && !refusal; ++i)
        {
            const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
            if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE)
                open.push_back({child, {depth + 1, nesting}});
        }
    }
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    return refusal;
}

std::optional<std::string> PageBounds::CheckTree(const litehtml::element& root)
{
    long long cells = 0;
    std::vector<std::pair<const litehtml::element*, int>> open{{&root, 0}};
    while (!open.empty())
    {
        const auto [element, tables] = open.back();
        open.pop_back();
        int nesting = tables;
        if (IsTable(element->get_display()))
        {
            if (++nesting > kMaximumTableNesting)
                return Format("The page's tables nest deeper than the %d levels a page may have.",
                              kMaximumTableNesting);
            cells += CountTableCells(*element);
            if (cells > kMaximumTableCells)
                return TooLarge("table cells", kMaximumTableCells);
        }
        for (std::size_t i = 0; i < element->get_children_count(); ++i)
            open.push_back({element->get_child(static_cast<int>(i)).get(), nesting});
    }
    return std::nullopt;
}
