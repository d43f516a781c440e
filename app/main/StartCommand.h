#pragma once

#include <QStringList>

namespace ww {

// What a start of the program asks for, from its arguments.
enum class StartCommand {
    run,              // the program itself
    correctSelection, // --correct-selection: the running copy corrects the selection, as on its shortcut
};

StartCommand startCommand(const QStringList &arguments);

// --correct-selection: hands the correction to the running copy and answers the process's exit
// status; without a running copy it says so on stderr and fails. Needs a QCoreApplication.
int correctSelectionInRunningCopy();

} // namespace ww
