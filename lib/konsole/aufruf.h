// The command line every program takes: -p DATEI or --protokoll=DATEI for a protocol of the session,
// -h or --help, --version. A long option may be cut short (--prot), short options may stand together
// (-hp), and -- ends the options. The program takes no other arguments.
#pragma once

// Reads the command line before the dialog. --help prints the usage, with `zweck` saying in one
// sentence what the program does, and --version the suite's version, both on standard output, and
// the program ends with status 0. An unknown option, an option without its file name or any other
// argument prints what is wrong and the usage on standard error and ends the program with status 2.
// -p starts the protocol (protokoll_beginnen). Without arguments nothing happens.
void aufruf_auswerten(int argc, char* argv[], const char* zweck);
