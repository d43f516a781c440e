#include "core/html/HtmlWordEdit.h"

#include "core/html/HtmlEncoding.h"
#include "core/html/HtmlRendering.h"
#include "core/review/Review.h"
#include "core/review/TokenWhitespace.h"

#include <algorithm>
#include <map>
#include <vector>

namespace ww {

QStringView rawValue(HtmlEditRefusal refusal)
{
    switch (refusal) {
    case HtmlEditRefusal::tooLarge: return u"tooLarge";
    case HtmlEditRefusal::notDecodable: return u"notDecodable";
    case HtmlEditRefusal::notAligned: return u"notAligned";
    case HtmlEditRefusal::editNotPlaceable: return u"editNotPlaceable";
    case HtmlEditRefusal::bringsMoreThanItsText: return u"bringsMoreThanItsText";
    }
    return u"notAligned";
}

namespace {

using html::RenderedHtml;
using html::RenderedOrigin;
using Kind = RenderedOrigin::Kind;

bool isSpace(QChar c) { return isTokenWhitespace(c.unicode()); }

bool isLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x2028) || c == QChar(0x2029);
}

bool allSpace(QStringView text) { return std::all_of(text.begin(), text.end(), isSpace); }
bool holdsLineBreak(QStringView text) { return std::any_of(text.begin(), text.end(), isLineBreak); }

// Where each position of the plain text between two of its tokens stands in the rendered text, -1
// inside a run of whitespace. The two texts align when they hold the same characters apart from
// whitespace, and whitespace in the same places: what browsers differ in (a block's end as one line
// break or two, a no-break space as a space, line breaks as CR LF, indentation, leading and trailing
// breaks) lies inside such runs.
std::optional<std::vector<qsizetype>> align(QStringView plain, QStringView rendered)
{
    std::vector<qsizetype> at(static_cast<std::size_t>(plain.size()) + 1, -1);
    qsizetype i = 0;
    qsizetype j = 0;
    at[0] = 0;
    for (;;) {
        const qsizetype runStart = i;
        const qsizetype renderedRunStart = j;
        while (i < plain.size() && isSpace(plain[i]))
            ++i;
        while (j < rendered.size() && isSpace(rendered[j]))
            ++j;
        at[runStart] = renderedRunStart;
        at[i] = j;
        const bool plainEnds = i == plain.size();
        const bool renderedEnds = j == rendered.size();
        if (plainEnds || renderedEnds)
            return plainEnds && renderedEnds ? std::optional(std::move(at)) : std::nullopt;
        // Leading whitespace may differ; between words both texts have some or neither has.
        if (runStart > 0 && (i > runStart) != (j > renderedRunStart))
            return std::nullopt;
        while (i < plain.size() && j < rendered.size() && !isSpace(plain[i]) && !isSpace(rendered[j])) {
            if (plain[i] != rendered[j])
                return std::nullopt;
            ++i;
            ++j;
            at[i] = j;
        }
        if ((i < plain.size() && !isSpace(plain[i])) != (j < rendered.size() && !isSpace(rendered[j])))
            return std::nullopt;
    }
}

// The new text of one stretch of a text node's decoded units.
struct NodeEdit {
    qsizetype from = 0;
    qsizetype to = 0;
    QString replacement;
};

using Plan = std::map<std::int32_t, std::vector<NodeEdit>>;

// Spaces a browser would collapse become no-break spaces: one after another space, or at the
// start where the text before ends in whitespace.
QString protectSpaces(QStringView added, bool spaceBefore)
{
    QString result;
    result.reserve(added.size());
    for (const QChar c : added) {
        result.append(c == u' ' && spaceBefore ? QChar(0x00A0) : c);
        spaceBefore = isSpace(c);
    }
    return result;
}

class Planner {
public:
    Planner(const RenderedHtml &rendered, const std::vector<qsizetype> &at) : rendered_(rendered), at_(at) {}

