#include "app/main/StartCommand.h"

#include "app/services/localization/Localizer.h"
#include "platform/linux/dbus/ApplicationActivation.h"
#include "platform/linux/dbus/RunningCopy.h"
#include "platform/linux/dbus/ServicesBus.h"

#include <cstdio>

namespace ww {

StartCommand startCommand(const QStringList &arguments)
{
    return arguments.mid(1).contains(QStringLiteral("--correct-selection")) ? StartCommand::correctSelection : StartCommand::run;
}

int correctSelectionInRunningCopy()
{
    const HandOver handOver = activateInRunningCopy(ApplicationActivation::correctSelectionAction);
    if (handOver == HandOver::delivered)
        return 0;
    // The user's languages, not the program's setting: this process reads no settings.
    const Localizer localizer(QStringLiteral("system"), Localizer::systemPreferredLanguages());
    const QString key = handOver == HandOver::busy         ? QStringLiteral("command.busy")
                        : handOver == HandOver::notRunning ? QStringLiteral("command.notRunning")
                                                           : QStringLiteral("command.noAnswer");
    std::fprintf(stderr, "wordwarden: %s\n", localizer.text(key).toLocal8Bit().constData());
    // A key bound to the command, pressed while a correction runs, is no failure: the running copy's
    // indicator already tells the user, and a desktop may show a dialog for a failed command.
    return handOver == HandOver::busy ? 0 : 1;
}

bool handOverToRunningCopy()
{
    // The name first: of two starts at once, the one that gets it is the program, the other hands over.
    if (ServicesBus::claimName() != ServicesRegistration::nameTaken)
        return false;
    return openRunningCopy() == HandOver::delivered;
}

} // namespace ww
