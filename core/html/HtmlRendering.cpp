/*
 * Turns a UTF-8 fragment into the text a browser would show, with an origin for each unit, and
 * lists its start tags and comments. render() parses once and walks the tree twice: Renderer
 * builds the text, then markupIn() the list, which markupOf() gives alone. Renderer holds block
 * breaks, cell tabs and collapsed spaces as pending state and puts them out only when a unit that
 * shows follows, so one with nothing after it adds no text. Both walks keep their own stack, so
 * deep nesting does not use up the call stack. The tree dies with the call; results hold copies
 * and byte offsets.
 */
#include "core/html/HtmlRendering.h"

#include "core/html/HtmlParser.h"

#include <QList>

#include <cstring>
#include <utility>

namespace ww::html {

namespace {

// Tags whose start and end each become a blockEdge() in Renderer. TD and TH are absent because
// run() turns them into tabs, while TR is here so that each row gets its own line.
bool isBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_HTML: case GUMBO_TAG_BODY: case GUMBO_TAG_ADDRESS: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_CENTER: case GUMBO_TAG_DD: case GUMBO_TAG_DETAILS: case GUMBO_TAG_DIR:
    case GUMBO_TAG_DIV: case GUMBO_TAG_DL: case GUMBO_TAG_DT: case GUMBO_TAG_FIELDSET: case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_FIGURE: case GUMBO_TAG_FOOTER: case GUMBO_TAG_FORM: case GUMBO_TAG_H1: case GUMBO_TAG_H2:
    case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_HEADER:
    case GUMBO_TAG_HGROUP: case GUMBO_TAG_HR: case GUMBO_TAG_LI: case GUMBO_TAG_LISTING: case GUMBO_TAG_MAIN:
    case GUMBO_TAG_MENU: case GUMBO_TAG_NAV: case GUMBO_TAG_OL: case GUMBO_TAG_P: case GUMBO_TAG_PLAINTEXT:
    case GUMBO_TAG_PRE: case GUMBO_TAG_SECTION: case GUMBO_TAG_SUMMARY: case GUMBO_TAG_UL: case GUMBO_TAG_XMP:
    case GUMBO_TAG_TABLE: case GUMBO_TAG_CAPTION: case GUMBO_TAG_TBODY: case GUMBO_TAG_THEAD: case GUMBO_TAG_TFOOT:
    case GUMBO_TAG_TR: case GUMBO_TAG_LEGEND:
        return true;
    default:
        return false;
    }
}

// The value of an attribute, lower-cased with its spaces removed, for looking into inline styles.
QByteArray compactValue(const GumboElement &element, const char *name)
{
    // A missing attribute gives an empty value, so callers search the result without a null check.
    const GumboAttribute *attribute = gumbo_get_attribute(&element.attributes, name);
    QByteArray value = attribute ? QByteArray(attribute->value).toLower() : QByteArray();
    for (const char space : {' ', '\t', '\n', '\r', '\f'})
        value.replace(space, QByteArray());
    return value;
}

// False makes run() skip the whole subtree, since the element is never pushed on its stack.
bool isShown(const GumboElement &element)
{
    switch (element.tag) {
    case GUMBO_TAG_HEAD: case GUMBO_TAG_STYLE: case GUMBO_TAG_SCRIPT: case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_TITLE:
    case GUMBO_TAG_NOSCRIPT: case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_SELECT: case GUMBO_TAG_IFRAME: case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_NOEMBED: case GUMBO_TAG_NOFRAMES: case GUMBO_TAG_SVG: case GUMBO_TAG_MATH:
        return false;
    default:
        break;
    }
    // The hidden attribute counts by its presence, whatever its value.
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML || gumbo_get_attribute(&element.attributes, "hidden"))
        return false;
    return !compactValue(element, "style").contains("display:none");
}

// The elements that enclose the fragment. run() accepts them for onlyInlineText even outside the
// markers, where an inline element would clear the flag.
bool isFrame(GumboTag tag)
{
    return tag == GUMBO_TAG_HTML || tag == GUMBO_TAG_HEAD || tag == GUMBO_TAG_META || tag == GUMBO_TAG_BODY;
}