    // False when a change needs more than text; withinOneNode: nor more than one text node.
    bool add(const Review::Chunk &chunk, bool withinOneNode)
    {
        withinOneNode_ = withinOneNode;
        const qsizetype start = at_[static_cast<std::size_t>(chunk.start)];
        const qsizetype end = at_[static_cast<std::size_t>(chunk.end)];
        if (start < 0 || end < start)
            return false;
        bool text = false;
        bool lineBreak = false;
        bool cellBreak = false;
        bool replaced = false;
        for (qsizetype k = start; k < end; ++k) {
            const Kind kind = rendered_.origins[static_cast<std::size_t>(k)].kind;
            text |= kind == Kind::text;
            lineBreak |= kind == Kind::lineBreak;
            cellBreak |= kind == Kind::cellBreak;
            replaced |= kind == Kind::replaced;
        }
        if (replaced)
            return false;
        if (allSpace(chunk.removed) && allSpace(chunk.added)) {
            // Whitespace at a break, or before or after everything shown, only changes how a
            // browser would have written the text: nothing to write.
            if (lineBreak)
                return holdsLineBreak(chunk.added);
            if (cellBreak)
                return !chunk.added.isEmpty();
            if (!text && (start == 0 || end == rendered_.text.size()))
                return true;
            // One run of spaces for another on a line (a no-break space the correction wrote as a
            // space): the fragment's own stays.
            if (text && !chunk.removed.isEmpty() && !chunk.added.isEmpty() && !holdsLineBreak(chunk.removed)
                && !holdsLineBreak(chunk.added) && !preformatted(start, end))
                return true;
        }
        if (lineBreak || cellBreak)
            return false;
        return text ? replace(start, end, chunk.added) : insert(start, chunk.added);
    }

    Plan take() { return std::move(plan_); }

private:
    const RenderedOrigin &origin(qsizetype k) const { return rendered_.origins[static_cast<std::size_t>(k)]; }

    bool writable(std::int32_t node) const
    {
        const html::TextNode &text = rendered_.nodes[static_cast<std::size_t>(node)];
        return text.sourceEnd > text.sourceStart && (text.verbatimAt >= 0 || text.rewritable);
    }

    bool put(std::int32_t node, qsizetype from, qsizetype to, const QString &added, bool spaceBefore)
    {
        const html::TextNode &text = rendered_.nodes[static_cast<std::size_t>(node)];
        if (!writable(node) || (!text.preformatted && holdsLineBreak(added)))
            return false;
        plan_[node].push_back({from, to, text.preformatted ? added : protectSpaces(added, spaceBefore)});
        return true;
    }

    bool preformatted(qsizetype start, qsizetype end) const
    {
        for (qsizetype k = start; k < end; ++k) {
            if (origin(k).kind == Kind::text && rendered_.nodes[static_cast<std::size_t>(origin(k).node)].preformatted)
                return true;
        }
        return false;
    }

    bool spaceBefore(qsizetype renderedAt) const { return renderedAt == 0 || isSpace(rendered_.text[renderedAt - 1]); }

    // The replacement goes into the first node the old text touches; the rest of the old text leaves
    // the nodes after it, which stay, empty or not.
    bool replace(qsizetype start, qsizetype end, const QString &added)
    {
        qsizetype k = start;
        bool first = true;
        while (k < end) {
            const RenderedOrigin &head = origin(k);
            qsizetype last = k;
            while (last + 1 < end && origin(last + 1).node == head.node)
                ++last;
            if ((!first && withinOneNode_) || !put(head.node, head.from, origin(last).to, first ? added : QString(), spaceBefore(start)))
                return false;
            first = false;
            k = last + 1;
        }
        return true;
    }

