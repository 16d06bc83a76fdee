"""Reads a program's description files (programme/NAME/*.txt): plain text a person edits by hand.

    # a comment line
    schluessel: a value on one line
    block:
      lines indented by two blanks belong to the block above,
      kept as they stand without those two blanks

    empty lines inside a block stay in it; the block ends at the next line that is not indented

A key is letters, digits, '_', '.' and '-'. A one-line value is taken without the blanks around it; a
block's value is its lines, each ended by a line end. A key may stand only once in a file.
"""
import pathlib
import re

SCHLUESSEL = re.compile(r"^([A-Za-z0-9_.-]+):(.*)$")


class Beschreibungsfehler(Exception):
    """A description file that breaks the format, or lacks what its reader needs."""


def lesen(pfad) -> dict:
    """The keys and values of the description file `pfad`, in the order they stand."""
    pfad = pathlib.Path(pfad)
    if not pfad.is_file():
        raise Beschreibungsfehler(f"{pfad} is missing")
    werte = {}
    block = None  # the key whose block is being read
    for nummer, zeile in enumerate(pfad.read_text(encoding="utf-8").split("\n"), 1):
        if block is not None and (zeile.startswith("  ") or zeile == ""):
            werte[block].append(zeile[2:])
            continue
        if block is not None:
            werte[block] = _block_ende(werte[block])
            block = None
        if zeile == "" or zeile.startswith("#"):
            continue
        treffer = SCHLUESSEL.match(zeile)
        if not treffer:
            raise Beschreibungsfehler(f"{pfad}:{nummer}: expected 'key: value', a comment or a block line "
                                      f"indented by two blanks, not {zeile!r}")
        schluessel, wert = treffer[1], treffer[2].strip()
        if schluessel in werte:
            raise Beschreibungsfehler(f"{pfad}:{nummer}: the key {schluessel!r} stands twice")
        if wert:
            werte[schluessel] = wert
        else:
            werte[schluessel] = []
            block = schluessel
    if block is not None:
        werte[block] = _block_ende(werte[block])
    return werte


def _block_ende(zeilen: list) -> str:
    """A block's lines without the empty lines after its last one, each ended by a line end."""
    while zeilen and zeilen[-1] == "":
        zeilen.pop()
    return "".join(z + "\n" for z in zeilen)


def pflicht(werte: dict, pfad, schluessel: str, wozu: str) -> str:
    """The value of `schluessel`, or an error that names the file, the key and what it is for."""
    if schluessel not in werte or werte[schluessel] == "":
        raise Beschreibungsfehler(f"{pfad} has no {schluessel!r}: {wozu}")
    return werte[schluessel]


if __name__ == "__main__":
    # tools/beschreibung.py DATEI SCHLUESSEL [WOZU]: prints the value, for scripts in other languages.
    import sys

    if len(sys.argv) < 3:
        sys.exit("usage: beschreibung.py DATEI SCHLUESSEL [WOZU]")
    datei, schluessel, *wozu = sys.argv[1:]
    try:
        print(pflicht(lesen(datei), datei, schluessel, " ".join(wozu) or "asked for"), end="")
    except Beschreibungsfehler as fehler:
        sys.exit(str(fehler))
