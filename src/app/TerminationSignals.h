#pragma once

// Turns SIGTERM, SIGINT and SIGHUP into a normal end of the event loop, so
// that the main window is destroyed as at any other exit and the settings
// reach Zorvin.ini. A second signal of the same kind ends the process at
// once, in case saving cannot finish, and so does a first one that the event
// loop has not taken up within a few seconds (a main thread held up by a
// plug-in). Call once, after the application object exists.
void QuitOnTerminationSignals();

// Whether a termination signal ended the event loop: nobody may be there to
// answer a box.
bool TerminationRequested();

// Once the settings are saved at exit, a termination signal ends the process
// at once: nothing is left to lose, and the rest of the ending may wait for a
// thread that never finishes.
void EndAtOnceOnTerminationSignals();
