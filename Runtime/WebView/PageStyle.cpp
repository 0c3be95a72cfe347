/*
 * A single string of CSS, written as a raw literal so the rules stand as plain text, that sets
 * display, spacing and text look by element name.
 */
#include "WebView/PageStyle.h"

// The header's extern declaration must stay included above: a const pointer at namespace scope
// otherwise has internal linkage, and other files would not link to it. An em margin counts from
// the element's own font size, so changing a heading's size moves its margins too: on 16px text,
// h1 is 32px with margins of 0.67 * 32, about 21px.
const char* const kPageDefaultStyle = R"(
html { display: block; }
head, script, style, title, meta, link, base, noscript, template { display: none; }
body { display: block; margin: 8px; }
div, p, section, article, header, footer, nav, main, aside, address, blockquote, center, form, figure, figcaption,
h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, pre, hr, fieldset { display: block; }
p, blockquote, ul, ol, dl, pre, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; font-weight: bold; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; font-weight: bold; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; font-weight: bold; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; font-weight: bold; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; font-weight: bold; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; font-weight: bold; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
li { display: list-item; }
b, strong, th { font-weight: bold; }
i, em, cite, var { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
code, kbd, samp, tt, pre { font-family: monospace; }
pre { white-space: pre; }
center { text-align: center; }
a:link, a:visited, a { color: #0645ad; text-decoration: underline; }
hr { border: 1px inset #888888; margin-top: 0.5em; margin-bottom: 0.5em; }
img { display: inline-block; }
table { display: table; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
caption { display: table-caption; text-align: center; }
)";
