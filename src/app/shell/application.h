#pragma once

namespace bordro::app {

// Numbers, dates and the toolkit's own texts in Turkish, whatever the machine's locale: sets the
// default locale to Turkish (Turkey) and loads the toolkit's Turkish translation (the buttons of
// message boxes, the print and file dialogs) from the toolkit's translations folder. Needs a
// QCoreApplication. False when the translation file is missing or unreadable: the program then
// goes on with the toolkit's English texts.
bool useTurkishLocale();

// Prepares a QApplication for the windows: useTurkishLocale() (a missing translation file is
// reported with one line on standard error) and the program's icon for every window. Called by
// the program before its first window and by the window tests, so that they see what users see.
void prepareWindowsApplication();

// Runs the program with its windows: the splash, the main window and its start-up, then the
// event loop. A shut-down request of the system (SIGTERM, SIGINT, SIGHUP) ends every dialog and
// closes the main window as "ÇIKIŞ" does, without asking. Needs a QApplication prepared by
// prepareWindowsApplication(). Returns the program's exit code.
int runWindows();

}  // namespace bordro::app
