// Any bytes as a copied fragment's HTML: with its own rendered text as both the plain text and the
// correction, the fragment comes back byte for byte; with one word of that text changed, the
// result (when there is one) holds the same elements, attributes and comments in the same order
// and shows the changed text, and a refusal says the edit could not be placed; the HTML that goes
// with a paste of a text shows that text and no other. Neither crashes nor takes long on markup
// made to be slow.
#include "core/html/HtmlEncoding.h"
#include "core/html/HtmlRendering.h"
#include "core/html/HtmlWordEdit.h"
#include "core/review/Review.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace ww;

// Which invariant failed, for the crash report.
void require(bool holds, int line)
{
    if (!holds) {
        std::fprintf(stderr, "HtmlWordEditFuzz: the check on line %d failed\n", line);
        std::abort();
    }
}

// The rendered text with the word the selector picks changed, or nothing when it has no word.
std::optional<QString> withOneWordChanged(const QString &text, std::uint8_t selector)
{
    std::vector<Review::Token> words;
    for (const Review::Token &token : Review::tokenize(text)) {
        if (token.value.front().isLetterOrNumber())
            words.push_back(token);
    }
    if (words.empty())
        return std::nullopt;
    const Review::Token &word = words[selector % words.size()];
    QString changed = text;
    switch (selector / 64) {
    case 0: changed.insert(word.end, QStringLiteral("s")); break;
    case 1: changed.replace(word.start, word.end - word.start, QStringLiteral("fixed & <new>")); break;
    case 2: changed.remove(word.start, word.end - word.start); break;
    default: changed.insert(word.start, QStringLiteral("also ")); break;
    }
    return changed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    const std::uint8_t selector = data[0];
    const QByteArray html(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));
    const auto decoded = HtmlEncoding::decode(html);
    if (!decoded) {
        require(editHtmlWords(html, QStringLiteral("a"), QStringLiteral("b")).refusal == HtmlEditRefusal::notDecodable, __LINE__);
        return 0;
    }
    const html::RenderResult rendering = html::render(decoded->second, maxHtmlPlainUnits);
    if (!rendering.rendered)
        return 0;
    const QString &text = rendering.rendered->text;
    // Where the HTML goes with a paste of the text, it brings that text exactly: a text with a word
    // more is never it.
    if (pastesOnlyItsText(html, text)) {
        const QString more = text + QStringLiteral(" more");
        require(!pastesOnlyItsText(html, more), __LINE__);
    }
    const HtmlEditResult same = editHtmlWords(html, text, text);
    require(same.html && *same.html == html, __LINE__);

    const std::optional<QString> changed = withOneWordChanged(text, selector);
    if (!changed)
        return 0;
    const HtmlEditResult edited = editHtmlWords(html, text, *changed);
    if (!edited.html) {
        require(edited.refusal == HtmlEditRefusal::editNotPlaceable, __LINE__);
        return 0;
    }
    const auto result = HtmlEncoding::decode(*edited.html);
    require(result && result->first.prefix == decoded->first.prefix && result->first.form == decoded->first.form, __LINE__);
    require(html::markupOf(result->second) == html::markupOf(decoded->second), __LINE__);
    const html::RenderResult shown = html::render(result->second, maxHtmlPlainUnits * 2);
    require(shown.rendered && shown.rendered->text.simplified() == changed->simplified(), __LINE__);
    return 0;
}