    bool insert(qsizetype at, const QString &added)
    {
        if (at > 0 && origin(at - 1).kind == Kind::text)
            return put(origin(at - 1).node, origin(at - 1).to, origin(at - 1).to, added, spaceBefore(at));
        if (at < rendered_.text.size() && origin(at).kind == Kind::text)
            return put(origin(at).node, origin(at).from, origin(at).from, added, spaceBefore(at));
        return false;
    }

    const RenderedHtml &rendered_;
    const std::vector<qsizetype> &at_;
    Plan plan_;
    bool withinOneNode_ = false;
};

// One change of the plain text, and whether the diff found it word by word.
struct Change {
    Review::Chunk chunk;
    bool wordByWord = true;
};

// The review's diff line by line where both texts have as many lines, so that a long text stays
// under the diff's table limit. A line pair over it is one change between the tokens both share at
// its start and end.
std::vector<Change> changesBetween(const QString &before, const QString &after)
{
    const std::vector<Review::Token> original = Review::tokenize(before);
    const std::vector<Review::Token> corrected = Review::tokenize(after);
    const auto breaks = [](const std::vector<Review::Token> &tokens) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (allSpace(tokens[i].value) && holdsLineBreak(tokens[i].value))
                at.push_back(i);
        }
        at.push_back(tokens.size());
        return at;
    };
    std::vector<std::size_t> originalBreaks = breaks(original);
    std::vector<std::size_t> correctedBreaks = breaks(corrected);
    if (originalBreaks.size() != correctedBreaks.size()) {
        originalBreaks = {original.size()};
        correctedBreaks = {corrected.size()};
    }
    std::vector<Change> changes;
    const auto joined = [](auto from, auto to) {
        QString text;
        for (auto token = from; token != to; ++token)
            text += token->value;
        return text;
    };
    const auto offsetOf = [&](std::size_t index) { return index < original.size() ? original[index].start : before.size(); };
    std::size_t o = 0;
    std::size_t c = 0;
    for (std::size_t line = 0; line < originalBreaks.size(); ++line) {
        auto oFrom = original.begin() + static_cast<std::ptrdiff_t>(o);
        auto oTo = original.begin() + static_cast<std::ptrdiff_t>(originalBreaks[line]);
        auto cFrom = corrected.begin() + static_cast<std::ptrdiff_t>(c);
        auto cTo = corrected.begin() + static_cast<std::ptrdiff_t>(correctedBreaks[line]);
        const auto cells = (static_cast<std::int64_t>(oTo - oFrom) + 1) * (static_cast<std::int64_t>(cTo - cFrom) + 1);
        if (cells <= Review::maxTableCells) {
            for (Review::Chunk &chunk : Review::diff({oFrom, oTo}, {cFrom, cTo}, offsetOf(originalBreaks[line])))
                changes.push_back({std::move(chunk), true});
        } else {
            while (oFrom != oTo && cFrom != cTo && oFrom->value == cFrom->value)
                ++oFrom, ++cFrom;
            while (oTo != oFrom && cTo != cFrom && (oTo - 1)->value == (cTo - 1)->value)
                --oTo, --cTo;
            const std::int64_t start = offsetOf(static_cast<std::size_t>(oFrom - original.begin()));
            const std::int64_t end = offsetOf(static_cast<std::size_t>(oTo - original.begin()));
            changes.push_back({{joined(oFrom, oTo), joined(cFrom, cTo), start, end}, false});
        }
        if (line + 1 < originalBreaks.size()) {
            const Review::Token &originalBreak = original[originalBreaks[line]];
            const Review::Token &correctedBreak = corrected[correctedBreaks[line]];
            if (originalBreak.value != correctedBreak.value)
                changes.push_back({{originalBreak.value.toString(), correctedBreak.value.toString(), originalBreak.start,
                                    originalBreak.end}, true});
            o = originalBreaks[line] + 1;
            c = correctedBreaks[line] + 1;
        }
    }
    return changes;
}

