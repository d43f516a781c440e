// The cleaner never fails and gives a trimmed piece of the answer; an answer that is the input itself
// loses nothing but the white space at its ends, since every rule yields to the user's own text.
#include "core/text/OutputCleaner.h"
#include "core/text/TextWhitespace.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parts = ww::fuzz::texts(data, size, 2);
    const QString cleaned = ww::OutputCleaner::clean(parts[0], parts[1]);
    if (ww::trimmedView(cleaned) != cleaned || !parts[0].contains(cleaned))
        std::abort();
    if (ww::OutputCleaner::clean(parts[0], parts[0]) != ww::trimmedText(parts[0]))
        std::abort();
    return 0;
}
