// The page of one program: the program (NNProgramm, from NAME.js) in a terminal (xterm.js) through a
// Linux line discipline, its working folder filled from the browser's storage and written back after
// every command, the panel of files and the examples. The program runs on the page's own thread and
// is suspended (Asyncify) while it waits for a line, so the page stays usable.
"use strict";

const programmname = document.body.dataset.programm;
const ordner = "/dateien";
const ablage = new Ablage();
const kodierer = new TextEncoder();

// The programs are written for 80 columns: the terminal has 80, in a font of at most 14 px that is
// made smaller where the page is narrower than that (a phone), so that no line wraps.
const SPALTEN = 80;
const SCHRIFT = "'DejaVu Sans Mono', 'Liberation Mono', Menlo, Consolas, monospace";
const GROESSTE_SCHRIFT = 14;
const KLEINSTE_SCHRIFT = 5;
const terminal = new Terminal({
  cols: SPALTEN,
  rows: 32,
  scrollback: 100000,
  fontFamily: SCHRIFT,
  fontSize: GROESSTE_SCHRIFT,
  cursorBlink: true,
  theme: {background: "#1d1f21", foreground: "#e8e8e8"},
});
terminal.open(document.getElementById("terminal"));

// The width the terminal's 80 columns may take: the page's width less the margins around it.
function terminalbreite_verfuegbar() {
  const kasten = document.getElementById("terminal");
  const stil = getComputedStyle(kasten);
  const innen = parseFloat(stil.paddingLeft) + parseFloat(stil.paddingRight);
  const main = getComputedStyle(kasten.closest("main"));
  const rand = parseFloat(main.paddingLeft) + parseFloat(main.paddingRight);
  return document.documentElement.clientWidth - rand - innen;
}

function schrift_anpassen() {
  const breite = terminalbreite_verfuegbar();
  let groesse = GROESSTE_SCHRIFT;
  terminal.options.fontSize = groesse;
  // The cell width follows the font's advance, rounded to the screen's pixels: step down until it fits.
  const bildschirm = () => terminal.element.querySelector(".xterm-screen").getBoundingClientRect().width;
  while (groesse > KLEINSTE_SCHRIFT && bildschirm() > breite) {
    groesse = Math.max(KLEINSTE_SCHRIFT, Math.floor((groesse * breite / bildschirm()) * 4 - 0.01) / 4);
    terminal.options.fontSize = groesse;
  }
}
schrift_anpassen();
let anpassung = null;
window.addEventListener("resize", () => {
  clearTimeout(anpassung);
  anpassung = setTimeout(schrift_anpassen, 100);
});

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
// the storage (the panel, another page) into the folder. `stand` holds each file as last passed between
// them: its bytes, the folder's inode, time and size of it then, and the storage's entry, so that
// neither side's change is mistaken for the other's and an unchanged file is not read again.
function datei_stat(FS, name) {
  try {
    const st = FS.stat(ordner + "/" + name);
    if (FS.isFile(st.mode)) return {ino: st.ino, mtime: st.mtime.getTime(), groesse: st.size};
  } catch (fehler) {
    // A file the program may not read stays where it is, as on the console.
  }
  return undefined;
}

function ordner_dateien(FS) {
  const dateien = new Map();  // name -> {ino, mtime, groesse}
  for (const name of FS.readdir(ordner)) {
    const st = name === "." || name === ".." ? undefined : datei_stat(FS, name);
    if (st !== undefined) dateien.set(name, st);
  }
  return dateien;
}

function unveraendert(alt, st) {
  return alt !== undefined && alt.ino === st.ino && alt.mtime === st.mtime && alt.groesse === st.groesse;
}

