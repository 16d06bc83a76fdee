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

  anfrage(modus, tun) {
    return new Promise((erfuellen, ablehnen) => {
      const vorgang = this.db.transaction("dateien", modus);
      const ergebnis = tun(vorgang.objectStore("dateien"));
      vorgang.oncomplete = () => erfuellen(ergebnis.result);
      vorgang.onerror = () => ablehnen(vorgang.error);
    });
  }

  async neu_lesen() {
    if (this.db === null) return;
    const alle = await this.anfrage("readonly", (speicher) => speicher.getAll());
    this.dateien = new Map(alle.map((d) => [d.name, d]));
  }

  namen() { return [...this.dateien.keys()].sort(); }
  holen(name) { return this.dateien.get(name); }

  async schreiben(name, inhalt) {
    const datei = {name, inhalt: new Uint8Array(inhalt), zeit: Date.now()};
    this.dateien.set(name, datei);
    if (this.db !== null) await this.anfrage("readwrite", (speicher) => speicher.put(datei));
    this.geaendert();
  }

  async loeschen(name) {
    this.dateien.delete(name);
    if (this.db !== null) await this.anfrage("readwrite", (speicher) => speicher.delete(name));
    this.geaendert();
  }

  async alle_loeschen() {
    this.dateien.clear();
    if (this.db !== null) await this.anfrage("readwrite", (speicher) => speicher.clear());
    this.geaendert();
  }

  // Tells this page's panel and the other open pages of the suite.
  geaendert() {
    if (this.kanal) this.kanal.postMessage("geaendert");
    this.melden();
  }
  melden() { for (const f of this.beobachter) f(); }
}

function gleiche_bytes(a, b) {
  if (a.length !== b.length) return false;
  for (let k = 0; k < a.length; ++k) if (a[k] !== b[k]) return false;
  return true;
}
