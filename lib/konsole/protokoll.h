// The protocol of a session: everything the program prints and everything typed to it, in one file, in
// the order a person sees it at the terminal. Output goes into it line by line as it is written out,
// a typed line when the program first reads from it, so the file reads like the session, and a program
// that is killed loses at most the line it was printing.
#pragma once

#include <cstddef>
#include <string>

// Starts the protocol in the file `name`, under the rules of a weight file's name and save: one word
// of at most 19 characters, a path allowed, links followed as by a save, and neither a file that may
// not be written nor anything but a regular file. An existing file is overwritten. One that cannot be
// used, or that already is standard input, output or error, is refused with a message on standard
// error, and the program ends with status 2 before its dialog.
void protokoll_beginnen(const std::string& name);

// Typed input as it comes into view: written after everything printed so far.
void protokoll_eingabe(const char* text, std::size_t laenge);

// At the end of a session: writes out what has been printed, ends the protocol's last line and closes
// it. Gives the session's exit status: 0, or 1 when the protocol could not be written to its end (the
// session then went on without it, after a message on standard error).
int sitzung_abschliessen();