// Puts one file of the folder into the storage when it has changed; rejects when the storage fails.
async function datei_ablegen(l, name, st) {
  const FS = l.modul.FS;
  const alt = l.stand.get(name);
  if (unveraendert(alt, st)) return;
  let inhalt;
  try {
    inhalt = FS.readFile(ordner + "/" + name);
  } catch (fehler) {
    return;
  }
  // The program has written it: a file it made itself has no contents a link would carry.
  if (!l.herkunft.has(name)) l.herkunft.set(name, null);
  if (alt !== undefined && gleiche_bytes(alt.inhalt, inhalt)) {
    l.stand.set(name, {...alt, ...st});
  } else {
    const datei = await ablage.schreiben(name, inhalt);
    l.stand.set(name, {inhalt, ...st, datei});
  }
  // A picture it wrote shows below the terminal, again even with the same bytes (p once more).
  if (ist_svg(name, inhalt)) bild_anzeigen(name);
}

// Every changed file of the folder into the storage; a failure is shown in the panel and rethrown once
// all others have been tried.
async function ablegen(l) {
  if (l.aufgegeben || !l.modul) return;
  let erster = null;
  for (const [name, st] of ordner_dateien(l.modul.FS)) {
    try {
      await datei_ablegen(l, name, st);
    } catch (fehler) {
      hinweis(`${name} konnte nicht im Speicher des Browsers abgelegt werden: ${speicherfehler_text(fehler)} ` +
              "Die Datei steht nur im Programm, bis sie gespeichert werden kann.");
      erster = erster || fehler;
    }
  }
  if (erster !== null) throw erster;
}

// Both ways, at each wait for input and at the end.
async function abgleichen(l) {
  try {
    await ablegen(l);
  } finally {
    aus_ablage(l);
  }
}

// The program's fsync (lib/konsole/web_sichern.js): a folder stores every changed file in it, a file
// itself only when the storage holds its name already (an overwrite in place); the new file of a save
// has a temporary name until the folder's sync after its rename.
async function sichern(l, pfad, ist_ordner) {
  try {
    if (ist_ordner) {
      if (pfad === ordner) await ablegen(l);
      return true;
    }
    const name = pfad.slice(ordner.length + 1);
    if (!pfad.startsWith(ordner + "/") || ablage.holen(name) === undefined) return true;
    const st = datei_stat(l.modul.FS, name);
    if (st !== undefined) await datei_ablegen(l, name, st);
    return true;
  } catch (fehler) {
    if (!ist_ordner) hinweis(`${pfad} konnte nicht gespeichert werden: ${speicherfehler_text(fehler)}`);
    return false;
  }
}

function aus_ablage(l) {
  if (l.aufgegeben || !l.modul) return;
  const FS = l.modul.FS;
  const im_ordner = ordner_dateien(FS);
  for (const name of ablage.namen()) {
    const datei = ablage.holen(name);
    const alt = l.stand.get(name);
    if (alt !== undefined && alt.datei === datei) continue;
    if (alt === undefined || !gleiche_bytes(alt.inhalt, datei.inhalt)) FS.writeFile(ordner + "/" + name, datei.inhalt);
    l.stand.set(name, {inhalt: datei.inhalt, ...datei_stat(FS, name), datei});
    if (!l.herkunft.has(name)) l.herkunft.set(name, datei.inhalt);
  }
  for (const [name, alt] of [...l.stand]) {
    if (ablage.holen(name) !== undefined) continue;
    if (unveraendert(alt, im_ordner.get(name) ?? {})) FS.unlink(ordner + "/" + name);
    l.stand.delete(name);
  }
}

// Files may be made in the working folder only: a name outside it (../aussen.txt, /tmp/x) would never
// reach the storage, so the program's own save reports it failed instead of saying it saved.
function nur_im_ordner(FS) {
  const erlaubt = FS.mayCreate;
  const EACCES = 2;  // Emscripten's number for it
  FS.mayCreate = (verzeichnis, name) => {
    const fehler = erlaubt(verzeichnis, name);
    if (fehler || FS.ignorePermissions) return fehler;
    return FS.getPath(verzeichnis) === ordner ? 0 : EACCES;
  };
}

