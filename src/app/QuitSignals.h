#pragma once

// Ctrl-C (SIGINT) and SIGTERM as an orderly end of the session: the handlers only note the signal, and
// the session's frame loop ends when it sees the note, so the scenes end and the settings are saved as
// on any other way out. Installed for the whole process, whatever disposition the program inherited
// (a program started in the background by a shell inherits an ignored SIGINT, and a person pressing
// Ctrl-C at the game still means to end it), and before SDL starts, which then leaves them alone.
class QuitSignals {
public:
    static void Install();
    // Whether SIGINT or SIGTERM arrived since Install(). Safe to call from any thread.
    static bool Received();
};
