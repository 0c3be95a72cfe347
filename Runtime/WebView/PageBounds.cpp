#include "WebView/PageBounds.h"

#include "Core/Text/Format.h"

#include <gumbo.h>
#include <litehtml/litehtml.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace
{
// The parser's memory, counted as it reads. It reads with the options of the document's own reading, which comes
// after it, so that a page read here within the budget is read there within it too. The parser never looks at what
// an allocation returns, so the budget leaves it by a long jump from the allocation that would pass it; that skips
// only the parser's own C frames, and every block it was given is freed here, as the parser leaves nothing else.
class ParseBudget
{
public:
    explicit ParseBudget(std::size_t limit) : m_Limit(limit)
    {
        m_Options = kGumboDefaultOptions;
        m_Options.allocator = &Allocate;
        m_Options.deallocator = &Deallocate;
        m_Options.userdata = this;
    }
    ~ParseBudget() { FreeAll(); }
    ParseBudget(const ParseBudget&) = delete;
    ParseBudget& operator=(const ParseBudget&) = delete;

    // The parsed page, or null when reading it passed the budget.
    GumboOutput* Parse(std::string_view html)
    {
        if (setjmp(m_Passed) != 0)
        {
            FreeAll();
            return nullptr;
        }
        return gumbo_parse_with_options(&m_Options, html.data(), html.size());
    }

    void Destroy(GumboOutput* output) { gumbo_destroy_output(&m_Options, output); }

private:
    struct alignas(std::max_align_t) Block
    {
        Block* previous;
        Block* next;
        std::size_t size;
    };

    static void* Allocate(void* userdata, std::size_t size)
    {
        auto* budget = static_cast<ParseBudget*>(userdata);
        // A block's bookkeeping counts as well: the parser makes many small ones.
        const std::size_t room = budget->m_Limit - budget->m_Held;
        if (size > room || sizeof(Block) > room - size)
            std::longjmp(budget->m_Passed, 1);
        auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
        if (block == nullptr)
            std::longjmp(budget->m_Passed, 1);
        block->previous = nullptr;
        block->next = budget->m_Blocks;
        block->size = sizeof(Block) + size;
        if (budget->m_Blocks != nullptr)
            budget->m_Blocks->previous = block;
        budget->m_Blocks = block;
        budget->m_Held += block->size;
        return block + 1;
    }

    static void Deallocate(void* userdata, void* pointer)
    {
        if (pointer == nullptr)
            return;
        auto* budget = static_cast<ParseBudget*>(userdata);
        Block* block = static_cast<Block*>(pointer) - 1;
        if (block->previous != nullptr)
            block->previous->next = block->next;
        else
            budget->m_Blocks = block->next;
        if (block->next != nullptr)
            block->next->previous = block->previous;
        budget->m_Held -= block->size;
        std::free(block);
    }

    void FreeAll()
    {
        while (m_Blocks != nullptr)
            std::free(std::exchange(m_Blocks, m_Blocks->next));
        m_Held = 0;
    }

    GumboOptions m_Options;
    std::size_t m_Limit;
    std::size_t m_Held = 0;
    Block* m_Blocks = nullptr;
    std::jmp_buf m_Passed;
};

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

bool IsWhiteSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// What a text of the page holds: its words (each ideograph of the unified block stands alone as a word does) and
// its spaces, a run of white space between two of its words counted once, as the layout draws it; and the runs of
// text the document makes of it, which it places one by one: each word, each ideograph, and each white-space
// character. White space at a text's start or end counts no space, so that a page counts alike written compactly or
// indented: the layout drops it between blocks and at a block's start and end, and where it draws it, between the
// texts of a line, it is at most a space beside each element, which the element bound keeps few.
struct TextRuns
{
    long long words = 0;
    long long made = 0;
};

TextRuns CountTextRuns(std::string_view text)
{
    TextRuns runs;
    bool inWord = false;
    bool inSpace = false;
    bool afterWord = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool space = IsWhiteSpace(c);
        bool alone = false;
        if (c >= 0xE4 && c <= 0xE9 && i + 2 < text.size())
        {
            const char32_t point = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6) |
                                   (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
            if (point >= 0x4E00 && point <= 0x9FCC)
            {
                alone = true;
                i += 2;
            }
        }
        if (space || alone || !inWord)
            ++runs.made;
        if (inSpace && !space && afterWord)
            ++runs.words;
        if (alone || (!space && !inWord))
            ++runs.words;
        afterWord = afterWord || !space;
        inWord = !space && !alone;
        inSpace = space;
    }
    return runs;
}