function starten() {
  if (lauf !== null) aufgeben(lauf);
  terminal.reset();
  bild_verbergen();
  verweis_verbergen();
  sitzung.mitschrift = "";
  sitzung.status = null;
  sitzung.wartestellen = 0;
  sitzung.laeufe += 1;
  document.getElementById("ende").hidden = true;
  zustand_setzen("laedt", "Das Programm wird geladen ...");
  // protokoll: the session as the protocol of -p holds it, pieces of bytes: the output as the program
  // wrote it and each piece of a typed line as the program read it. getippt: the typed bytes alone.
  // herkunft: each file as it first came into the working folder, null for one the program made.
  const l = {modul: null, stand: new Map(), aufgegeben: false, bytes: [], dekodierer: new TextDecoder(),
             protokoll: [], getippt: [], herkunft: new Map()};
  l.disziplin = new Zeilendisziplin((text) => { if (!l.aufgegeben) in_terminal(text); }, () => abbrechen(l));
  lauf = l;
  const leeren = () => {
    if (l.bytes.length === 0) return;
    const bytes = new Uint8Array(l.bytes);
    l.protokoll.push(bytes);
    const text = l.dekodierer.decode(bytes, {stream: true});
    l.bytes = [];
    if (!l.aufgegeben) l.disziplin.ausgabe(text);
  };
  l.leeren = leeren;
  const schreiben = (byte) => { if (byte !== null && byte !== undefined) l.bytes.push(byte & 255); };
  NNProgramm({
    thisProgram: programmname,
    stdout: schreiben,
    stderr: schreiben,
    dateiSichern: (pfad, ist_ordner) => sichern(l, pfad, ist_ordner),
    preRun: [(modul) => {
      modul.FS.mkdir(ordner);
      modul.FS.chdir(ordner);
      l.modul = modul;
      aus_ablage(l);
      nur_im_ordner(modul.FS);
    }],
    // A breath during a long computation: the output so far reaches the terminal, the browser draws
    // a frame and takes keys; the answer says whether Ctrl-C asked the computation to stop.
    atmen: async () => {
      leeren();
      if (l.aufgegeben) return new Promise(() => {});
      l.unterbrechbar = true;
      await abgeben();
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
        // Shown in the panel; the files stay in the program's folder and are tried again.
      }
      sitzung.wartestellen += 1;
      zustand_setzen("wartet", "Das Programm wartet auf eine Eingabe.");
      const zeile = await l.disziplin.lesen(groesse);
      l.protokoll.push(zeile);
      l.getippt.push(zeile);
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
  // A session that ends in the middle of a line still ends its protocol with a line end.
  const letztes = l.protokoll.findLast((stueck) => stueck.length > 0);
  if (letztes !== undefined && letztes[letztes.length - 1] !== 10) l.protokoll.push(new Uint8Array([10]));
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
// The thread for the browser between two tasks, without waiting for a frame: it draws when a frame is
// due and takes the keys typed meanwhile (a message, unlike a timer, is not held back by 4 ms).
const abgabe = new MessageChannel();
const abgegeben = [];
abgabe.port1.onmessage = () => abgegeben.shift()();
function abgeben() {
  return new Promise((weiter) => {
    abgegeben.push(weiter);
    abgabe.port2.postMessage(0);
  });
}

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

// Whether the bytes are no text a person reads: not UTF-8, or control characters other than line ends,
// tabs and form feeds.
function ist_binaer(inhalt) {
  try {
    return /[\x00-\x08\x0e-\x1f\x7f]/.test(new TextDecoder("utf-8", {fatal: true}).decode(inhalt));
  } catch (fehler) {
    return true;
  }
}

const kVorschauText = 65536;  // characters of a text shown below the list, at most

function zeigen(name) {
  gezeigt = name;
  const vorschau = document.getElementById("vorschau");
  vorschau.replaceChildren();
  const datei = ablage.holen(name);
  if (datei === undefined) {
    gezeigt = null;
    return;
  }
  vorschau.append(element("h3", {textContent: name}));
  if (ist_binaer(datei.inhalt)) {
    vorschau.append(element("p", {className: "hinweis", textContent: `Keine Textdatei (${groesse_text(datei.inhalt.length)}): ` +
        "die Programme lesen sie nicht, und sie wird hier nicht gezeigt."}));
    return;
  }
  const text = new TextDecoder().decode(datei.inhalt);
  if (ist_svg(name, datei.inhalt)) {
    const bild = bild_zeigen(datei.inhalt, "SVG-Bild " + name);
    bild.classList.add("svgbild");
    bild.title = "In voller Größe anzeigen";
    bild.addEventListener("click", () => bild_gross(name));
    vorschau.append(bild);
    return;
  }
  const bild = bild_lesen(text);
  if (bild !== null) {
    vorschau.append(element("p", {textContent: `Bilddatei: ${bild.spalten} Spalten, ${bild.reihen} Zeilen`}));
    vorschau.append(bild_svg(bild));
  }
  vorschau.append(element("pre", {textContent: text.slice(0, kVorschauText)}));
  if (text.length > kVorschauText) {
    vorschau.append(element("p", {className: "hinweis", textContent:
        `Gezeigt sind die ersten ${kVorschauText} von ${text.length} Zeichen.`}));
  }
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
          await melden_bei_fehler(`${name} konnte nicht gelöscht werden`, () => ablage.loeschen(name));
        }}));
    zeile.dataset.name = name;
    liste.append(zeile);
  }
  if (gezeigt !== null) zeigen(gezeigt);
}

