// The page of one program: the program (NNProgramm, from NAME.js) in a terminal (xterm.js) through a
// Linux line discipline, its working folder filled from the browser's storage and written back after
// every command, the panel of files and the examples. The program runs on the page's own thread and
// is suspended (Asyncify) while it waits for a line, so the page stays usable.
"use strict";

const programmname = document.body.dataset.programm;
const ordner = "/dateien";
const ablage = new Ablage();
const kodierer = new TextEncoder();

const terminal = new Terminal({
  cols: 100,
  rows: 32,
  scrollback: 100000,
  fontFamily: "'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, monospace",
  fontSize: 14,
  cursorBlink: true,
  theme: {background: "#1d1f21", foreground: "#e8e8e8"},
});
terminal.open(document.getElementById("terminal"));

// The state the tests read: everything written to the terminal since the start, what the program
// does now ("laedt", "wartet", "rechnet", "beendet"), and how often it has waited for a line.
const sitzung = {mitschrift: "", zustand: "laedt", status: null, laeufe: 0, wartestellen: 0};
window.nnSitzung = sitzung;

let lauf = null;  // the running program: {modul, disziplin, stand, aufgegeben}

function zustand_setzen(neu, text) {
  sitzung.zustand = neu;
  document.body.dataset.zustand = neu;
  document.getElementById("zustandstext").textContent = text;
  document.getElementById("eof").disabled = neu === "beendet";
}

function in_terminal(text) {
  sitzung.mitschrift += text;
  terminal.write(text);
}

// The working folder and the storage: what the program wrote goes into the storage, what changed in
// the storage (the panel, another page) into the folder. `stand` is each file as last passed between
// them, so that neither side's change is mistaken for the other's.
function ordner_dateien(FS) {
  const dateien = new Map();
  for (const name of FS.readdir(ordner)) {
    if (name === "." || name === "..") continue;
    const pfad = ordner + "/" + name;
    try {
      if (FS.isFile(FS.stat(pfad).mode)) dateien.set(name, FS.readFile(pfad));
    } catch (fehler) {
      // A file the program may not read stays where it is, as on the console.
    }
  }
  return dateien;
}

async function abgleichen(l) {
  if (l.aufgegeben || !l.modul) return;
  const FS = l.modul.FS;
  for (const [name, inhalt] of ordner_dateien(FS)) {
    const alt = l.stand.get(name);
    if (alt === undefined || !gleiche_bytes(alt, inhalt)) {
      l.stand.set(name, inhalt);
      await ablage.schreiben(name, inhalt);
    }
  }
  aus_ablage(l);
}

function aus_ablage(l) {
  if (l.aufgegeben || !l.modul) return;
  const FS = l.modul.FS;
  const im_ordner = ordner_dateien(FS);
  for (const name of ablage.namen()) {
    const {inhalt} = ablage.holen(name);
    const alt = l.stand.get(name);
    if (alt === undefined || !gleiche_bytes(alt, inhalt)) {
      FS.writeFile(ordner + "/" + name, inhalt);
      l.stand.set(name, inhalt);
    }
  }
  for (const [name, alt] of [...l.stand]) {
    if (ablage.holen(name) !== undefined) continue;
    const jetzt = im_ordner.get(name);
    if (jetzt !== undefined && gleiche_bytes(jetzt, alt)) FS.unlink(ordner + "/" + name);
    l.stand.delete(name);
  }
}