QByteArray escaped(QStringView text, bool asciiOnly)
{
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'&')
            result += "&amp;";
        else if (c == u'<')
            result += "&lt;";
        else if (c == u'>')
            result += "&gt;";
        else if (c.unicode() == 0x00A0)
            result += "&nbsp;";
        else if (c.unicode() < 0x80)
            result += static_cast<char>(c.unicode());
        else if (asciiOnly || c.isSurrogate()) {
            const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const char32_t code = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
            i += pair ? 1 : 0;
            if (asciiOnly)
                result += "&#x" + QByteArray::number(static_cast<uint>(code), 16) + ';';
            else
                result += QString::fromUcs4(&code, 1).toUtf8();
        } else {
            result += QString(c).toUtf8();
        }
    }
    return result;
}

struct Splice {
    qsizetype start = 0;
    qsizetype end = 0;
    QByteArray bytes;
};

// Each edited node's bytes: only the edited stretches where the source holds the text byte for byte,
// else the whole node written again.
std::optional<QByteArray> applied(const QByteArray &source, const RenderedHtml &rendered, const Plan &plan, bool asciiOnly)
{
    std::vector<Splice> splices;
    for (const auto &[index, edits] : plan) {
        const html::TextNode &node = rendered.nodes[static_cast<std::size_t>(index)];
        if (node.verbatimAt >= 0) {
            std::vector<qsizetype> bytesBefore(static_cast<std::size_t>(node.text.size()) + 1, 0);
            for (qsizetype i = 0; i < node.text.size(); ++i) {
                const char16_t unit = node.text[i].unicode();
                const qsizetype width = unit < 0x80 ? 1 : unit < 0x800 ? 2 : QChar::isSurrogate(unit) ? 2 : 3;
                bytesBefore[static_cast<std::size_t>(i) + 1] = bytesBefore[static_cast<std::size_t>(i)] + width;
            }
            const qsizetype base = node.sourceStart + node.verbatimAt;
            for (const NodeEdit &edit : edits)
                splices.push_back({base + bytesBefore[static_cast<std::size_t>(edit.from)],
                                   base + bytesBefore[static_cast<std::size_t>(edit.to)], escaped(edit.replacement, asciiOnly)});
        } else {
            QString text = node.text;
            for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
                text.replace(edit->from, edit->to - edit->from, edit->replacement);
            splices.push_back({node.sourceStart, node.sourceEnd, escaped(text, asciiOnly)});
        }
    }
    std::sort(splices.begin(), splices.end(), [](const Splice &a, const Splice &b) { return a.start < b.start; });
    QByteArray result;
    result.reserve(source.size() + 64);
    qsizetype copied = 0;
    for (const Splice &splice : splices) {
        if (splice.start < copied || splice.end > source.size())
            return std::nullopt;
        result += QByteArrayView(source).sliced(copied, splice.start - copied);
        result += splice.bytes;
        copied = splice.end;
    }
    result += QByteArrayView(source).sliced(copied);
    return result;
}

// The text with what copies write differently for the same shown text made one: a line break as
// LF, a no-break space as a space.
QString comparable(const QString &text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(QChar(0x00A0), u' ');
    return result;
}

// The characters a browser shows as they are written: the alignment takes every whitespace alike,
// but the parser drops a U+FEFF that an edit leaves at the start of a text node.
QString shownAsWritten(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!isLineBreak(c) && c != u' ' && c != u'\t' && c != QChar(0x00A0))
            result.append(c);
    }
    return result;
}

// The rendered text longest worth aligning with a plain text of this length.
qsizetype renderedLimit(qsizetype plainLength) { return 2 * plainLength + 4096; }

HtmlEditResult refused(HtmlEditRefusal refusal) { return {std::nullopt, refusal}; }

} // namespace

