// Protecting a text and restoring it with its own spans gives the text back exactly; restoring any
// answer never crashes.
#include "core/CodeProtection.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parts = ww::fuzz::texts(data, size, 2);
    const QString &text = parts[0];
    const ww::ProtectedText hidden = ww::CodeProtection::protect(text);
    const std::optional<QString> back = ww::CodeProtection::restore(hidden.text, hidden.spans);
    // A literal marker typed by the user outside code cannot be told from ours: restore may refuse.
    if (!text.contains(ww::CodeProtection::markerPrefix) && back != text)
        std::abort();
    if (back && *back != text)
        std::abort();
    (void)ww::CodeProtection::restore(parts[1], hidden.spans);
    return 0;
}
