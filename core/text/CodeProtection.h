#pragma once

#include "core/text/Pcre2Pattern.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace ww {

// The code cut out of one text, in order of position: span k stands behind the marker of k. The
// spans are ranges of that text, which they share rather than copy.
class CodeSpans {
public:
    using Range = Pcre2Pattern::Range;

    CodeSpans() = default;
    CodeSpans(QString text, std::vector<Range> ranges) : text_(std::move(text)), ranges_(std::move(ranges)) {}

    std::size_t size() const noexcept { return ranges_.size(); }
    bool empty() const noexcept { return ranges_.empty(); }

    // The exact code of span k, back-quotes included.
    QStringView code(std::size_t index) const
    {
        const Range range = ranges_[index];
        return QStringView(text_).sliced(range.start, range.end - range.start);
    }

    // The same codes in the same order.
    friend bool operator==(const CodeSpans &a, const CodeSpans &b);

private:
    QString text_;
    std::vector<Range> ranges_;
};

struct ProtectedText {
    QString text;    // the text with each code span replaced by its marker
    CodeSpans spans;

    friend bool operator==(const ProtectedText &, const ProtectedText &) = default;
};

// Hides fenced blocks and inline code behind numbered markers the model must hand back unchanged,
// and puts the code back afterwards. Pure; callable from any thread.
namespace CodeProtection {

inline constexpr QStringView markerPrefix = u"[[WORDWARDEN_CODE_";

// "[[WORDWARDEN_CODE_<index>_DO_NOT_EDIT]]"
QString marker(qsizetype index);

// A fenced block (shortest run up to the next three back-quotes), else an inline span that does not
// cross a line feed.
ProtectedText protect(const QString &text);

// The answer with every marker replaced by its code, or nothing when the answer has lost, doubled or
// moved a marker or added code of its own. `spans` are those `protect` made.
std::optional<QString> restore(const QString &answer, const CodeSpans &spans);

} // namespace CodeProtection

} // namespace ww
