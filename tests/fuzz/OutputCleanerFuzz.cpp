// The cleaner never fails and always gives a trimmed text.
#include "core/OutputCleaner.h"
#include "core/TextWhitespace.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parts = ww::fuzz::texts(data, size, 2);
    const QString cleaned = ww::OutputCleaner::clean(parts[0], parts[1]);
    if (ww::trimmedView(cleaned) != cleaned)
        std::abort();
    return 0;
}