// Elements that show their text as it is and nothing else wherever they are pasted.
bool isPlainInline(const GumboElement &element)
{
    switch (element.tag) {
    case GUMBO_TAG_A: case GUMBO_TAG_ABBR: case GUMBO_TAG_B: case GUMBO_TAG_BIG: case GUMBO_TAG_BR: case GUMBO_TAG_CITE:
    case GUMBO_TAG_CODE: case GUMBO_TAG_DATA: case GUMBO_TAG_DEL: case GUMBO_TAG_DFN: case GUMBO_TAG_EM:
    case GUMBO_TAG_FONT: case GUMBO_TAG_I: case GUMBO_TAG_INS: case GUMBO_TAG_KBD: case GUMBO_TAG_MARK:
    case GUMBO_TAG_S: case GUMBO_TAG_SAMP: case GUMBO_TAG_SMALL: case GUMBO_TAG_SPAN: case GUMBO_TAG_STRIKE:
    case GUMBO_TAG_STRONG: case GUMBO_TAG_SUB: case GUMBO_TAG_SUP: case GUMBO_TAG_TIME: case GUMBO_TAG_TT:
    case GUMBO_TAG_U: case GUMBO_TAG_VAR: case GUMBO_TAG_WBR:
        return true;
    case GUMBO_TAG_IMG: {
        // An image without alternative text brings a picture the selection's text does not hold.
        const GumboAttribute *alt = gumbo_get_attribute(&element.attributes, "alt");
        // The same condition under which Renderer::replaced() adds the text.
        return alt && *alt->value;
    }
    default:
        return false;
    }
}

// Whether the inline style leaves the element's text shown as it is: no other display or
// white-space handling, no hiding, no generated or transformed text. A comment or an escape in the
// style could hide any of these from this reading, and refuses too.
bool styleShowsTextAsItIs(const GumboElement &element)
{
    const QByteArray style = compactValue(element, "style");
    if (style.contains("/*") || style.contains('\\'))
        return false;
    // Each declaration is judged alone: "display:block;display:inline" refuses although the later
    // one would win.
    for (const QByteArray &declaration : style.split(';')) {
        const qsizetype colon = declaration.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray property = declaration.first(colon);
        QByteArray value = declaration.sliced(colon + 1);
        // The spaces are gone by now, so "inline !important" arrives as "inline!important";
        // chopping its last 10 characters leaves "inline" to compare.
        if (value.endsWith("!important"))
            value.chop(10);
        // Each property has one accepted value, except content, which refuses with any.
        if ((property == "display" && value != "inline") || (property == "visibility" && value != "visible")
            || (property == "white-space" && value != "normal") || (property == "white-space-collapse" && value != "collapse")
            || (property == "text-transform" && value != "none")
            || property == "content")
            return false;
    }
    return true;
}

// A head of meta elements alone: a title, a style sheet or a script is imported, or acts, too.
bool headHoldsOnlyMeta(const GumboElement &head)
{
    for (unsigned i = 0; i < head.children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(head.children.data[i]);
        // The conditional picks the test by node type: an element fails unless it is a meta, and
        // any other node fails unless it is white space or a comment.
        if (child->type == GUMBO_NODE_ELEMENT ? child->v.element.tag != GUMBO_TAG_META
                                              : child->type != GUMBO_NODE_WHITESPACE && child->type != GUMBO_NODE_COMMENT)
            return false;
    }
    return true;
}

// run() combines this with the parent's state, so once an ancestor keeps white space, all of its
// descendants do.
bool keepsWhitespace(const GumboElement &element)
{
    if (element.tag == GUMBO_TAG_PRE || element.tag == GUMBO_TAG_LISTING || element.tag == GUMBO_TAG_PLAINTEXT
        || element.tag == GUMBO_TAG_XMP)
        return true;
    // The first search is by prefix, so it finds pre-wrap as well as pre.
    const QByteArray style = compactValue(element, "style");
    return style.contains("white-space:pre") || style.contains("white-space:break-spaces");
}

// A block whose edges the fragment itself brings: not the document's own.
bool isOwnBlock(GumboTag tag) { return isBlock(tag) && tag != GUMBO_TAG_HTML && tag != GUMBO_TAG_BODY; }

