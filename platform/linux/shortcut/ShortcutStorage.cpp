/*
 * Translates shortcuts between the X key codes and Qt modifiers used at run time and a small JSON
 * text kept in QSettings. Both directions scan the same two constant tables, one for keys and one
 * for modifier bits, so a text from encodeShortcut decodes to the same key and the same four
 * modifiers. readShortcut and writeShortcut sit above that and give an absent value, a Boolean
 * false and a text different meanings. A key or text that cannot be translated comes back as
 * nullopt, and the settings functions log it.
 */
#include "platform/linux/shortcut/ShortcutStorage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <limits>
#include <utility>

namespace ww {

namespace {

Q_LOGGING_CATEGORY(shortcutLog, "wordwarden.shortcut")

std::optional<quint32> member(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A missing key gives an undefined value, which is not a number either, so absent and mistyped
    // members end the same way.
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast, because converting a double outside the range of
    // quint32 is undefined. The round trip then rejects fractions: 49.5 casts to 49 and no longer
    // compares equal.
    if (number < 0 || number > std::numeric_limits<quint32>::max() || number != static_cast<double>(static_cast<quint32>(number)))
        return std::nullopt;
    return static_cast<quint32>(number);
}

// The stored key is the physical key's macOS virtual key code (ANSI positions); here it becomes
// the evdev code of the same key, which X key codes are 8 above.
constexpr std::pair<unsigned, unsigned> virtualToEvdev[] = {
    {0, 30},   {1, 31},   {2, 32},   {3, 33},    {4, 35},    {5, 34},    {6, 44},    {7, 45},    {8, 46},   {9, 47},
    {10, 86},  {11, 48},  {12, 16},  {13, 17},   {14, 18},   {15, 19},   {16, 21},   {17, 20},   {18, 2},   {19, 3},
    {20, 4},   {21, 5},   {22, 7},   {23, 6},    {24, 13},   {25, 10},   {26, 8},    {27, 12},   {28, 9},   {29, 11},
    {30, 27},  {31, 24},  {32, 22},  {33, 26},   {34, 23},   {35, 25},   {36, 28},   {37, 38},   {38, 36},  {39, 40},
    {40, 37},  {41, 39},  {42, 43},  {43, 51},   {44, 53},   {45, 49},   {46, 50},   {47, 52},   {48, 15},  {49, 57},
    {50, 41},  {51, 14},  {53, 1},   {54, 126},  {55, 125},  {56, 42},   {57, 58},   {58, 56},   {59, 29},  {60, 54},
    {61, 100}, {62, 97},  {64, 187}, {65, 83},   {67, 55},   {69, 78},   {71, 69},   {72, 115},  {73, 114}, {74, 113},
    {75, 98},  {76, 96},  {78, 74},  {79, 188},  {80, 189},  {81, 117},  {82, 82},   {83, 79},   {84, 80},  {85, 81},
    {86, 75},  {87, 76},  {88, 77},  {89, 71},   {90, 190},  {91, 72},   {92, 73},   {93, 124},  {94, 89},  {95, 121},
    {96, 63},  {97, 64},  {98, 65},  {99, 61},   {100, 66},  {101, 67},  {103, 87},  {105, 183}, {106, 186}, {107, 184},
    {109, 68}, {110, 127}, {111, 88}, {113, 185}, {114, 110}, {115, 102}, {116, 104}, {117, 111}, {118, 62}, {119, 107},
    {120, 60}, {121, 109}, {122, 59}, {123, 105}, {124, 106}, {125, 108}, {126, 103},
};

constexpr unsigned evdevToX = 8;

std::optional<std::uint32_t> xKeyCode(quint32 storedKeyCode)
{
    // Stored code 49 finds evdev 57 and gives X key code 65. A code without a row, such as 52,
    // gives nothing.
    for (const auto &[stored, evdev] : virtualToEvdev) {
        if (stored == storedKeyCode)
            return evdev + evdevToX;
    }
    return std::nullopt;
}

std::optional<quint32> storedKeyCode(std::uint32_t xKeyCode)
{
    // The offset is added to the table's side: X key code 65 matches the row {49, 57} since 57 + 8
    // = 65. Subtracting it from the argument would wrap around for values below 8.
    for (const auto &[stored, evdev] : virtualToEvdev) {
        if (evdev + evdevToX == xKeyCode)
            return stored;
    }
    return std::nullopt;
}

// Qt's modifiers ↔ the Carbon mask of the stored form (its Command is Ctrl here, its Option Alt,
// its Control Super).
constexpr std::pair<Qt::KeyboardModifier, quint32> carbonBits[] = {
    {Qt::ControlModifier, 0x100}, {Qt::ShiftModifier, 0x200}, {Qt::AltModifier, 0x800}, {Qt::MetaModifier, 0x1000}};

quint32 carbonModifiers(Qt::KeyboardModifiers modifiers)
{
    quint32 carbon = 0;
    // Ctrl with Shift gives 0x100 | 0x200 = 0x300. Qt modifiers without a row, such as the keypad
    // one, are dropped.
    for (const auto &[modifier, bit] : carbonBits)
        carbon |= modifiers.testFlag(modifier) ? bit : 0;
    return carbon;
}

Qt::KeyboardModifiers qtModifiers(quint32 carbon)
{
    Qt::KeyboardModifiers modifiers;
    for (const auto &[modifier, bit] : carbonBits)
        modifiers.setFlag(modifier, (carbon & bit) != 0);
    return modifiers;
}

} // namespace

QString shortcutSettingsKey(const QString &name)
{
    return QStringLiteral("globalShortcut.") + name;
}

bool hasStoredForm(const Shortcut &shortcut)
{
    // The same lookup as in encodeShortcut, so true here means that encoding will succeed.
    return storedKeyCode(shortcut.keyCode).has_value();
}

std::optional<QString> encodeShortcut(const Shortcut &shortcut)
{
    const std::optional<quint32> keyCode = storedKeyCode(shortcut.keyCode);
    // Only the key can fail; a set of modifiers always has a mask, if need be 0.
    if (!keyCode)
        return std::nullopt;
    // Both values are plain numbers, so nothing needs escaping. X key code 65 with Ctrl and Shift
    // becomes carbonKeyCode 49 and carbonModifiers 768.
    return QStringLiteral(R"({"carbonKeyCode":%1,"carbonModifiers":%2})").arg(*keyCode).arg(carbonModifiers(shortcut.modifiers));
}

std::optional<Shortcut> decodeShortcut(const QString &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    // Text that does not parse yields a null document, which is no object, so syntax errors leave
    // here too.
    if (!document.isObject())
        return std::nullopt;
    const std::optional<quint32> stored = member(document.object(), QStringLiteral("carbonKeyCode"));
    const std::optional<quint32> modifiers = member(document.object(), QStringLiteral("carbonModifiers"));
    const std::optional<std::uint32_t> keyCode = stored ? xKeyCode(*stored) : std::nullopt;
    // Both members are required: a mask of 0 is accepted as no modifiers, a missing mask is not.
    if (!keyCode || !modifiers)
        return std::nullopt;
    return Shortcut{*keyCode, qtModifiers(*modifiers)};
}

std::optional<Shortcut> readShortcut(const QSettings &settings, const ShortcutName &name)
{
    const QVariant value = settings.value(shortcutSettingsKey(name.name));
    // An invalid variant means the key is absent, the one case in which the default applies.
    if (!value.isValid())
        return name.defaultShortcut;
    // Removal has to stay distinct from absence, or a removed shortcut would come back as the
    // default. A stored true has no meaning and falls through to the warning.
    if (value.typeId() == QMetaType::Bool && !value.toBool())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString) {
        if (const std::optional<Shortcut> shortcut = decodeShortcut(value.toString()))
            return shortcut;
    }
    qCWarning(shortcutLog) << "the stored shortcut" << name.name << "is unreadable";
    return std::nullopt;
}

void writeShortcut(QSettings &settings, const ShortcutName &name, std::optional<Shortcut> shortcut)
{
    if (!shortcut) {
        settings.setValue(shortcutSettingsKey(name.name), false);
    } else if (const std::optional<QString> encoded = encodeShortcut(*shortcut)) {
        settings.setValue(shortcutSettingsKey(name.name), *encoded);
    } else {
        // Returning here leaves the previous value in the settings, so readShortcut keeps giving
        // the old shortcut.
        qCWarning(shortcutLog) << "the shortcut" << name.name << "has a key without a stored form: not stored";
        return;
    }
    // Writes the change out now instead of leaving it to a later automatic sync.
    settings.sync();
}

} // namespace ww
