// The style every page starts from: how each element displays, its margins and the look of headings, links and
// lists, before the page's own style sheets.
#pragma once

extern const char* const kPageDefaultStyle;
