/*
 * Drives a separate Qt or GTK text program for tests and checks what a focus tracker sees in it.
 * Commands go to the child's standard input as JSON, one per line, and each waits for one line in
 * reply. Replies are matched to commands by order alone, so start() must first consume the ready
 * line.
 */
#include "tests/desktop/atspi/TextTarget.h"

#include "platform/linux/atspi/FocusTracker.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QTest>

#include <signal.h>

namespace ww::test {

namespace {
constexpr int answerDeadlineMs = 10'000;
}

TextTarget::TextTarget(Toolkit toolkit, const QStringList &environment)
    : toolkit_(toolkit)
{
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Splits at the first equals sign only: "A=b=c" sets A to "b=c", replacing any inherited A.
    for (const QString &setting : environment)
        variables.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    process_.setProcessEnvironment(variables);
}

TextTarget::~TextTarget()
{
    // A stopped child cannot react to its input closing, so it must be continued first.
    resume();
    if (process_.state() != QProcess::NotRunning) {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(2000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
}

bool TextTarget::start()
{
    if (toolkit_ == Toolkit::qt)
        process_.start(QStringLiteral(WORDWARDEN_QT_TEXT_TARGET), {});
    else
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(WORDWARDEN_GTK_TEXT_TARGET)});
    return process_.waitForStarted(answerDeadlineMs) && readLine().value("ready").toBool();
}

QJsonObject TextTarget::readLine()
{
    // One deadline covers the whole line, so partial output does not extend it. Timeout or exit
    // yields an empty object, which callers turn into false or -1.
    const QDeadlineTimer deadline(answerDeadlineMs);
    while (!process_.canReadLine()) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return {};
        process_.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
    return QJsonDocument::fromJson(process_.readLine()).object();
}

QJsonObject TextTarget::send(const QJsonObject &command)
{
    // Compact JSON contains no line breaks, so the newline marks the end of the command.
    process_.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    return readLine();
}

bool TextTarget::show(const QString &field, const QString &text, const QString &selected, const QString &bold)
{
    return send({{"op", "show"}, {"field", field}, {"text", text}, {"select", selected}, {"tag", bold}})
        .value("ok")
        .toBool();
}

TextTarget::State TextTarget::state(const QString &field)
{
    const QJsonObject answer = send({{"op", "get"}, {"field", field}});
    return {answer.value("text").toString(), answer.value("start").toInteger(-1), answer.value("end").toInteger(-1),
            answer.value("tagged").toString()};
}

bool TextTarget::waitForText(const QString &field, const QString &text, int timeoutMs)
{
    // Each poll is a full round trip, so a silent child can hold this beyond timeoutMs.
    return QTest::qWaitFor([&] { return state(field).text == text; }, timeoutMs);
}

bool TextTarget::remove(const QString &field)
{
    return send({{"op", "remove"}, {"field", field}}).value("ok").toBool();
}

bool TextTarget::undo(const QString &field)
{
    return send({{"op", "undo"}, {"field", field}}).value("ok").toBool();
}

bool TextTarget::copyTwice(int afterMs)
{
    return send({{"op", "copyTwice"}, {"afterMs", afterMs}}).value("ok").toBool();
}

int TextTarget::copies()
{
    return send({{"op", "copies"}}).value("copies").toInt(-1);
}

void TextTarget::stop()
{
    // The state check matters because kill() with pid 0 would signal the test's own process group.
    if (process_.state() == QProcess::Running && ::kill(pid(), SIGSTOP) == 0)
        stopped_ = true;
}

void TextTarget::resume()
{
    if (stopped_ && ::kill(pid(), SIGCONT) == 0)
        stopped_ = false;
}

bool trackerSeesSelection(FocusTracker &tracker, const TextTarget &target, const QString &selected, int timeoutMs)
{
    return QTest::qWaitFor(
        [&] {
            // Focus is fetched anew on each poll; no focused field counts as not yet.
            const std::shared_ptr<AXTextField> focused = tracker.focusedTextField(target.pid());
            return focused && focused->selectedText() == selected;
        },
        timeoutMs);
}

} // namespace ww::test