ablage.beobachter.push(() => {
  liste_zeigen();
  bild_auffrischen();
  if (lauf !== null && !lauf.ende && lauf.disziplin.wartet()) aus_ablage(lauf);
});

// A message below the buttons of the panel; an empty text removes it.
function hinweis(text) { document.getElementById("dateihinweis").textContent = text; }

async function melden_bei_fehler(was, tun) {
  try {
    await tun();
    return true;
  } catch (fehler) {
    hinweis(`${was}: ${speicherfehler_text(fehler)}`);
    return false;
  }
}

// The largest file taken: the largest file the programs write is a weight file of about 70 KiB (bildbam
// with 99 x 99 weights), so this leaves room for any file of theirs with comments or wide spacing, and
// keeps a stray upload from filling the browser's storage and from slowing every command.
const kGroessteDatei = 4 << 20;

// Why the programs cannot use a file of this name, or null. They take a name as one word typed at the
// terminal (no blank, tab or line end), in their working folder (no slash, not "." or ".."), of at most
// 255 bytes as the system counts them, in UTF-8, and without a null character.
function name_unbrauchbar(name) {
  if (name === "." || name === "..") return `„${name}“ ist kein Dateiname, sondern ein Verweis auf einen Ordner.`;
  if (name.includes("/")) return `${name} enthält einen Schrägstrich; die Programme sähen darin einen Ordner.`;
  if (/\s/.test(name)) {
    return `„${name}“ enthält ein Leerzeichen oder einen Zeilenwechsel; in den Programmen endet ein Name davor.`;
  }
  if (name.includes("\0")) return `${name} enthält ein Nullzeichen.`;
  if (kodierer.encode(name).length > 255)
    return `${name} ist länger als 255 Bytes (ein Umlaut zählt zwei); die Programme nehmen ihn nicht.`;
  return null;
}

async function hochladen(dateien) {
  const meldungen = [];
  for (const datei of dateien) {
    const grund = name_unbrauchbar(datei.name) ??
        (datei.size > kGroessteDatei ? `${datei.name} ist ${groesse_text(datei.size)} groß; die Programme lesen ` +
                                       "keine so großen Dateien (höchstens 4 MiB)." : null);
    if (grund !== null) {
      meldungen.push("Nicht hochgeladen: " + grund);
      continue;
    }
    const inhalt = new Uint8Array(await datei.arrayBuffer());
    const da = ablage.holen(datei.name);
    if (da !== undefined && !gleiche_bytes(da.inhalt, inhalt) &&
        !confirm(`Die Datei ${datei.name} gibt es schon. Durch die hochgeladene ersetzen?`)) continue;
    try {
      await ablage.schreiben(datei.name, inhalt);
    } catch (fehler) {
      meldungen.push(`${datei.name} wurde nicht hochgeladen: ${speicherfehler_text(fehler)}`);
    }
  }
  hinweis(meldungen.join(" "));
}

