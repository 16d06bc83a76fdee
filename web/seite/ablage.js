// The files of all programs in the browser's storage (IndexedDB of this page's origin, database
// "neuronale-netze", store "dateien"), so that they survive a reload and pass from one program to
// another, as files in one folder do. Each entry is {name, inhalt: Uint8Array, zeit}. Without IndexedDB
// (some browsers refuse it for pages opened as files) the files live in memory for this page only.
"use strict";

class Ablage {
  constructor() {
    this.dateien = new Map();  // name -> {name, inhalt, zeit}, as last read or written
    this.db = null;
    this.kanal = typeof BroadcastChannel === "function" ? new BroadcastChannel("neuronale-netze") : null;
    this.beobachter = [];
    if (this.kanal) this.kanal.onmessage = () => this.neu_lesen().then(() => this.melden());
  }

  // Opens the database and reads every file; false when the browser keeps nothing.
  async oeffnen() {
    try {
      this.db = await new Promise((erfuellen, ablehnen) => {
        const anfrage = indexedDB.open("neuronale-netze", 1);
        anfrage.onupgradeneeded = () => anfrage.result.createObjectStore("dateien", {keyPath: "name"});
        anfrage.onsuccess = () => erfuellen(anfrage.result);
        anfrage.onerror = () => ablehnen(anfrage.error);
      });
    } catch (fehler) {
      this.db = null;
    }
    await this.neu_lesen();
    return this.db !== null;
  }

  // One transaction: resolves when it has completed, rejects when it ends otherwise (an error, an abort
  // such as a full storage's QuotaExceededError) or has not ended within kFrist milliseconds, so that no
  // caller waits for ever.
  anfrage(modus, tun) {
    return new Promise((erfuellen, ablehnen) => {
      let vorgang;
      try {
        vorgang = this.db.transaction("dateien", modus);
      } catch (fehler) {
        ablehnen(fehler);
        return;
      }
      const frist = setTimeout(() => {
        ablehnen(new DOMException("Der Speicher des Browsers antwortet nicht.", "TimeoutError"));
        try { vorgang.abort(); } catch (fehler) { /* already ended */ }
      }, Ablage.kFrist);
      const enden = (tun_am_ende) => () => { clearTimeout(frist); tun_am_ende(); };
      let ergebnis;
      try {
        ergebnis = tun(vorgang.objectStore("dateien"));
      } catch (fehler) {
        clearTimeout(frist);
        ablehnen(fehler);
        return;
      }
      vorgang.oncomplete = enden(() => erfuellen(ergebnis.result));
      vorgang.onerror = (ereignis) => ereignis.preventDefault();  // reported once, by onabort
      vorgang.onabort = enden(() => ablehnen(vorgang.error ||
          new DOMException("Der Speicher des Browsers hat das Schreiben abgebrochen.", "AbortError")));
    });
  }

  async neu_lesen() {
    if (this.db === null) return;
    const alle = await this.anfrage("readonly", (speicher) => speicher.getAll());
    // An entry that has not changed stays the same object, so that the program's folder need not
    // compare its bytes again.
    this.dateien = new Map(alle.map((d) => {
      const alt = this.dateien.get(d.name);
      return [d.name, alt !== undefined && alt.zeit === d.zeit && alt.inhalt.length === d.inhalt.length ? alt : d];
    }));
  }

  namen() { return [...this.dateien.keys()].sort(); }
  holen(name) { return this.dateien.get(name); }

  // Each change is made in the storage first and only then in the list, so that the list never shows a
  // file the storage does not hold; a failed write rejects with the storage's error.
  async schreiben(name, inhalt) {
    const datei = {name, inhalt: new Uint8Array(inhalt), zeit: Date.now()};
    if (this.db !== null) await this.anfrage("readwrite", (speicher) => speicher.put(datei));
    this.dateien.set(name, datei);
    this.geaendert();
    return datei;
  }

  async loeschen(name) {
    if (this.db !== null) await this.anfrage("readwrite", (speicher) => speicher.delete(name));
    this.dateien.delete(name);
    this.geaendert();
  }

  async alle_loeschen() {
    if (this.db !== null) await this.anfrage("readwrite", (speicher) => speicher.clear());
    this.dateien.clear();
    this.geaendert();
  }

  // Tells this page's panel and the other open pages of the suite.
  geaendert() {
    if (this.kanal) this.kanal.postMessage("geaendert");
    this.melden();
  }
  melden() { for (const f of this.beobachter) f(); }
}
Ablage.kFrist = 15000;

// A failure of the storage as a German sentence for the panel.
function speicherfehler_text(fehler) {
  if (fehler && fehler.name === "QuotaExceededError")
    return "Der Speicher des Browsers ist voll (QuotaExceededError).";
  if (fehler && fehler.name === "TimeoutError") return "Der Speicher des Browsers antwortet nicht.";
  const grund = (fehler && (fehler.name || fehler)) || "unbekannt";
  return "Der Speicher des Browsers hat das Schreiben abgelehnt (" + grund + ").";
}

function gleiche_bytes(a, b) {
  if (a.length !== b.length) return false;
  for (let k = 0; k < a.length; ++k) if (a[k] !== b[k]) return false;
  return true;
}