function starten() {
  if (lauf !== null) aufgeben(lauf);
  terminal.reset();
  sitzung.mitschrift = "";
  sitzung.status = null;
  sitzung.wartestellen = 0;
  sitzung.laeufe += 1;
  document.getElementById("ende").hidden = true;
  zustand_setzen("laedt", "Das Programm wird geladen ...");
  const l = {modul: null, stand: new Map(), aufgegeben: false, bytes: [], dekodierer: new TextDecoder()};
  l.disziplin = new Zeilendisziplin((text) => { if (!l.aufgegeben) in_terminal(text); }, () => abbrechen(l));
  lauf = l;
  const leeren = () => {
    if (l.bytes.length === 0) return;
    const text = l.dekodierer.decode(new Uint8Array(l.bytes), {stream: true});
    l.bytes = [];
    if (!l.aufgegeben) l.disziplin.ausgabe(text);
  };
  l.leeren = leeren;
  const schreiben = (byte) => { if (byte !== null && byte !== undefined) l.bytes.push(byte & 255); };
  NNProgramm({
    thisProgram: programmname,
    stdout: schreiben,
    stderr: schreiben,
    preRun: [(modul) => {
      modul.FS.mkdir(ordner);
      for (const name of ablage.namen()) {
        const {inhalt} = ablage.holen(name);
        modul.FS.writeFile(ordner + "/" + name, inhalt);
        l.stand.set(name, inhalt);
      }
      modul.FS.chdir(ordner);
      l.modul = modul;
    }],
    // A breath during a long computation: the output so far reaches the terminal, the browser draws
    // a frame and takes keys; the answer says whether Ctrl-C asked the computation to stop.
    atmen: async () => {
      leeren();
      if (l.aufgegeben) return new Promise(() => {});
      l.unterbrechbar = true;
      await atemzug();
      return l.angehalten;
    },
    zeileLesen: async (groesse) => {
      leeren();
      if (l.aufgegeben) return new Promise(() => {});
      l.unterbrechbar = false;
      l.angehalten = false;
      try {
        await abgleichen(l);
      } catch (fehler) {
        console.error("Die Dateien konnten nicht gespeichert werden:", fehler);
      }
      sitzung.wartestellen += 1;
      zustand_setzen("wartet", "Das Programm wartet auf eine Eingabe.");
      const zeile = await l.disziplin.lesen(groesse);
      zustand_setzen("rechnet", "Das Programm rechnet ...");
      // Lets the page show that before the program takes the thread again.
      await atemzug();
      return zeile;
    },
    onExit: (status) => beendet(l, status, null),
    onAbort: (grund) => beendet(l, null, String(grund)),
  }).then((modul) => {
    const argv = modul._malloc(8);
    modul.setValue(argv, modul.allocateUTF8(programmname), "i32");
    modul.setValue(argv + 4, 0, "i32");
    return modul.ccall("main", "number", ["number", "number"], [1, argv], {async: true});
  }).then((status) => beendet(l, status, null), (fehler) => {
    // exit() ends main by an exception that carries its status.
    if (fehler && fehler.name === "ExitStatus") beendet(l, fehler.status, null);
    else beendet(l, null, String(fehler));
  });
}

// The end of a run: its output and files are written out, and a line below the terminal says so.
async function beendet(l, status, fehler) {
  if (l.aufgegeben || l.ende) return;
  l.ende = true;
  l.leeren();
  try {
    await abgleichen(l);
  } catch (e) {
    fehler = fehler || String(e);
  }
  sitzung.status = status;
  const text = fehler !== null ? "Das Programm ist mit einem Fehler abgebrochen: " + fehler
                               : "Das Programm ist beendet (Status " + status + ").";
  document.getElementById("endetext").textContent = text;
  document.getElementById("ende").hidden = false;
  zustand_setzen("beendet", text);
  document.getElementById("nochmal").focus();
}

// One frame for the page: drawn when it is visible, at once when it is hidden (no frames come then).
function atemzug() {
  return new Promise((weiter) => document.hidden ? setTimeout(weiter, 0)
                                                 : requestAnimationFrame(() => setTimeout(weiter, 0)));
}

// Ctrl-C ends the program, as SIGINT does at a terminal; during learning or a recall the first one
// only asks the computation to stop after its current cycle, and the program goes back to its menu.
function abbrechen(l) {
  if (l.aufgegeben || l.ende) return;
  if (l.unterbrechbar && !l.angehalten) {
    l.angehalten = true;
    zustand_setzen("rechnet", "Strg-C: das Programm hält nach dem laufenden Zyklus an ...");
    return;
  }
  l.leeren();
  aufgeben(l);
  lauf = l;
  l.ende = true;
  sitzung.status = 130;
  document.getElementById("endetext").textContent = "Das Programm wurde mit Strg-C abgebrochen.";
  document.getElementById("ende").hidden = false;
  zustand_setzen("beendet", "Das Programm wurde mit Strg-C abgebrochen.");
}

// A run that is replaced: its pending read never returns, and nothing of it reaches the page any more.
function aufgeben(l) {
  l.aufgegeben = true;
}

terminal.onData((daten) => {
  if (lauf === null || lauf.ende) return;
  lauf.disziplin.tippen(daten);
});

