#pragma once

#include "app/SwitchTable.h"

#include <optional>

// Runs the command-line switch the arguments name, headless, before anything
// of the desktop application exists: the process's exit status (0 when every
// check held or the export was written, 1 when a check failed or an export
// could not be written, 2 for a usage error), or nothing when no switch
// applies and the desktop application is to start.
std::optional<int> runCommandLine(int argc, char** argv);

// One command of the switch table on the current application object.
int runSwitchCommand(const SwitchTable::Command& command);
