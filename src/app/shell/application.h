#pragma once

namespace bordro::app {

// Runs the program with its windows: the splash, the main window and its start-up, then the
// event loop. Needs a QApplication. Returns the program's exit code.
int runWindows();

}  // namespace bordro::app
