// Any table text is parsed and filled without crashing; a filled text exists only for a well-formed
// format, and a text without placeholders comes back with "%%" as "%".
#include "app/services/localization/TextFormat.h"
#include "tests/fuzz/FuzzInput.h"

#include <QLocale>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString format = ww::fuzz::text(data, size);
    const ww::TextFormat parsed = ww::TextFormat::parse(format);
    const ww::FormatArgument arguments[] = {ww::FormatArgument(u"text"), ww::FormatArgument(42), ww::FormatArgument(2.5),
                                            ww::FormatArgument(u"more")};
    static const QLocale german(QLocale::German);
    const std::optional<QString> filled = parsed.apply(arguments, german);
    if (filled && !parsed.isWellFormed())
        std::abort();
    if (parsed.isWellFormed() && parsed.placeholders().empty()) {
        QString expected = format;
        expected.replace(QStringLiteral("%%"), QStringLiteral("%"));
        if (filled != expected)
            std::abort();
    }
    return 0;
}