document.getElementById("eof").addEventListener("click", () => {
  if (lauf !== null && !lauf.ende) lauf.disziplin.eingabe_beenden();
  terminal.focus();
});
document.getElementById("neustart").addEventListener("click", () => { starten(); terminal.focus(); });
document.getElementById("nochmal").addEventListener("click", () => { starten(); terminal.focus(); });

// ---- The panel of files ----

function element(art, eigenschaften = {}, ...kinder) {
  const e = document.createElement(art);
  Object.assign(e, eigenschaften);
  for (const k of kinder) e.append(k);
  return e;
}

function groesse_text(n) { return n === 1 ? "1 Byte" : n < 10000 ? n + " Bytes" : Math.round(n / 1024) + " KiB"; }

function herunterladen(name) {
  const {inhalt} = ablage.holen(name);
  const url = URL.createObjectURL(new Blob([inhalt], {type: "application/octet-stream"}));
  const a = element("a", {href: url, download: name});
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// An image file: column count, row count, then a line of "." and "X" per row; null for any other text.
function bild_lesen(text) {
  const zeilen = text.replace(/\r/g, "").split("\n");
  const spalten = Number(zeilen[0]?.trim());
  const reihen = Number(zeilen[1]?.trim());
  if (!Number.isInteger(spalten) || !Number.isInteger(reihen) || spalten < 1 || reihen < 1) return null;
  const bild = [];
  for (let r = 0; r < reihen; ++r) {
    const zeile = (zeilen[2 + r] ?? "").trimEnd();
    if (zeile.length !== spalten || !/^[.X]+$/.test(zeile)) return null;
    bild.push(zeile);
  }
  if (zeilen.slice(2 + reihen).some((z) => z.trim() !== "")) return null;
  return {spalten, reihen, bild};
}

function bild_svg({spalten, reihen, bild}) {
  const ns = "http://www.w3.org/2000/svg";
  const svg = document.createElementNS(ns, "svg");
  svg.setAttribute("viewBox", `0 0 ${spalten} ${reihen}`);
  svg.setAttribute("class", "bilddatei");
  svg.setAttribute("width", String(Math.min(320, 32 * spalten)));
  for (let r = 0; r < reihen; ++r) {
    for (let c = 0; c < spalten; ++c) {
      const q = document.createElementNS(ns, "rect");
      q.setAttribute("x", c);
      q.setAttribute("y", r);
      q.setAttribute("width", 1);
      q.setAttribute("height", 1);
      q.setAttribute("class", bild[r][c] === "X" ? "an" : "aus");
      svg.append(q);
    }
  }
  return svg;
}

let gezeigt = null;  // the file shown below the list

function zeigen(name) {
  gezeigt = name;
  const vorschau = document.getElementById("vorschau");
  vorschau.replaceChildren();
  const datei = ablage.holen(name);
  if (datei === undefined) {
    gezeigt = null;
    return;
  }
  const text = new TextDecoder().decode(datei.inhalt);
  vorschau.append(element("h3", {textContent: name}));
  if (/\.svg$/i.test(name) || /^\s*(<\?xml[^>]*>\s*)?<svg[\s>]/.test(text)) {
    const url = URL.createObjectURL(new Blob([datei.inhalt], {type: "image/svg+xml"}));
    const bild = element("img", {src: url, alt: "SVG-Bild " + name, className: "svgbild"});
    bild.onload = () => URL.revokeObjectURL(url);
    vorschau.append(bild);
    return;
  }
  const bild = bild_lesen(text);
  if (bild !== null) {
    vorschau.append(element("p", {textContent: `Bilddatei: ${bild.spalten} Spalten, ${bild.reihen} Zeilen`}));
    vorschau.append(bild_svg(bild));
  }
  vorschau.append(element("pre", {textContent: text}));
}

function liste_zeigen() {
  const liste = document.getElementById("dateiliste");
  liste.replaceChildren();
  const namen = ablage.namen();
  document.getElementById("keinedateien").hidden = namen.length > 0;
  for (const name of namen) {
    const datei = ablage.holen(name);
    const zeile = element("li", {},
        element("button", {className: "name", textContent: name, title: "Anzeigen", onclick: () => zeigen(name)}),
        element("span", {className: "groesse", textContent: groesse_text(datei.inhalt.length)}),
        element("button", {textContent: "Herunterladen", onclick: () => herunterladen(name)}),
        element("button", {textContent: "Löschen", onclick: async () => {
          if (!confirm(`Die Datei ${name} löschen?`)) return;
          await ablage.loeschen(name);
        }}));
    zeile.dataset.name = name;
    liste.append(zeile);
  }
  if (gezeigt !== null) zeigen(gezeigt);
}

ablage.beobachter.push(() => {
  liste_zeigen();
  if (lauf !== null && !lauf.ende && lauf.disziplin.wartet()) aus_ablage(lauf);
});

document.getElementById("hochladen").addEventListener("change", async (ereignis) => {
  const zu_lang = [];
  for (const datei of ereignis.target.files) {
    await ablage.schreiben(datei.name, new Uint8Array(await datei.arrayBuffer()));
    // The programs take a name of at most 255 bytes, as the system counts them: in UTF-8.
    if (kodierer.encode(datei.name).length > 255) zu_lang.push(datei.name);
  }
  ereignis.target.value = "";
  document.getElementById("dateihinweis").textContent = zu_lang.length === 0 ? "" :
      `Die Programme nehmen Dateinamen mit höchstens 255 Bytes (ein Umlaut zählt zwei); ` +
      `${zu_lang.join(", ")} ist länger. Bitte vor dem Hochladen umbenennen.`;
});

document.getElementById("alleloeschen").addEventListener("click", async () => {
  if (!confirm("Alle Dateien aller Programme aus dem Speicher des Browsers löschen?")) return;
  await ablage.alle_loeschen();
});

// ---- The examples ----

async function beispiel_laden(beispiel) {
  const ersetzt = Object.entries(beispiel.dateien).filter(([name, text]) => {
    const da = ablage.holen(name);
    return da !== undefined && !gleiche_bytes(da.inhalt, kodierer.encode(text));
  }).map(([name]) => name);
  if (ersetzt.length > 0 && !confirm(`Das Beispiel ersetzt ${ersetzt.join(", ")}. Weiter?`)) return false;
  for (const [name, text] of Object.entries(beispiel.dateien)) await ablage.schreiben(name, kodierer.encode(text));
  return true;
}

// Types the example's lines into a new run, each when the program waits for it.
async function abspielen(beispiel) {
  if (!await beispiel_laden(beispiel)) return;
  starten();
  const l = lauf;
  const pause = window.nnAbspielpause ?? 250;
  for (const zeile of beispiel.eingabe.replace(/\r/g, "").replace(/\n$/, "").split("\n")) {
    while (!(l.disziplin.wartet() && l.disziplin.fertig.length === 0)) {
      if (l !== lauf || l.ende) return;
      await new Promise((weiter) => setTimeout(weiter, 20));
    }
    await new Promise((weiter) => setTimeout(weiter, pause));
    if (l !== lauf || l.ende) return;
    l.disziplin.tippen(zeile + "\r");
  }
  terminal.focus();
}

function beispiele_zeigen() {
  const liste = document.getElementById("beispielliste");
  for (const beispiel of (window.NN_BEISPIELE || {})[programmname] || []) {
    const dateien = Object.keys(beispiel.dateien);
    const eintrag = element("li", {},
        element("strong", {textContent: beispiel.name + ".ein"}),
        dateien.length > 0 ? " mit " + dateien.join(", ") : "",
        element("div", {className: "knoepfe"},
            element("button", {textContent: "Abspielen", title: "Lädt die Dateien, startet das Programm neu " +
                "und tippt das Beispiel Zeile für Zeile", onclick: () => abspielen(beispiel)}),
            dateien.length > 0 ? element("button", {textContent: "Dateien laden",
                onclick: () => beispiel_laden(beispiel)}) : ""),
        element("details", {}, element("summary", {textContent: "Eingabe ansehen"}),
            element("pre", {textContent: beispiel.eingabe})));
    eintrag.dataset.beispiel = beispiel.name;
    liste.append(eintrag);
  }
}

window.nnSeite = {starten, abspielen: (name) => abspielen(NN_BEISPIELE[programmname].find((b) => b.name === name))};

(async () => {
  const bleibt = await ablage.oeffnen();
  document.getElementById("speicherhinweis").hidden = bleibt;
  liste_zeigen();
  beispiele_zeigen();
  starten();
  terminal.focus();
})();
