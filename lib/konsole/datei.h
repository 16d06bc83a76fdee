// Files by name: which names may be used, opening a file for reading, and saving a file whole or not
// at all, with the message of a failed save. The bottom of the library: it includes none of its files.
#pragma once

#include <cstddef>
#include <string>

// How a file name keeps the system's limits on names.
enum class Namenslaenge {
  passt,
  zu_lang,       // the whole name is longer than the longest path
  teil_zu_lang,  // a part between slashes is longer than its folder takes
};

struct Namenspruefung {
  Namenslaenge befund;
  std::size_t grenze;  // the limit exceeded, in bytes; 0 when the name fits
};

// Whether `name` fits the system's limits, counted in bytes: at most PATH_MAX - 1 for the whole path,
// and for each part between slashes at most what its folder takes (pathconf of the folder the last
// part lies in, NAME_MAX for the others and where the folder cannot tell).
Namenspruefung namenslaenge_pruefen(const std::string& name);

// Whether a typed file name may be used. Always, except in fuzzing builds, which keep every file in the
// working folder.
bool pfad_erlaubt(const std::string& name);

// Opens the named file for reading, without ever blocking; -1 when it cannot be opened or is not a
// regular file (a directory, a FIFO, a device).
int datei_oeffnen(const std::string& name);

enum class Speicherfehler {
  keiner,
  schreibgeschuetzt,  // the existing file may not be opened for writing
  keine_datei,        // the name stands for a folder, pipe, device or socket
  fehlgeschlagen,     // not created or not completely written; an existing file is as it was
  unbestaetigt,       // the new contents are in the file, but writing them to the disk was not confirmed
  beschaedigt,        // written in place, failed, and the old contents could not be put back
  protokoll,          // the file is the one the session's protocol is written to
};

// The program's protocol is written to the open file `fd`: from now on datei_schreiben refuses that
// file, under whatever name, link or hard link it is given, instead of replacing it.
void protokolldatei_schuetzen(int fd);

// Saves `text` as the file `name`, as a plain overwrite would. On a failure reported as fehlgeschlagen a
// file of that name keeps its old contents, and no temporary file is left. Symbolic links are followed,
// a dangling one creates its target. The new file is written without a name and named only when it is
// complete and on the disk. An existing file with one link is replaced by a complete new one with its
// owner, group, rights and extended attributes (ACLs among them); one with several links, of another
// owner, whose attributes cannot be copied or in a folder without room is overwritten in place after the
// space for the new contents has been reserved, and on a failure its old contents are written back. An
// existing file is locked (flock) for the whole save, so that savers of this suite follow one another.
// Signals that end the program wait until the save is done; the file size limit makes it fail instead
// of ending the program.
Speicherfehler datei_schreiben(const std::string& name, const std::string& text);

// Whether a save of this run ended as unbestaetigt or beschaedigt: the program then ends with status 1.
bool speichern_unsicher();

// Opens `name` for a file that is written as the program goes, by the rules of a save: its symbolic
// links are followed as there, anything but a regular file is refused and never opened, and a file that
// may not be written is refused unchanged. Nothing of an existing file is changed yet: the caller
// empties it (ftruncate), which keeps its links, owner, group and rights; a new file gets the rights of
// a newly created one. Gives the descriptor, or -1 with the reason in `fehler` (for fehlgeschlagen also
// in errno).
int fortlaufend_oeffnen(const std::string& name, Speicherfehler& fehler);

// The message of a failed save of the file `name` on the console, for unbestaetigt and beschaedigt with
// the system's reason of the last save; nothing when it succeeded.
void speicherfehler_melden(Speicherfehler fehler, const std::string& name);
