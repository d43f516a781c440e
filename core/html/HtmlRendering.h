#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace ww::html {

// One text node of the fragment, in document order.
struct TextNode {
    qsizetype sourceStart = 0; // its bytes in the UTF-8 fragment, entities undecoded
    qsizetype sourceEnd = 0;
    QString text; // decoded
    bool preformatted = false; // inside <pre> or a white-space style that keeps spaces and line breaks
    // Where the decoded text stands byte for byte in the source (no entity, no carriage return), or -1.
    qsizetype verbatimAt = -1;
    bool rewritable = false; // its bytes are text alone, each kept by the parser, so they may be written again whole
};

// Where one unit of the rendered text comes from.
struct RenderedOrigin {
    enum class Kind : std::uint8_t {
        text, // units from..<to of a text node
        lineBreak, // a <br> or a block's edge
        cellBreak, // between table cells
        replaced, // an image's alternative text
    };
    Kind kind = Kind::text;
    std::int32_t node = -1;
    std::int32_t from = 0;
    std::int32_t to = 0;
};

// The fragment's text as a browser shows it: entities decoded, spaces collapsed outside
// preformatted text, <br> and block edges as line breaks, nothing of <head>, <style>, <script>,
// comments, hidden elements, or what lies outside the StartFragment and EndFragment comments.
struct RenderedHtml {
    std::vector<TextNode> nodes;
    QString text;
    std::vector<RenderedOrigin> origins; // one per unit of text
    std::vector<QByteArray> markup; // as markupOf gives it, from the same parse
    // What a paste of the fragment brings beside its text: words inside a paragraph or other block
    // of the fragment's own (a whole document's copy), spaces of the body before its first shown
    // unit or after its last, which show wherever the paste lands inside a line.
    bool inBlock = false;
    bool spaceBefore = false;
    bool spaceAfter = false;
    // Whether the document is the fragment's words in inline elements alone (links, emphasis, styled
    // runs, <br>, an image with its alternative text) within its frame (html, head, meta, body),
    // styled nowhere to show other than its text: a word processor imports all of a pasted document,
    // its title, hidden elements and what lies outside the fragment's markers too.
    bool onlyInlineText = true;
};

enum class RenderFailure { overBudget, tooLong };

struct RenderResult {
    std::optional<RenderedHtml> rendered;
    RenderFailure failure = RenderFailure::overBudget;
};

// A rendered text longer than maxLength units ends the walk (tooLong).
RenderResult render(QByteArrayView utf8, qsizetype maxLength);

// Every element with its attributes, and every comment, in document order: what an edit of the words
// must leave as it was. Nothing when the parse went over its budget.
std::optional<std::vector<QByteArray>> markupOf(QByteArrayView utf8);

} // namespace ww::html