// A no-break space is not among these, so it is appended as a unit that shows and never merges
// with its neighbours.
bool collapsible(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Good for one run(), which moves the result out. It keeps a reference to the parse, which must
// outlive it.
class Renderer {
public:
    // Without a StartFragment marker in the source the whole document is the fragment, so the walk
    // begins active; otherwise it waits for the marker comment.
    Renderer(const ParsedHtml &parsed, qsizetype maxLength)
        : parsed_(parsed), maxLength_(maxLength),
          active_(!QByteArrayView(parsed.source(), static_cast<qsizetype>(parsed.sourceSize())).contains("<!--StartFragment"))
    {
    }

    RenderResult run()
    {
        // An open node, the index of its next child to visit, and whether text directly in it
        // keeps its white space.
        struct Frame {
            const GumboNode *node;
            unsigned next;
            bool preformatted;
        };
        std::vector<Frame> stack{{parsed_.root(), 0, false}};
        while (!stack.empty() && !full_) {
            // This reference points into the vector, and the push_back below may move its
            // elements: frame must not be used after that push.
            Frame &frame = stack.back();
            const GumboVector &children = frame.node->type == GUMBO_NODE_DOCUMENT ? frame.node->v.document.children
                                                                                 : frame.node->v.element.children;
            if (frame.next == children.length) {
                // Leaving an element undoes its entry: the closing edge, then the counters. The
                // tests must match those made on entry, or ownBlocks_ and bodies_ drift.
                if (frame.node->type == GUMBO_NODE_ELEMENT) {
                    const GumboTag tag = frame.node->v.element.tag;
                    if (isBlock(tag))
                        blockEdge();
                    ownBlocks_ -= isOwnBlock(tag);
                    bodies_ -= tag == GUMBO_TAG_BODY;
                }
                stack.pop_back();
                continue;
            }
            const auto *child = static_cast<const GumboNode *>(children.data[frame.next++]);
            const bool preformatted = frame.preformatted;
            switch (child->type) {
            case GUMBO_NODE_TEXT:
                // Words outside the markers clear the flag although text() ignores them; white
                // space there does not.
                out_.onlyInlineText &= active_;
                text(child->v.text, preformatted);
                break;
            case GUMBO_NODE_WHITESPACE:
                text(child->v.text, preformatted);
                break;
            case GUMBO_NODE_COMMENT:
                if (std::strcmp(child->v.text.text, "StartFragment") == 0)
                    active_ = true;
                else if (std::strcmp(child->v.text.text, "EndFragment") == 0)
                    active_ = false;
                break;
            case GUMBO_NODE_ELEMENT: {
                const GumboElement &element = child->v.element;
                // Judged before isShown(), so a hidden element clears the flag even though it adds
                // no text.
                out_.onlyInlineText &= (isFrame(element.tag) || (active_ && isPlainInline(element)))
                                       && element.tag_namespace == GUMBO_NAMESPACE_HTML
                                       && !gumbo_get_attribute(&element.attributes, "hidden") && styleShowsTextAsItIs(element)
                                       && (element.tag != GUMBO_TAG_HEAD || headHoldsOnlyMeta(element));
                // A head ends here too, so its children are seen only by headHoldsOnlyMeta().
                if (!isShown(element))
                    break;
                if (element.tag == GUMBO_TAG_BR) {
                    lineBreak();
                } else if (element.tag == GUMBO_TAG_IMG) {
                    replaced(element);
                } else {
                    // A cell only asks for a tab. Before a row's first cell the row's own edge is
                    // pending as well and wins in flushBreaks(), so cells a and b of one row give
                    // "a\tb" with no tab in front.
                    if (isBlock(element.tag))
                        blockEdge();
                    else if (element.tag == GUMBO_TAG_TD || element.tag == GUMBO_TAG_TH)
                        pendingCell_ = true;
                    ownBlocks_ += isOwnBlock(element.tag);
                    bodies_ += element.tag == GUMBO_TAG_BODY;
                    stack.push_back({child, 0, preformatted || keepsWhitespace(element)});
                }
                break;
            }
            default:
                out_.onlyInlineText = false; // a template's contents, character data
                break;
            }
        }
        // The text is incomplete at this point, so it is dropped rather than returned cut.
        if (full_)
            return {std::nullopt, RenderFailure::tooLong};
        // A fragment of spaces alone reports spaceBefore but not spaceAfter.
        out_.spaceAfter = spaceSinceShown_ && !out_.text.isEmpty();
        // The failure value means nothing when rendered is set; callers test rendered first.
        return {std::move(out_), RenderFailure::tooLong};
    }

private:
    // The one place where text and origins grow, which keeps them the same length.
    void appendUnit(QChar c, RenderedOrigin origin)
    {
        // Exactly maxLength units fit. With a limit of 5 the fifth is appended at size 4, and a
        // sixth sets full_, which ends the loops in text() and run().
        if (out_.text.size() >= maxLength_) {
            full_ = true;
            return;
        }
        out_.text.append(c);
        out_.origins.push_back(origin);
        // Breaks and tabs do not count as shown: in "a <br>" the space still counts as one after
        // the last shown unit.
        if (origin.kind == RenderedOrigin::Kind::text || origin.kind == RenderedOrigin::Kind::replaced) {
            out_.inBlock |= ownBlocks_ > 0;
            spaceSinceShown_ = false;
        }
    }

    // Empty text counts as a line start, which is what drops leading spaces and block breaks. A
    // line break inside preformatted text counts as well.
    bool atLineStart() const
    {
        return out_.text.isEmpty() || out_.origins.back().kind == RenderedOrigin::Kind::lineBreak
               || (out_.origins.back().kind == RenderedOrigin::Kind::text && out_.text.back() == u'\n');
    }

    // However many edges lie between two words, they give one line break:
    // "<div>a</div><div>b</div>" becomes "a\nb". A break wins over a tab, and at a line start both
    // are dropped.
    void flushBreaks()
    {
        if (!out_.text.isEmpty() && !atLineStart()) {
            if (pendingBreak_)
                appendUnit(u'\n', {RenderedOrigin::Kind::lineBreak});
            else if (pendingCell_)
                appendUnit(u'\t', {RenderedOrigin::Kind::cellBreak});
        }
        pendingBreak_ = false;
        pendingCell_ = false;
    }

    // Before a unit that shows: the breaks and the space held back until now.
    void visible()
    {
        // A break and a space are never pending together: blockEdge() drops the space, and text()
        // holds none while a break waits.
        flushBreaks();
        if (pendingSpace_) {
            appendUnit(u' ', *pendingSpace_);
            pendingSpace_.reset();
        }
    }

    // The space goes because it would end its line, where a browser does not show it.
    void blockEdge()
    {
        pendingBreak_ = true;
        pendingSpace_.reset();
    }

    void lineBreak()
    {
        if (!active_)
            return;
        pendingSpace_.reset();
        // A waiting block edge is written first, as the <br> opens a line of its own:
        // "<div>a</div><br>b" gives "a\n\nb".
        if (pendingBreak_ && !out_.text.isEmpty() && !atLineStart())
            appendUnit(u'\n', {RenderedOrigin::Kind::lineBreak});
        pendingBreak_ = false;
        pendingCell_ = false;
        appendUnit(u'\n', {RenderedOrigin::Kind::lineBreak});
    }

    void replaced(const GumboElement &image)
    {
        const GumboAttribute *alt = gumbo_get_attribute(&image.attributes, "alt");
        if (!active_ || !alt || !*alt->value)
            return;
        // Only after the checks above, since it writes out the pending breaks and space, which an
        // image that shows nothing must leave waiting.
        visible();
        // The origins keep node at -1, as no text node holds these units. Spaces in the
        // alternative text are not collapsed.
        for (const QChar c : QString::fromUtf8(alt->value))
            appendUnit(c, {RenderedOrigin::Kind::replaced});
    }

    void text(const GumboText &node, bool preformatted)
    {
        if (!active_)
            return;
        // Taken before the node is added, so it is the index the new node will have. The reference
        // to it stays valid because the loop adds no nodes.
        const auto index = static_cast<std::int32_t>(out_.nodes.size());
        TextNode &added = out_.nodes.emplace_back(describe(node, preformatted));
        const QString &units = added.text;
        for (qsizetype i = 0; i < units.size() && !full_; ++i) {
            if (preformatted) {
                visible();
                appendUnit(units[i], {RenderedOrigin::Kind::text, index, static_cast<std::int32_t>(i), static_cast<std::int32_t>(i + 1)});
                continue;
            }
            if (collapsible(units[i])) {
                const qsizetype start = i;
                // Stops on the last space of the run; the loop's own increment then steps past it.
                while (i + 1 < units.size() && collapsible(units[i + 1]))
                    ++i;
                // White space outside the body, such as between head and body, never shows and is
                // not counted.
                if (bodies_ > 0) {
                    out_.spaceBefore |= out_.text.isEmpty();
                    spaceSinceShown_ = true;
                }
                // The first run wins, so spaces ending one node and starting the next give a
                // single space owned by the first. Its origin spans the whole run: in "a \n b" it
                // is 1 to 4, though one unit is written.
                if (!pendingSpace_ && !pendingBreak_ && !atLineStart())
                    pendingSpace_ = RenderedOrigin{RenderedOrigin::Kind::text, index, static_cast<std::int32_t>(start),
                                                   static_cast<std::int32_t>(i + 1)};
                continue;
            }
            visible();
            appendUnit(units[i], {RenderedOrigin::Kind::text, index, static_cast<std::int32_t>(i), static_cast<std::int32_t>(i + 1)});
        }
    }

    // Relates a node's decoded text to its bytes in the source. Whatever cannot be established
    // keeps the defaults, which mark the node as not rewritable.
    TextNode describe(const GumboText &node, bool preformatted) const
    {
        TextNode described;
        described.text = QString::fromUtf8(node.text);
        described.preformatted = preformatted;
        const char *source = parsed_.source();
        const QByteArrayView original(node.original_text.data, static_cast<qsizetype>(node.original_text.length));
        if (original.data() < source || original.data() + original.size() > source + parsed_.sourceSize() || original.isEmpty())
            return described; // not from the source: never written
        // Offsets, not pointers, so they keep their meaning after the parse is freed.
        described.sourceStart = original.data() - source;
        described.sourceEnd = described.sourceStart + original.size();
        const QByteArrayView decoded(node.text);
        // "&amp;" is five bytes in the source and one decoded, so such a node matches neither case
        // and stays at -1. "\nabc" against "abc" gives 1.
        if (original == decoded)
            described.verbatimAt = 0;
        else if (original.size() == decoded.size() + 1 && original.front() == '\n' && original.sliced(1) == decoded)
            described.verbatimAt = 1; // the line break the parser drops after <pre>
        // The parser drops a NUL and shows a control character as U+FFFD: written again, the node
        // would lose what its source holds there.
        described.rewritable = !original.contains('<') && !original.contains('\0')
                               && !described.text.contains(QChar::ReplacementCharacter);
        return described;
    }

    const ParsedHtml &parsed_;
    qsizetype maxLength_;
    bool active_;
    bool full_ = false;
    bool pendingBreak_ = false;
    bool pendingCell_ = false;
    std::optional<RenderedOrigin> pendingSpace_;
    int ownBlocks_ = 0; // open blocks of the fragment's own
    int bodies_ = 0;
    bool spaceSinceShown_ = false; // collapsible space of the body after the last shown unit
    RenderedHtml out_;
};

QByteArray tagName(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN)
        return gumbo_normalized_tagname(element.tag);
    // A copy, because the call narrows the piece in place from the whole tag to its name: "<My-Tag
    // a="b">" becomes "My-Tag", then lower case.
    GumboStringPiece name = element.original_tag;
    gumbo_tag_from_original_text(&name);
    return QByteArray(name.data, static_cast<qsizetype>(name.length)).toLower();
}