// The start tags the markup writes, at most: a '<' before a letter.
long long CountStartTags(std::string_view html)
{
    long long tags = 0;
    for (std::size_t i = 0; i + 1 < html.size(); ++i)
        tags += html[i] == '<' && std::isalpha(static_cast<unsigned char>(html[i + 1])) ? 1 : 0;
    return tags;
}

bool SeparatesSelectors(char c)
{
    return IsWhiteSpace(static_cast<unsigned char>(c)) || c == ',' || c == '>' || c == '+' || c == '~';
}

// The selectors a style sheet of the page has, counted by their parts, at most: each selector of a list, and each
// compound of a selector between the spaces and combinators that join them. The blocks of at-rules (a media query's)
// hold rules of their own; declarations, a list of families among them, have none. A rule's block ends at its first
// '}', as the sheet is read, whatever braces it holds before it.
long long CountStyleSelectors(std::string_view text)
{
    long long parts = 0;
    // Whether each open block holds rules rather than declarations.
    std::vector<bool> open;
    bool atRule = false;
    bool inPrelude = false;
    bool inPart = false;
    for (const char c : text)
    {
        const bool amongRules = open.empty() || open.back();
        if (c == '}' || (amongRules && (c == '{' || c == ';')))
        {
            if (c == '{')
                open.push_back(amongRules && atRule);
            else if (c == '}' && !open.empty())
                open.pop_back();
            atRule = false;
            inPrelude = false;
            inPart = false;
        }
        else if (!amongRules || atRule)
            continue;
        else if (SeparatesSelectors(c))
            inPart = false;
        else
        {
            if (!inPrelude)
                atRule = c == '@';
            inPrelude = true;
            parts += !inPart && !atRule ? 1 : 0;
            inPart = true;
        }
    }
    return parts;
}

// The declarations a style sheet of the page holds: those of the blocks of its rules, as CountDeclarations counts
// them. The blocks of at-rules (a media query's) hold rules of their own; a rule's block ends at its first '}'.
long long CountSheetDeclarations(std::string_view text)
{
    long long declarations = 0;
    // Whether each open block holds rules rather than declarations.
    std::vector<bool> open;
    bool atRule = false;
    bool inPrelude = false;
    std::size_t blockBegin = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        const bool amongRules = open.empty() || open.back();
        if (c == '}' || (amongRules && (c == '{' || c == ';')))
        {
            if (c == '{')
                open.push_back(amongRules && atRule);
            else if (c == '}' && !open.empty())
            {
                if (!open.back())
                    declarations += PageBounds::CountDeclarations(text.substr(blockBegin, i - blockBegin));
                open.pop_back();
            }
            blockBegin = i + 1;
            atRule = false;
            inPrelude = false;
        }
        else if (amongRules && !inPrelude && !IsWhiteSpace(static_cast<unsigned char>(c)))
        {
            atRule = c == '@';
            inPrelude = true;
        }
    }
    // A block the sheet leaves open holds declarations up to its end.
    if (!open.empty() && !open.back())
        declarations += PageBounds::CountDeclarations(text.substr(blockBegin));
    return declarations;
}

// What the page's layout is foreseen to take: each element and run of text, placed once for each pass of the tables
// around it. Past the budget it refuses the page, as the layout would.
class LayoutForecast
{
public:
    // False when the layout would pass its budget.
    bool Add(long long items, int tables)
    {
        m_Work += items * PageBounds::LayoutPasses(tables);
        return m_Work <= PageBounds::kLayoutBudget;
    }

private:
    long long m_Work = 0;
};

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

long long PageBounds::LayoutPasses(int tables)
{
    // A table places what it holds three times (at its least and its widest widths, then at the one it takes), and
    // a table inside it is placed so in each of those: measured, the passes grow as every other Fibonacci number.
    long long previous = 0;
    long long passes = 1;
    for (int level = 0; level < std::min(tables, kMaximumTableNesting); ++level)
    {
        const long long next = 3 * passes - previous;
        previous = passes;
        passes = next;
    }
    return passes;
}

std::string PageBounds::LayoutRefusal()
{
    return Format("Laying the page out takes more than the %lld steps a layout may take.", kLayoutBudget);
}