std::optional<HtmlEditRefusal> pasteRefusal(const QByteArray &html, const QString &plain)
{
    if (html.size() > maxHtmlBytes || plain.size() > maxHtmlPlainUnits)
        return HtmlEditRefusal::tooLarge;
    const auto decoded = HtmlEncoding::decode(html);
    if (!decoded)
        return HtmlEditRefusal::notDecodable;
    const html::RenderResult rendering = html::render(decoded->second, renderedLimit(plain.size()));
    if (!rendering.rendered)
        return rendering.failure == html::RenderFailure::overBudget ? HtmlEditRefusal::tooLarge : HtmlEditRefusal::notAligned;
    const RenderedHtml &rendered = *rendering.rendered;
    if (!rendered.onlyInlineText || rendered.inBlock || rendered.text.isEmpty())
        return HtmlEditRefusal::bringsMoreThanItsText;
    if (!align(plain, rendered.text))
        return HtmlEditRefusal::notAligned;
    // A space of the body before or after the words shows wherever the paste lands in a line.
    QString shown = rendered.text;
    if (rendered.spaceBefore)
        shown.prepend(u' ');
    if (rendered.spaceAfter)
        shown.append(u' ');
    if (comparable(shown) != comparable(plain))
        return HtmlEditRefusal::bringsMoreThanItsText;
    return std::nullopt;
}

bool pastesOnlyItsText(const QByteArray &html, const QString &plain) { return !pasteRefusal(html, plain); }

HtmlEditResult editHtmlWords(const QByteArray &html, const QString &plainBefore, const QString &plainAfter)
{
    if (html.size() > maxHtmlBytes || plainBefore.size() > maxHtmlPlainUnits || plainAfter.size() > maxHtmlPlainUnits)
        return refused(HtmlEditRefusal::tooLarge);
    const auto decoded = HtmlEncoding::decode(html);
    if (!decoded)
        return refused(HtmlEditRefusal::notDecodable);
    const auto &[encoding, utf8] = *decoded;
    html::RenderResult rendering = html::render(utf8, renderedLimit(plainBefore.size()));
    if (!rendering.rendered)
        return refused(rendering.failure == html::RenderFailure::overBudget ? HtmlEditRefusal::tooLarge
                                                                            : HtmlEditRefusal::notAligned);
    const RenderedHtml &rendered = *rendering.rendered;
    const std::optional<std::vector<qsizetype>> at = align(plainBefore, rendered.text);
    if (!at)
        return refused(HtmlEditRefusal::notAligned);

    // A change the diff could not take word by word may not spread over the fragment's elements.
    Planner planner(rendered, *at);
    for (const Change &change : changesBetween(plainBefore, plainAfter)) {
        if (!(change.chunk.removed.isEmpty() && change.chunk.added.isEmpty()) && !planner.add(change.chunk, !change.wordByWord))
            return refused(HtmlEditRefusal::editNotPlaceable);
    }
    const Plan plan = planner.take();
    if (plan.empty())
        return {html, HtmlEditRefusal::notAligned};
    const std::optional<QByteArray> edited = applied(utf8, rendered, plan, encoding.asciiOnly);
    if (!edited)
        return refused(HtmlEditRefusal::editNotPlaceable);

    // The parser, not this walk, has the last word: the result holds the same markup and shows the
    // corrected text, or it is not given.
    const html::RenderResult check = html::render(*edited, renderedLimit(plainAfter.size()));
    if (!check.rendered || !align(plainAfter, check.rendered->text) || check.rendered->markup != rendered.markup
        || shownAsWritten(check.rendered->text) != shownAsWritten(plainAfter))
        return refused(HtmlEditRefusal::editNotPlaceable);
    // UTF-16 without a byte order mark is known by its share of zero bytes, which new characters
    // can change: the result must read in the encoding it came in.
    QByteArray encoded = encoding.encode(*edited);
    const auto reread = HtmlEncoding::decode(encoded);
    if (!reread || reread->first.form != encoding.form || reread->first.prefix != encoding.prefix)
        return refused(HtmlEditRefusal::editNotPlaceable);
    return {std::move(encoded), HtmlEditRefusal::notAligned};
}

} // namespace ww
