#pragma once

#include <QSettings>

namespace ww {

// A QSettings file format that keeps a Boolean, a number and a text apart: the file is one JSON
// object from key to value (true/false, integer, fraction, text, and arrays or objects of these).
// Registered once; a file that is not a JSON object, or nests deeper than any setting could, reads as
// a format error and as no keys. Every file it writes is readable and writable by its owner only.
QSettings::Format jsonSettingsFormat();

// Whether the file written from `settings` as they stand, pending changes included, would be small
// enough for the next start to read it.
bool fitsJsonSettingsFile(const QSettings &settings);

} // namespace ww
