/*
 * Holds the settings texts and announces new ones only once they are stored, so a listener reads
 * the replacement.
 */
#include "app/settings/SettingsLocalization.h"

namespace ww {

SettingsLocalization::SettingsLocalization(SettingsStrings strings, QObject *parent)
    : QObject(parent), strings_(std::move(strings))
{
}

void SettingsLocalization::setStrings(SettingsStrings strings)
{
    strings_ = std::move(strings);
    emit stringsChanged();
}

} // namespace ww
