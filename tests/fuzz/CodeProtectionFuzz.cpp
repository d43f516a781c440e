// Protecting a text and restoring it with its own spans gives the text back exactly, unless the user
// typed the marker prefix outside code; restoring any answer never crashes, and an answer it accepts
// carries exactly the protected code spans, in their order. Both agree with the plain reference over
// QRegularExpression.
#include "core/text/CodeProtection.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/oracles/RegexCodeProtection.h"

#include <cstdlib>

namespace {

QStringList codesOf(const ww::CodeSpans &spans)
{
    QStringList codes;
    for (std::size_t i = 0; i < spans.size(); ++i)
        codes << spans.code(i).toString();
    return codes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parts = ww::fuzz::texts(data, size, 2);
    const QString &text = parts[0];
    const ww::ProtectedText hidden = ww::CodeProtection::protect(text);
    const ww::test::RegexProtectedText reference = ww::test::regexProtect(text);
    if (hidden.text != reference.text || codesOf(hidden.spans) != reference.codes)
        std::abort();
    const std::optional<QString> back = ww::CodeProtection::restore(hidden.text, hidden.spans);
    // A prefix typed outside code cannot be told from ours, so restore may refuse. The prefix cannot
    // overlap itself, and no occurrence crosses a span's back-quotes, so counting tells that case apart.
    const bool onlyOurMarkers = hidden.text.count(ww::CodeProtection::markerPrefix)
                                == static_cast<qsizetype>(hidden.spans.size());
    if (onlyOurMarkers && back != text)
        std::abort();
    if (back && *back != text)
        std::abort();
    const std::optional<QString> restored = ww::CodeProtection::restore(parts[1], hidden.spans);
    if (restored != ww::test::regexRestore(parts[1], reference.codes))
        std::abort();
    if (restored && ww::CodeProtection::protect(*restored).spans != hidden.spans)
        std::abort();
    return 0;
}