// Unlike Renderer this leaves nothing out for being hidden, in the head or outside the markers.
// Text and end tags have no entry.
std::vector<QByteArray> markupIn(const ParsedHtml &parsed)
{
    std::vector<QByteArray> markup;
    std::vector<std::pair<const GumboVector *, unsigned>> stack{{&parsed.root()->v.document.children, 0}};
    while (!stack.empty()) {
        // References into the stack again: next is advanced before emplace_back can move the pair,
        // and neither is used after it.
        auto &[children, next] = stack.back();
        if (next == children->length) {
            stack.pop_back();
            continue;
        }
        const auto *node = static_cast<const GumboNode *>(children->data[next++]);
        if (node->type == GUMBO_NODE_COMMENT) {
            markup.push_back("<!--" + QByteArray(node->v.text.text) + "-->");
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            // Template nodes keep their data in the same union member as elements, so both are
            // read alike.
            const GumboElement &element = node->v.element;
            QByteArray entry = '<' + tagName(element);
            // Values go in decoded and are not escaped again: the entries are for comparing, not
            // for use as HTML. The order of attributes counts.
            for (unsigned i = 0; i < element.attributes.length; ++i) {
                const auto *attribute = static_cast<const GumboAttribute *>(element.attributes.data[i]);
                entry += ' ' + QByteArray(attribute->name) + "=\"" + QByteArray(attribute->value) + '"';
            }
            markup.push_back(entry + '>');
            stack.emplace_back(&element.children, 0);
        }
    }
    return markup;
}

} // namespace

RenderResult render(QByteArrayView utf8, qsizetype maxLength)
{
    // Must live until the return: both walks read its tree, which refers to the bytes of utf8.
    const std::unique_ptr<ParsedHtml> parsed = ParsedHtml::parse(utf8);
    if (!parsed)
        return {std::nullopt, RenderFailure::overBudget};
    RenderResult result = Renderer(*parsed, maxLength).run();
    // Skipped when the text was too long, as there is no result to carry it.
    if (result.rendered)
        result.rendered->markup = markupIn(*parsed);
    return result;
}

std::optional<std::vector<QByteArray>> markupOf(QByteArrayView utf8)
{
    const std::unique_ptr<ParsedHtml> parsed = ParsedHtml::parse(utf8);
    if (!parsed)
        return std::nullopt;
    return markupIn(*parsed);
}

} // namespace ww::html

