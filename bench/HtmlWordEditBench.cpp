// Editing the words of a copied selection's HTML at the largest text a correction takes.
#include "bench/HeapCounter.h"
#include "bench/Prose.h"
#include "core/html/HtmlWordEdit.h"
#include "core/review/Review.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace ww;
using namespace ww::bench;

namespace {

// The inline style Chromium writes on every run it copies.
const QByteArray chromiumStyle
    = R"( style="color: rgb(0, 0, 0); font-family: &quot;Times New Roman&quot;; font-size: medium; font-style: normal; )"
      R"(font-variant-ligatures: normal; font-variant-caps: normal; font-weight: 400; letter-spacing: normal; orphans: 2; )"
      R"(text-align: start; text-indent: 0px; text-transform: none; widows: 2; word-spacing: 0px; -webkit-text-stroke-width: 0px; )"
      R"(white-space: normal; text-decoration-thickness: initial; text-decoration-style: initial; text-decoration-color: initial;")";

struct Copy {
    QByteArray html;
    QString plain;
    QString corrected;
};

// 100,000 units of prose as Chromium copies it: paragraphs of about 600 units, each in a styled <p>,
// every 25th word bold; the plain text with a block's end as two line breaks; 40 words corrected.
Copy chromiumCopy()
{
    const QString prose = mixedProse(maxUnits - 2000);
    Copy copy;
    qsizetype words = 0;
    qsizetype paragraphUnits = 0;
    copy.html = "<p" + chromiumStyle + '>';
    for (const Review::Token &token : Review::tokenize(prose)) {
        const bool word = token.value.front().isLetter();
        const bool paragraphEnd = !word && token.value.front().isSpace() && paragraphUnits > 600;
        if (paragraphEnd) {
            copy.html += "</p><p" + chromiumStyle + '>';
            copy.plain += u"\n\n";
            paragraphUnits = 0;
            continue;
        }
        const QByteArray escaped = token.value.toString().toHtmlEscaped().toUtf8();
        copy.html += word && ++words % 25 == 0 ? "<b>" + escaped + "</b>" : escaped;
        copy.plain += token.value;
        paragraphUnits += token.value.size();
    }
    copy.html += "</p>";
    QStringList tokens;
    for (const Review::Token &token : Review::tokenize(copy.plain))
        tokens.append(token.value.toString());
    const qsizetype step = tokens.size() / 41;
    for (int e = 1; e <= 40; ++e) {
        qsizetype at = e * step;
        while (at < tokens.size() && !tokens[at].front().isLetter())
            ++at;
        tokens[at] += QStringLiteral("s");
    }
    copy.corrected = tokens.join(QString());
    return copy;
}

void BM_EditHtmlWords(benchmark::State &state)
{
    const Copy copy = chromiumCopy();
    const auto call = [&] {
        const HtmlEditResult result = editHtmlWords(copy.html, copy.plain, copy.corrected);
        if (!result.html)
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(result);
    };
    reportHeap(state, call);
    for (auto _ : state)
        call();
    state.counters["html_bytes"] = static_cast<double>(copy.html.size());
    state.counters["units"] = static_cast<double>(copy.plain.size());
}
BENCHMARK(BM_EditHtmlWords)->Unit(benchmark::kMillisecond);

// What a correction usually meets: one line of a browser's rich editor with a link and a bold word,
// three words corrected.
void BM_EditHtmlWordsOfALine(benchmark::State &state)
{
    const QByteArray html = "<span" + chromiumStyle + ">Please visit </span><a href=\"https://example.org/\"" + chromiumStyle
                            + ">teh site</a><span" + chromiumStyle + "> and </span><b" + chromiumStyle + ">realy</b><span"
                            + chromiumStyle + "> tomorow.</span>";
    const QString plain = QStringLiteral("Please visit teh site and realy tomorow.");
    const QString corrected = QStringLiteral("Please visit the site and really tomorrow.");
    for (auto _ : state) {
        const HtmlEditResult result = editHtmlWords(html, plain, corrected);
        if (!result.html)
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_EditHtmlWordsOfALine)->Unit(benchmark::kMicrosecond);

} // namespace
