// The line discipline of a Linux terminal in canonical mode, between xterm.js and the program: what is
// typed is echoed and edited in a line of its own (backspace, Ctrl-U, Ctrl-W) until Enter hands the
// whole line over; a read takes at most one line, so typed-ahead lines wait for later reads. Ctrl-D
// at the start of a line is the end of input, within a line it hands over what is typed so far.
// The program's line ends become CR LF, as the terminal driver makes them (onlcr).
"use strict";

class Zeilendisziplin {
  // `schreiben(text)` writes to the terminal; `abbrechen()` is called for Ctrl-C.
  constructor(schreiben, abbrechen) {
    this.schreiben = schreiben;
    this.abbrechen = abbrechen;
    this.zeile = [];  // the line being typed, one string per character
    this.fertig = [];  // lines handed over and not yet read: Uint8Array, or null for the end of input
    this.wartend = null;  // the read waiting for a line: {groesse, erfuellen}
    this.escape = "";  // an escape sequence being skipped (arrow keys and the like)
    this.kodierer = new TextEncoder();
  }

  // The program's output, as the terminal shows it.
  ausgabe(text) { this.schreiben(text.replace(/\n/g, "\r\n")); }

  // Typed characters, as xterm.js gives them.
  tippen(daten) {
    for (const zeichen of daten) this.zeichen(zeichen);
    this.bedienen();
  }

  zeichen(z) {
    if (this.escape !== "") {
      // CSI sequences end with a character from @ to ~; SS3 (ESC O x) after one more character.
      this.escape += z;
      const ende = this.escape.length >= 3 && (this.escape[1] === "[" ? /[@-~]/.test(z) : true);
      if (ende || (this.escape.length === 2 && this.escape[1] !== "[" && this.escape[1] !== "O")) this.escape = "";
      return;
    }
    if (z === "\x1b") {
      this.escape = z;
    } else if (z === "\r" || z === "\n") {
      this.zeile.push("\n");
      this.schreiben("\r\n");
      this.uebergeben();
    } else if (z === "\x7f" || z === "\b") {
      if (this.zeile.length > 0) this.loeschen(1);
    } else if (z === "\x15") {
      this.loeschen(this.zeile.length);
    } else if (z === "\x17") {
      // The word before the cursor and the blanks after it.
      let k = this.zeile.length;
      while (k > 0 && /\s/.test(this.zeile[k - 1])) --k;
      while (k > 0 && !/\s/.test(this.zeile[k - 1])) --k;
      this.loeschen(this.zeile.length - k);
    } else if (z === "\x04") {
      if (this.zeile.length === 0) {
        this.fertig.push(null);
      } else {
        this.uebergeben();
      }
    } else if (z === "\x03") {
      this.zeile = [];
      this.schreiben("^C");
      this.abbrechen();
    } else if (z === "\t" || z >= " ") {
      this.zeile.push(z);
      this.schreiben(z);
    }
  }

  loeschen(anzahl) {
    this.zeile.splice(this.zeile.length - anzahl, anzahl);
    this.schreiben("\b \b".repeat(anzahl));
  }

  uebergeben() {
    this.fertig.push(this.kodierer.encode(this.zeile.join("")));
    this.zeile = [];
  }

  // The end of input, as Ctrl-D at the start of a line: what is typed of a line is handed over first.
  eingabe_beenden() {
    if (this.zeile.length > 0) this.uebergeben();
    this.fertig.push(null);
    this.bedienen();
  }

  // A read of at most `groesse` bytes: a promise of the next line, or of no bytes at the end of input.
  lesen(groesse) {
    return new Promise((erfuellen) => {
      this.wartend = {groesse, erfuellen};
      this.bedienen();
    });
  }

  wartet() { return this.wartend !== null; }

  bedienen() {
    if (this.wartend === null || this.fertig.length === 0) return;
    const {groesse, erfuellen} = this.wartend;
    this.wartend = null;
    let zeile = this.fertig[0];
    if (zeile === null) {
      // Like a terminal, the end of input is met once; a later read waits again.
      this.fertig.shift();
      erfuellen(new Uint8Array(0));
      return;
    }
    if (zeile.length > groesse) {
      this.fertig[0] = zeile.subarray(groesse);
      zeile = zeile.subarray(0, groesse);
    } else {
      this.fertig.shift();
    }
    erfuellen(zeile);
  }
}
