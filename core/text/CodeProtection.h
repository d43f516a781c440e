#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace ww {

// One cut-out code span: the marker that stands in for it and the exact code, back-quotes included.
struct CodeSpan {
    QString marker;
    QString code;

    friend bool operator==(const CodeSpan &, const CodeSpan &) = default;
};

struct ProtectedText {
    QString text;                // the text with each code span replaced by its marker
    std::vector<CodeSpan> spans; // in order of position; index k has the marker of k

    friend bool operator==(const ProtectedText &, const ProtectedText &) = default;
};

// Hides fenced blocks and inline code behind numbered markers the model must hand back unchanged,
// and puts the code back afterwards. Pure; callable from any thread.
namespace CodeProtection {

inline constexpr QStringView markerPrefix = u"[[WORDWARDEN_CODE_";

// "[[WORDWARDEN_CODE_<index>_DO_NOT_EDIT]]"
QString marker(qsizetype index);

// A fenced block (shortest run up to the next three back-quotes), else an inline span that does not
// cross a line feed. Compiled once, shared.
const QRegularExpression &pattern();

ProtectedText protect(const QString &text);

// The answer with every marker replaced by its code, or nothing when the answer has lost, doubled or
// moved a marker or added code of its own. `spans` are those `protect` made.
std::optional<QString> restore(const QString &answer, const std::vector<CodeSpan> &spans);

} // namespace CodeProtection

} // namespace ww