long long PageBounds::CountDeclarations(std::string_view declarations)
{
    long long count = 0;
    while (!declarations.empty())
    {
        const std::size_t end = std::min(declarations.find(';'), declarations.size());
        const std::string_view declaration = declarations.substr(0, end);
        if (std::any_of(declaration.begin(), declaration.end(),
                        [](char c) { return !IsWhiteSpace(static_cast<unsigned char>(c)); }))
            count += 1 + static_cast<long long>(declaration.size() / kDeclarationBytes);
        declarations.remove_prefix(std::min(end + 1, declarations.size()));
    }
    return count;
}

std::string PageBounds::StyleRefusal()
{
    return Format("The page's styles apply more declarations than the %d they may apply.", kMaximumAppliedDeclarations);
}

std::string PageBounds::MatchingRefusal()
{
    return Format("Matching the page's selectors takes more than the %lld steps it may take.", kMaximumMatchingSteps);
}

std::optional<std::string> PageBounds::CheckText(std::string_view html)
{
    if (html.size() > kMaximumPageSize)
        return Format("The page of %zu bytes is larger than the %zu bytes a page may have.", html.size(),
                      kMaximumPageSize);
    // Each formatting element the parser holds open makes it compare every later one with those it holds, so a page
    // of thousands of tags takes it long to read; one that writes many more tags than a page may have elements is
    // refused unread.
    if (CountStartTags(html) > 2 * kMaximumElements)
        return TooLarge("elements", kMaximumElements);
    ParseBudget budget(kMaximumParseMemory);
    GumboOutput* output = budget.Parse(html);
    if (output == nullptr)
        return Format("Reading the page's markup takes more than the %zu MiB it may take.", kMaximumParseMemory >> 20);
    std::optional<std::string> refusal;
    int elements = 0;
    long long runs = 0;
    long long styleSelectors = 0;
    long long styleDeclarations = 0;
    std::size_t attributeBytes = 0;
    const auto tooManyDeclarations = [] {
        return Format("The page's styles have more declarations than the %d a page may have.",
                      kMaximumStyleDeclarations);
    };
    LayoutForecast layout;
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
        else if (!layout.Add(1, tables))
            refusal = LayoutRefusal();
        for (unsigned int i = 0; i < element.attributes.length && !refusal; ++i)
        {
            const auto* attribute = static_cast<const GumboAttribute*>(element.attributes.data[i]);
            if ((attributeBytes += std::strlen(attribute->value)) > kMaximumAttributeBytes)
                refusal = Format("The page's attributes hold more than the %zu bytes a page's attributes may hold.",
                                 kMaximumAttributeBytes);
            else if ((std::strcmp(attribute->name, "colspan") == 0 || std::strcmp(attribute->name, "rowspan") == 0) &&
                     IsSpanTooLarge(attribute->value))
                refusal =
                    Format("A cell of the page spans more than the %d rows or columns a cell may span.", kMaximumSpan);
            else if (std::strcmp(attribute->name, "style") == 0 &&
                     (styleDeclarations += CountDeclarations(attribute->value)) > kMaximumStyleDeclarations)
                refusal = tooManyDeclarations();
        }
        for (unsigned int i = 0; i < element.children.length && !refusal; ++i)
        {
            const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
            if (child->type == GUMBO_NODE_ELEMENT || child->type == GUMBO_NODE_TEMPLATE)
                open.push_back({child, {depth + 1, nesting}});
            else if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE)
            {
                const std::string_view text = child->v.text.text;
                const TextRuns childRuns = CountTextRuns(text);
                if (element.tag == GUMBO_TAG_STYLE &&
                    (styleSelectors += CountStyleSelectors(text)) > kMaximumStyleSelectors)
                    refusal = Format("The page's styles have more selectors than the %d a page may have.",
                                     kMaximumStyleSelectors);
                else if (element.tag == GUMBO_TAG_STYLE &&
                         (styleDeclarations += CountSheetDeclarations(text)) > kMaximumStyleDeclarations)
                    refusal = tooManyDeclarations();
                else if ((runs += childRuns.words) > kMaximumTextRuns)
                    refusal = TooLarge("words and spaces", kMaximumTextRuns);
                else if (!layout.Add(childRuns.made, nesting))
                    refusal = LayoutRefusal();
            }
        }
    }
    budget.Destroy(output);
    return refusal;
}

std::optional<std::string> PageBounds::CheckTree(const litehtml::element& root)
{
    long long cells = 0;
    LayoutForecast layout;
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
        if (!layout.Add(1, tables))
            return LayoutRefusal();
        for (std::size_t i = 0; i < element->get_children_count(); ++i)
            open.push_back({element->get_child(static_cast<int>(i)).get(), nesting});
    }
    return std::nullopt;
}
