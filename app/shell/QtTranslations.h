#pragma once

#include <QString>
#include <QTranslator>

#include <memory>

namespace ww {

// Qt's own texts in the interface language: key names ("Strg+Umschalt+]"), the standard buttons
// and the context menus of text fields. English is Qt's own language and needs no table.
class QtTranslations {
public:
    // Installs the tables of `language` (a supported code) in place of the previous language's.
    // A language whose tables are not installed leaves Qt's texts in English.
    void apply(const QString &language);

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace ww
