/*
 * Swaps the application's Qt translator, holding at most one at a time.
 */
#include "app/shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace ww {

void QtTranslations::apply(const QString &language)
{
    translator_.reset(); // a translator leaves the application as it goes
    if (language == u"en")
        return;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    // installTranslator takes no ownership, so the member keeps the installed table alive.
    translator_ = std::move(translator);
}

} // namespace ww
