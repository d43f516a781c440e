#pragma once

#include "core/correction/Enumerations.h"

#include <QString>
#include <QUuid>

namespace ww {

// A named combination of style, custom rules and language saved in the editor window.
struct Preset {
    QUuid id;
    QString name;
    WritingStyle style = WritingStyle::grammar;
    QString customRules; // may be empty
    LanguagePreference language = LanguagePreference::automatic;
    double createdAt = 0; // milliseconds since 1970, may carry a fraction
    double updatedAt = 0; // as createdAt

    friend bool operator==(const Preset &, const Preset &) = default;
};

} // namespace ww
