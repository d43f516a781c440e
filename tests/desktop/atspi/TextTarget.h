#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <ostream>

namespace ww {
class FocusTracker;
}

namespace ww::test {

// A target application with text fields (the Qt or the GTK target), started for one test and
// driven over its standard input, one JSON command a line.
class TextTarget {
public:
    enum class Toolkit { qt, gtk };

    // `environment`: NAME=value settings added to the target's environment.
    explicit TextTarget(Toolkit toolkit, const QStringList &environment = {});
    ~TextTarget();

    // Started and ready for commands, within a deadline.
    bool start();
    std::int32_t pid() const { return static_cast<std::int32_t>(process_.processId()); }

    // Sets the field's text, focuses it and selects the first `selected` in it; in a GTK text view the
    // first `bold` is shown in bold.
    bool show(const QString &field, const QString &text, const QString &selected, const QString &bold = {});
    // The field's own text and selection, as the target reads them.
    struct State {
        QString text;
        qsizetype start = -1;
        qsizetype end = -1;
        QString bold; // the characters shown in bold, in order
    };
    State state(const QString &field);
    // Waits until the field's own text is `text`.
    bool waitForText(const QString &field, const QString &text, int timeoutMs);
    bool remove(const QString &field);
    // One step of the field's own undo, as its application's Ctrl+Z; false when none is left.
    bool undo(const QString &field);
    // The Qt target only: from now on it takes the clipboard again `afterMs` after each copy, with
    // the same contents; and how many times it took the clipboard.
    bool copyTwice(int afterMs);
    int copies();

    void stop(); // SIGSTOP: the target stops answering
    void resume();

private:
    QJsonObject send(const QJsonObject &command);
    QJsonObject readLine();

    Toolkit toolkit_;
    QProcess process_;
    bool stopped_ = false;
};

// Waits until `tracker` sees `selected` selected in the target's focused field.
bool trackerSeesSelection(FocusTracker &tracker, const TextTarget &target, const QString &selected, int timeoutMs);

// A target of one toolkit with its single-line field, for tests run with each.
struct ToolkitCase {
    const char *name;
    TextTarget::Toolkit toolkit;
    const char *field;
};
inline void PrintTo(const ToolkitCase &c, std::ostream *out) { *out << c.name; }

} // namespace ww::test
