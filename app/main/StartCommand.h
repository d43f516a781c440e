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
// status; without a running copy it says so on stderr and fails. A running copy busy correcting
// says so on stderr and succeeds. Needs a QCoreApplication.
int correctSelectionInRunningCopy();

// A start of the program while a copy of it runs in this session, as desktop applications do it:
// the running copy opens its editor window. True when it did; this start then ends. The program's
// bus name is claimed here, at the start of the process, so that a start during another's launch
// hands over to it too. A copy the session bus cannot reach is not handed over to: this start goes
// on, waiting in line for the name, and the tray menu warns of the other copy.
bool handOverToRunningCopy();

} // namespace ww
