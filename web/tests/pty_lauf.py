#!/usr/bin/env python3
"""Runs a native program on a pseudo-terminal as a person types to it: each piece of typed input
(a JSON list of strings, on standard input) is typed when the program waits for input, in the
terminal's default mode (echo, line editing). Writes everything the terminal showed to standard
output and ends with the program's exit status (128 + N for a signal N).

    pty_lauf.py PROGRAMM ARBEITSORDNER [ARGUMENT ...] < eingaben.json

The arguments go to the program (e.g. -p protokoll.txt).
"""
import json
import os
import platform
import pty
import select
import sys
import time

# The program waits for input when it is blocked in read on standard input.
READ = {"x86_64": 0, "aarch64": 63}[platform.machine()]


def wartet(pid):
    """Whether the program sleeps in a read of standard input. Sleeping, since a program that has just
    been given its line shows the same call until it has left it; and the call is read before and
    after the state, so that both belong to the same moment."""
    try:
        with open(f"/proc/{pid}/syscall") as datei:
            vorher = datei.read()
        with open(f"/proc/{pid}/stat") as datei:
            zustand = datei.read().rsplit(")", 1)[1].split()[0]
        with open(f"/proc/{pid}/syscall") as datei:
            nachher = datei.read()
    except OSError:
        return False
    felder = vorher.split()
    return (zustand == "S" and vorher == nachher and len(felder) > 1 and felder[0] == str(READ)
            and int(felder[1], 16) == 0)


def lesevorgaenge(pid):
    """The read calls the program has finished so far."""
    try:
        with open(f"/proc/{pid}/io") as datei:
            for zeile in datei:
                if zeile.startswith("syscr:"):
                    return int(zeile.split()[1])
    except OSError:
        pass
    return -1


def main():
    programm, ordner, argumente = sys.argv[1], sys.argv[2], sys.argv[3:]
    eingaben = json.load(sys.stdin)
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(ordner)
        os.execv(programm, [programm, *argumente])
    mitschrift = bytearray()
    offen = True

    def lesen(frist):
        nonlocal offen
        while offen:
            bereit, _, _ = select.select([fd], [], [], frist)
            if not bereit:
                return
            try:
                block = os.read(fd, 65536)
            except OSError:
                block = b""
            if not block:
                offen = False
                return
            mitschrift.extend(block)
            frist = 0

    # A wait counts once the read that took the last input has returned: until the program runs,
    # it still sits in that read.
    ende = time.monotonic() + 60
    gelesen = -1
    def bereit():
        # Waiting, seen twice 10 ms apart with nothing shown in between: a single look can catch the
        # program between two calls on a busy machine.
        if not (wartet(pid) and lesevorgaenge(pid) > gelesen):
            return False
        laenge = len(mitschrift)
        lesen(0.01)
        return len(mitschrift) == laenge and wartet(pid)
    for eingabe in eingaben:
        while offen and not bereit() and time.monotonic() < ende:
            lesen(0.002)
        lesen(0)
        if not offen:
            break
        gelesen = lesevorgaenge(pid)
        os.write(fd, eingabe.encode())
    while offen and time.monotonic() < ende:
        lesen(0.05)
    _, status = os.waitpid(pid, 0)
    sys.stdout.buffer.write(bytes(mitschrift))
    sys.stdout.flush()
    code = os.waitstatus_to_exitcode(status)
    return 128 - code if code < 0 else code


sys.exit(main())
