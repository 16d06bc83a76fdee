// The session: what has been printed written out, the program's end, and the protocol of the session.
//
// The protocol holds everything the program prints and everything typed to it, in one file, in the
// order a person sees it at the terminal. Output goes into it line by line as it is written out, a
// typed line when the program first reads from it (the session hooks into the console's reader for
// that), so the file reads like the session, and a program that is killed loses at most the line it
// was printing.
#pragma once

#include <string>

// At start, before any input is read: ends the program with status 1 and a message on standard error
// when standard input or output is closed, and hooks ausgabe_leeren into the reader, so that every
// wait for input writes out what has been printed first.
void sitzung_beginnen();

// Puts a stream of the session in place of standard output, buffered as before, that keeps the
// system's reason when a write fails, for ausgabe_leeren's message. Once, before anything is printed;
// sitzung_beginnen calls it.
void ausgabe_uebernehmen();

// Writes out what has been printed. When standard output cannot take it (a full device, a closed
// channel, a terminal gone), says so on standard error with the system's reason for the write that
// failed and ends the program with status 1, as the standard tools do.
void ausgabe_leeren();

// Starts the protocol in the file `name`, under the rules of a weight file's name and save: one word
// within the system's limits on names (namenslaenge_pruefen), a path allowed, links followed as by a save,
// and neither a file that may not be written nor anything but a regular file. An existing file is
// overwritten. One that cannot be used, or that already is standard input, output or error, is refused with a
// message on standard error, and the program ends with status 2 before its dialog. From then on no save
// replaces the file (protokolldatei_schuetzen).
void protokoll_beginnen(const std::string& name);

// At the end of a session: writes out what has been printed, ends the protocol's last line and closes
// it. Gives the session's exit status: 0, or 1 when the protocol could not be written to its end (the
// session then went on without it, after a message on standard error) or a save left a file whose new
// contents were not confirmed on the disk or that it damaged (speichern_unsicher).
int sitzung_abschliessen();

// For an answer just read (Eingabe::wort) that was typed ahead, in the line of an earlier question or
// command: shows it after its own question, with a line end, as if it had been typed there. At a
// terminal on the screen (and so in the protocol), from a file or pipe only in the protocol, since the
// output stays as it is. A word longer than the reader keeps (Eingabe::kLaengstesWort) is not shown:
// only its start would be.
void antwort_zeigen();

// Ends the program after sitzung_abschliessen, with its status.
[[noreturn]] void programm_beenden();