document.getElementById("hochladen").addEventListener("change", async (ereignis) => {
  const dateien = [...ereignis.target.files];
  ereignis.target.value = "";
  await hochladen(dateien);
});

document.getElementById("alleloeschen").addEventListener("click", async () => {
  if (!confirm("Alle Dateien aller Programme aus dem Speicher des Browsers löschen?")) return;
  await melden_bei_fehler("Die Dateien konnten nicht gelöscht werden", () => ablage.alle_loeschen());
});

// ---- The examples ----

async function beispiel_laden(beispiel) {
  const ersetzt = Object.entries(beispiel.dateien).filter(([name, text]) => {
    const da = ablage.holen(name);
    return da !== undefined && !gleiche_bytes(da.inhalt, kodierer.encode(text));
  }).map(([name]) => name);
  if (ersetzt.length > 0 && !confirm(`Das Beispiel ersetzt ${ersetzt.join(", ")}. Weiter?`)) return false;
  return melden_bei_fehler("Die Dateien des Beispiels wurden nicht alle geladen", async () => {
    for (const [name, text] of Object.entries(beispiel.dateien)) await ablage.schreiben(name, kodierer.encode(text));
  });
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

function beispiel_eintrag(beispiel, titel) {
  const dateien = Object.keys(beispiel.dateien);
  const eintrag = element("li", {},
        element("strong", {textContent: titel}),
        dateien.length > 0 ? " mit " + dateien.join(", ") : "",
        element("div", {className: "knoepfe"},
            element("button", {textContent: "Abspielen", title: "Lädt die Dateien, startet das Programm neu " +
                "und tippt das Beispiel Zeile für Zeile", onclick: () => abspielen(beispiel)}),
            dateien.length > 0 ? element("button", {textContent: "Dateien laden",
                onclick: () => beispiel_laden(beispiel)}) : ""),
        element("details", {}, element("summary", {textContent: "Eingabe ansehen"}),
            element("pre", {textContent: beispiel.eingabe})));
  eintrag.dataset.beispiel = beispiel.name;
  return eintrag;
}

function beispiele_zeigen(aus_verweis) {
  const liste = document.getElementById("beispielliste");
  if (aus_verweis) {
    const eintrag = beispiel_eintrag(aus_verweis, "Experiment aus dem Link");
    eintrag.classList.add("experiment");
    liste.append(eintrag);
  }
  for (const beispiel of (window.NN_BEISPIELE || {})[programmname] || []) liste.append(beispiel_eintrag(beispiel, beispiel.name + ".ein"));
}

// ---- The picture beside the terminal ----

function ist_svg(name, inhalt) {
  return /\.svg$/i.test(name) ||
         /^\s*(<\?xml[^>]*>\s*)?<svg[\s>]/.test(new TextDecoder().decode(inhalt.subarray(0, 200)));
}

// A picture element for the SVG bytes of a stored file, or a note why it is not shown: every picture
// of the page goes through the checked form of bildsicher.js.
function bild_zeigen(inhalt, beschriftung) { return sicheres_bild(inhalt, beschriftung); }

let bild_unter_terminal = null;  // the name of the picture shown below the terminal
let bild_unter_terminal_inhalt = null;  // and its bytes, to see when the file changes

function bild_anzeigen(name) {
  const datei = ablage.holen(name);
  if (datei === undefined) return bild_verbergen();
  bild_unter_terminal = name;
  document.getElementById("bildname").textContent = name;
  const bild = bild_zeigen(datei.inhalt, "Bild " + name);
  bild.title = "In voller Größe anzeigen";
  bild.addEventListener("click", () => bild_gross(name));
  document.getElementById("bildinhalt").replaceChildren(bild);
  document.getElementById("bild").hidden = false;
  bild_unter_terminal_inhalt = datei.inhalt;
}

function bild_verbergen() {
  bild_unter_terminal = null;
  bild_unter_terminal_inhalt = null;
  document.getElementById("bild").hidden = true;
  document.getElementById("bildinhalt").replaceChildren();
}

// The picture's file changed in the storage (another page, the panel): shown anew, or gone with it.
function bild_auffrischen() {
  if (bild_unter_terminal === null) return;
  const datei = ablage.holen(bild_unter_terminal);
  if (datei === undefined) bild_verbergen();
  else if (!gleiche_bytes(datei.inhalt, bild_unter_terminal_inhalt)) bild_anzeigen(bild_unter_terminal);
}

// Full size in a window over the page: a new tab would need a URL that outlives the picture.
function bild_gross(name) {
  const datei = ablage.holen(name);
  if (datei === undefined) return;
  document.getElementById("bildfenstername").textContent = name;
  document.getElementById("bildfensterinhalt").replaceChildren(bild_zeigen(datei.inhalt, "Bild " + name));
  document.getElementById("bildfenster").showModal();
}

document.getElementById("bildgross").addEventListener("click", () => {
  if (bild_unter_terminal !== null) bild_gross(bild_unter_terminal);
});
document.getElementById("bildzu").addEventListener("click", () => document.getElementById("bildfenster").close());

// ---- The session as text ----

function als_text(stuecke) {
  const dekodierer = new TextDecoder();
  return stuecke.map((stueck) => dekodierer.decode(stueck, {stream: true})).join("") + dekodierer.decode();
}

function protokoll_text() { return lauf === null ? "" : als_text(lauf.protokoll); }

document.getElementById("protokoll").addEventListener("click", () => {
  if (lauf === null) return;
  const url = URL.createObjectURL(new Blob(lauf.protokoll, {type: "text/plain; charset=utf-8"}));
  const a = element("a", {href: url, download: programmname + "-protokoll.txt"});
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
});

// Printing gives the whole session, not the rows the terminal shows.
window.addEventListener("beforeprint", () => {
  document.getElementById("druck").textContent = protokoll_text();
});

// ---- An experiment as a link ----
//
// The address of this page with "#experiment=" and the typed lines and the files they name, as JSON
// compressed with deflate and written in base64url: {eingabe: "line\n...", dateien: {name: text}}.

const VERWEIS_GRENZE = 4096;  // compressed bytes: an address of about 5500 characters
const VERWEIS_ENTPACKT = 1 << 20;  // what a link may unpack to
const VERWEIS_MARKE = "#experiment=";

async function packen(text) {
  const strom = new Blob([kodierer.encode(text)]).stream().pipeThrough(new CompressionStream("deflate"));
  return new Uint8Array(await new Response(strom).arrayBuffer());
}

async function entpacken(bytes) {
  const leser = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate")).getReader();
  const stuecke = [];
  let laenge = 0;
  for (;;) {
    const {done, value} = await leser.read();
    if (done) break;
    laenge += value.length;
    if (laenge > VERWEIS_ENTPACKT) {
      leser.cancel();
      throw new Error("zu groß");
    }
    stuecke.push(value);
  }
  return new TextDecoder("utf-8", {fatal: true}).decode(await new Blob(stuecke).arrayBuffer());
}

function base64url(bytes) {
  let binaer = "";
  for (const b of bytes) binaer += String.fromCharCode(b);
  return btoa(binaer).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function aus_base64url(text) {
  const binaer = atob(text.replace(/-/g, "+").replace(/_/g, "/"));
  return Uint8Array.from(binaer, (z) => z.charCodeAt(0));
}

// The typed lines of the running session and the files they name, as the session found them.
function experiment() {
  const eingabe = als_text(lauf.getippt);
  const woerter = new Set(eingabe.split(/\s+/));
  const dateien = {};
  const nicht_text = [];
  for (const [name, inhalt] of lauf.herkunft) {
    if (inhalt === null || !woerter.has(name)) continue;
    try {
      dateien[name] = new TextDecoder("utf-8", {fatal: true}).decode(inhalt);
    } catch (fehler) {
      nicht_text.push(name);
    }
  }
  return {eingabe, dateien, nicht_text};
}

function verweis_verbergen() {
  document.getElementById("verweisbereich").hidden = true;
  document.getElementById("verweishinweis").textContent = "";
}

async function verweis_machen() {
  const hinweis = document.getElementById("verweishinweis");
  verweis_verbergen();
  if (lauf === null) return;
  const {eingabe, dateien, nicht_text} = experiment();
  if (eingabe === "") {
    hinweis.textContent = "Es ist noch nichts getippt: ein Link enthält die getippten Zeilen der Sitzung.";
    return;
  }
  if (nicht_text.length > 0) {
    hinweis.textContent = `Ein Link nimmt nur Textdateien mit; ${nicht_text.join(", ")} ist keine.`;
    return;
  }
  const gepackt = await packen(JSON.stringify({eingabe, dateien}));
  if (gepackt.length > VERWEIS_GRENZE) {
    hinweis.textContent = `Die Sitzung mit ihren Dateien ist gepackt ${gepackt.length} Bytes groß; ein Link ` +
        `nimmt höchstens ${VERWEIS_GRENZE} Bytes (4 KiB). Die Dateien lassen sich herunterladen und weitergeben.`;
    return;
  }
  const adresse = location.href.split("#")[0] + VERWEIS_MARKE + base64url(gepackt);
  const feld = document.getElementById("verweisadresse");
  feld.value = adresse;
  document.getElementById("verweisbereich").hidden = false;
  feld.focus();
  feld.select();
  const namen = Object.keys(dateien);
  const zeilen = eingabe.split("\n").length - 1;
  const inhalt = `Der Link öffnet diese Seite mit ${zeilen === 1 ? "einer getippten Zeile" : zeilen + " getippten Zeilen"}` +
      (namen.length > 0 ? ` und ${namen.join(", ")}` : "") + ", bereit zum Abspielen";
  try {
    await navigator.clipboard.writeText(adresse);
    hinweis.textContent = inhalt + "; er ist kopiert.";
  } catch (fehler) {
    hinweis.textContent = inhalt + "; bitte kopieren.";
  }
}
document.getElementById("verweis").addEventListener("click", verweis_machen);

// The experiment of the page's address, checked; null when there is none, an Error when it is unusable.
async function experiment_lesen() {
  if (!location.hash.startsWith(VERWEIS_MARKE)) return null;
  try {
    const daten = JSON.parse(await entpacken(aus_base64url(location.hash.slice(VERWEIS_MARKE.length))));
    const gut = typeof daten?.eingabe === "string" && typeof daten.dateien === "object" && daten.dateien !== null &&
        Object.entries(daten.dateien).every(([name, text]) => typeof text === "string" && name_brauchbar(name));
    if (!gut) throw new Error("Inhalt");
    return {name: "experiment", eingabe: daten.eingabe, dateien: daten.dateien};
  } catch (fehler) {
    return new Error("Der Link ist unvollständig oder beschädigt; er wurde nicht geladen.");
  }
}

// A name the programs take as a file in their folder: one word, no path, at most 255 bytes.
function name_brauchbar(name) {
  return name !== "" && name !== "." && name !== ".." && !/[\s/\0]/.test(name) && kodierer.encode(name).length <= 255;
}

window.nnSeite = {starten, hochladen, abspielen: (name) => abspielen(NN_BEISPIELE[programmname].find((b) => b.name === name))};

(async () => {
  const bleibt = await ablage.oeffnen();
  document.getElementById("speicherhinweis").hidden = bleibt;
  document.getElementById("dateihinweis_lokal").hidden = location.protocol !== "file:";
  liste_zeigen();
  // An experiment of the address: its files loaded first (asking before one replaces another), its
  // lines ready to play at the top of the examples.
  const verweis = await experiment_lesen();
  const brauchbar = verweis !== null && !(verweis instanceof Error);
  beispiele_zeigen(brauchbar ? verweis : null);
  let hinweis = verweis instanceof Error ? verweis.message : "";
  if (brauchbar && !await beispiel_laden(verweis))
    hinweis = "Die Dateien des Links sind nicht geladen; „Abspielen“ fragt noch einmal.";
  starten();
  document.getElementById("verweishinweis").textContent = hinweis;
  if (brauchbar) document.getElementById("beispiele").scrollIntoView();
  terminal.focus();
})();
