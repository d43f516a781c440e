#pragma once

#include "core/correction/Enumerations.h"

#include <QString>

namespace ww {

// A small guesser of a text's language from common words and accented letters.
namespace LanguageDetector {

// Lowercases by Unicode alone (never by the process locale), then scores tr, de, fr and en. Pure; callable from any thread.
DetectedLanguage detect(const QString &text);

} // namespace LanguageDetector

} // namespace ww
