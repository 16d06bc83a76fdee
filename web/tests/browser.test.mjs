// The web edition in headless Chromium, used as a person uses it: keys typed into the terminal of each
// program's page, each line when the program waits for it. What the terminal shows is compared byte
// for byte with the native program of the same sources, typed to the same way on a pseudo-terminal
// (pty_lauf.py), and so are the files both write.
//
// NN_WEB: the folder of the web edition; NN_NATIV: the native programs; NN_PROGRAMME: the build's list
// of programs, one a line; NN_PYTHON: python3; NN_ARTEFAKTE: where screenshots are kept; CHROMIUM
// (optional): the browser, else found on PATH.
import {after, before, describe, test} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import {fileURLToPath, pathToFileURL} from "node:url";
import puppeteer from "puppeteer-core";

const hier = path.dirname(fileURLToPath(import.meta.url));
const quelle = path.resolve(hier, "../..");
const web = process.env.NN_WEB;
const nativ = process.env.NN_NATIV;
const python = process.env.NN_PYTHON || "python3";
const programme = fs.readFileSync(process.env.NN_PROGRAMME, "utf8").split("\n").filter((z) => z !== "");
const artefakte = process.env.NN_ARTEFAKTE || fs.mkdtempSync(path.join(os.tmpdir(), "nn-artefakte-"));
fs.mkdirSync(artefakte, {recursive: true});

function chromium_finden() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const ordner of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const pfad = path.join(ordner, name);
      if (fs.existsSync(pfad)) return pfad;
    }
  }
  throw new Error("Kein Chromium gefunden: PATH oder CHROMIUM setzen");
}

const ARTEN = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
               ".svg": "image/svg+xml"};

let browser;
let server;
let adresse;
const profil = fs.mkdtempSync(path.join(os.tmpdir(), "nn-chromium-"));

before(async () => {
  server = http.createServer((anfrage, antwort) => {
    const datei = path.join(web, decodeURIComponent(new URL(anfrage.url, "http://x").pathname));
    if (!datei.startsWith(web) || !fs.existsSync(datei) || !fs.statSync(datei).isFile()) {
      antwort.writeHead(404).end();
      return;
    }
    antwort.writeHead(200, {"Content-Type": ARTEN[path.extname(datei)] || "application/octet-stream"});
    antwort.end(fs.readFileSync(datei));
  });
  await new Promise((fertig) => server.listen(0, "127.0.0.1", fertig));
  adresse = `http://127.0.0.1:${server.address().port}/`;
  const argumente = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync"];
  if (process.getuid?.() === 0) argumente.push("--no-sandbox");
  browser = await puppeteer.launch({executablePath: chromium_finden(), headless: true, userDataDir: profil,
                                    args: argumente});
});

after(async () => {
  await browser?.close();
  server?.close();
  fs.rmSync(profil, {recursive: true, force: true});
});

// ---- The native side ----

// A fresh working folder with the given files (name -> path or contents).
function ordner_anlegen(dateien = {}) {
  const ordner = fs.mkdtempSync(path.join(os.tmpdir(), "nn-nativ-"));
  for (const [name, inhalt] of Object.entries(dateien)) fs.writeFileSync(path.join(ordner, name), inhalt);
  return ordner;
}

// The native program at a pseudo-terminal in `ordner`, each piece of `tasten` typed when it waits.
function nativ_laufen(programm, tasten, ordner, argumente = []) {
  let status = 0;
  let ausgabe;
  try {
    ausgabe = execFileSync(python, [path.join(hier, "pty_lauf.py"), path.join(nativ, programm), ordner, ...argumente],
                           {input: JSON.stringify(tasten), maxBuffer: 64 << 20});
  } catch (fehler) {
    status = fehler.status;
    ausgabe = fehler.stdout;
  }
  return {text: ausgabe.toString("utf8"), status};
}

function ordner_lesen(ordner) {
  return Object.fromEntries(fs.readdirSync(ordner).sort().map((n) => [n, fs.readFileSync(path.join(ordner, n), "utf8")]));
}

// ---- The browser side ----

// A new page of `programm` in its own browser context (empty storage), its first wait for input reached.
async function seite_oeffnen(programm, kontext, url) {
  kontext = kontext || await browser.createBrowserContext();
  const seite = await kontext.newPage();
  seite.on("dialog", (dialog) => dialog.accept());
  seite.on("pageerror", (fehler) => { seite.fehler = (seite.fehler || "") + fehler + "\n"; });
  await seite.goto(url || adresse + programm + ".html");
  await warten(seite, 0);
  return {seite, kontext};
}

// Waits until the program waits for input for more than `mal` times in this run, or has ended.
async function warten(seite, mal) {
  try {
    await seite.waitForFunction((mal) => window.nnSitzung &&
        ((nnSitzung.zustand === "wartet" && nnSitzung.wartestellen > mal) || nnSitzung.zustand === "beendet"),
        {timeout: 60000, polling: 10}, mal);
  } catch (fehler) {
    const stand = await seite.evaluate(() => JSON.stringify(window.nnSitzung)).catch(() => "");
    throw new Error(`Das Programm wartet nicht wieder auf eine Eingabe: ${stand}\n${seite.fehler || ""}`);
  }
  return seite.evaluate(() => nnSitzung.wartestellen);
}

// Control characters as the keys that make them.
const TASTEN = {"\r": "Enter", "\x7f": "Backspace", "\x15": "Control+KeyU", "\x17": "Control+KeyW",
                "\x04": "Control+KeyD", "\x03": "Control+KeyC"};

// Types each piece of `tasten` as keys into the terminal when the program waits for it.
async function tippen(seite, tasten) {
  await seite.click("#terminal");
  let mal = await seite.evaluate(() => nnSitzung.wartestellen);
  for (const stueck of tasten) {
    if (await seite.evaluate(() => nnSitzung.zustand === "beendet")) break;
    for (const zeichen of stueck) {
      const taste = TASTEN[zeichen];
      if (taste === undefined) {
        await seite.keyboard.type(zeichen);
      } else if (taste.startsWith("Control+")) {
        await seite.keyboard.down("Control");
        await seite.keyboard.press(taste.slice(8));
        await seite.keyboard.up("Control");
      } else {
        await seite.keyboard.press(taste);
      }
    }
    mal = await warten(seite, mal);
  }
}

async function mitschrift(seite) { return seite.evaluate(() => nnSitzung.mitschrift); }

// The terminal's screen and scrollback as lines of text, wrapped lines joined.
async function bildschirm(seite) {
  return seite.evaluate(() => {
    const puffer = terminal.buffer.active;
    const zeilen = [];
    for (let k = 0; k < puffer.length; ++k) {
      const zeile = puffer.getLine(k);
      const weiter = k + 1 < puffer.length && puffer.getLine(k + 1).isWrapped;
      const text = zeile.translateToString(!weiter);
      if (zeile.isWrapped) zeilen[zeilen.length - 1] += text; else zeilen.push(text);
    }
    while (zeilen.length > 0 && zeilen[zeilen.length - 1].trim() === "") zeilen.pop();
    return zeilen.map((z) => z.trimEnd());
  });
}

function als_zeilen(text) {
  const zeilen = text.split("\r\n").map((z) => z.trimEnd());
  while (zeilen.length > 0 && zeilen[zeilen.length - 1] === "") zeilen.pop();
  return zeilen;
}

async function gespeichert(seite) {
  return seite.evaluate(() => Object.fromEntries(ablage.namen().map((n) => [n, new TextDecoder().decode(ablage.holen(n).inhalt)])));
}

async function ende(seite) {
  await seite.waitForFunction(() => nnSitzung.zustand === "beendet", {timeout: 60000});
  return seite.evaluate(() => nnSitzung.status);
}

function beispiel(programm, name) {
  const ordner = path.join(quelle, "examples", programm);
  const eingabe = fs.readFileSync(path.join(ordner, name + ".ein"), "utf8");
  const woerter = new Set(eingabe.split(/\s+/));
  const dateien = Object.fromEntries(fs.readdirSync(ordner).filter((n) => woerter.has(n) && !/\.(ein|aus)$/.test(n))
                                       .map((n) => [n, fs.readFileSync(path.join(ordner, n))]));
  return {eingabe, dateien, tasten: eingabe.replace(/\n$/, "").split("\n").map((z) => z + "\r")};
}

// A key of the program's description file programme/NAME/programm.txt, through the suite's reader.
function beschreibung(programm, schluessel, wozu) {
  try {
    return execFileSync(python, [path.join(quelle, "tools/beschreibung.py"),
                                 path.join(quelle, "programme", programm, "programm.txt"), schluessel, wozu],
                        {encoding: "utf8", stdio: ["ignore", "pipe", "pipe"]});
  } catch (fehler) {
    throw new Error(String(fehler.stderr || fehler.message).trim());
  }
}

// ---- The tests ----

// Every program of the build with the example its programm.txt names: its files loaded with the panel's
// button, its lines typed.
describe("Beispielsitzungen wie auf der Konsole", () => {
  for (const programm of programme) {
    test(`${programm} mit seinem Beispiel`, {timeout: 180000}, async () => {
      const name = beschreibung(programm, "beispiel", "the example of examples/NAME/ the browser test types");
      const {eingabe, dateien, tasten} = beispiel(programm, name);
      const ordner = ordner_anlegen(dateien);
      const erwartet = nativ_laufen(programm, tasten, ordner);
      const {seite, kontext} = await seite_oeffnen(programm);
      try {
        if (Object.keys(dateien).length > 0) {
          await seite.click(`li[data-beispiel="${name}"] button:nth-of-type(2)`);
          await seite.waitForFunction((n) => ablage.namen().length >= n, {}, Object.keys(dateien).length);
        }
        await tippen(seite, tasten);
        assert.equal(await mitschrift(seite), erwartet.text);
        assert.deepEqual(await bildschirm(seite), als_zeilen(erwartet.text));
        assert.equal(await ende(seite), erwartet.status);
        assert.ok(eingabe.length > 0);
        // Every file the native program has, with the same contents: the example's and those it wrote.
        assert.deepEqual(await gespeichert(seite), ordner_lesen(ordner));
        assert.equal(seite.fehler, undefined);
      } finally {
        await kontext.close();
        fs.rmSync(ordner, {recursive: true, force: true});
      }
    });
  }
});

// Keys that edit the line, and the rest of a line dropped before a menu command, as at a terminal.
const BEARBEITUNG = [
  ["Rücktaste und Strg-U im Dialog, Strg-D am Ende", "bpgitter",
   ["2\r", "34\x7f\r", "1\r", "0.55\x7f\r", "1\x7f10\r", "0.01\r", "zz\r", "hallo\x15z\r", "\x04"]],
  ["Strg-W löscht ein Wort, der Rest der Zeile nach dem Befehl fällt weg", "perzeptron1",
   ["2\r", "1 falsch\x17\r", "l 1 1 0\r", "z zeigen noch mehr\r", "a 1 1 weg\r", "b\r"]],
  ["Strg-D mitten in der Zeile übergibt sie ohne Zeilenende", "bam", ["2\r", "2\r", "z\x04", "\r", "b\r"]],
  ["Fehleingaben und ein zu langer Dateiname", "linassoz",
   ["x\r", "2,5\r", "2\r", "1\r", "s diesernameistvielzulang.txt\r", "q\r", "b\r"]],
];

describe("Zeilenbearbeitung wie an einem Linux-Terminal", () => {
  for (const [titel, programm, tasten] of BEARBEITUNG) {
    test(titel, {timeout: 180000}, async () => {
      const ordner = ordner_anlegen();
      const erwartet = nativ_laufen(programm, tasten, ordner);
      const {seite, kontext} = await seite_oeffnen(programm);
      try {
        await tippen(seite, tasten);
        assert.equal(await mitschrift(seite), erwartet.text);
        assert.equal(await ende(seite), erwartet.status);
      } finally {
        await kontext.close();
        fs.rmSync(ordner, {recursive: true, force: true});
      }
    });
  }
});

describe("Dateien im Speicher des Browsers", () => {
  test("eine gespeicherte Gewichtsdatei bleibt beim Neuladen und wird wieder eingelesen", {timeout: 180000}, async () => {
    const erster = ["2\r", "3\r", "1\r", "0.5\r", "40\r", "0.01\r", "r 5 1\r", "l\r", "s w.txt\r", "b\r"];
    const zweiter = ["2\r", "3\r", "1\r", "0.5\r", "40\r", "0.01\r", "e w.txt\r", "z\r", "a 0.25 0.75\r", "b\r"];
    const ordner = ordner_anlegen();
    const nativ1 = nativ_laufen("bpgitter", erster, ordner);
    const nativ2 = nativ_laufen("bpgitter", zweiter, ordner);
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      await tippen(seite, erster);
      assert.equal(await mitschrift(seite), nativ1.text);
      await ende(seite);
      await seite.waitForSelector('#dateiliste li[data-name="w.txt"]');
      await seite.reload();
      await warten(seite, 0);
      await seite.waitForSelector('#dateiliste li[data-name="w.txt"]');
      await tippen(seite, zweiter);
      assert.equal(await mitschrift(seite), nativ2.text);
      assert.match(nativ2.text, /Die Gewichte w\[i\]\[p\]/);
      assert.doesNotMatch(nativ2.text, /Fehler!/);
      assert.deepEqual(await gespeichert(seite), ordner_lesen(ordner));
    } finally {
      await kontext.close();
      fs.rmSync(ordner, {recursive: true, force: true});
    }
  });

  test("Hochladen, Bild ansehen, Herunterladen und Löschen", {timeout: 180000}, async () => {
    const download = fs.mkdtempSync(path.join(os.tmpdir(), "nn-download-"));
    const {seite, kontext} = await seite_oeffnen("bildbam",
        await browser.createBrowserContext({downloadBehavior: {policy: "allow", downloadPath: download}}));
    try {
      const bild = path.join(quelle, "examples/bildbam/T.txt");
      const feld = await seite.$("#hochladen");
      await feld.uploadFile(bild);
      await seite.waitForSelector('#dateiliste li[data-name="T.txt"]');
      await seite.click('#dateiliste li[data-name="T.txt"] .name');
      const text = fs.readFileSync(bild, "utf8");
      const schwarz = (text.split("\n").slice(2).join("").match(/X/g) || []).length;
      const [spalten, reihen] = text.split("\n").map(Number);
      assert.equal(await seite.$$eval("#vorschau svg.bilddatei rect", (r) => r.length), spalten * reihen);
      assert.equal(await seite.$$eval("#vorschau svg.bilddatei rect.an", (r) => r.length), schwarz);

      await seite.click('#dateiliste li[data-name="T.txt"] button:nth-of-type(2)');
      const ziel = path.join(download, "T.txt");
      for (let k = 0; k < 100 && !fs.existsSync(ziel); ++k) await new Promise((w) => setTimeout(w, 50));
      assert.equal(fs.readFileSync(ziel, "utf8"), text);

      // The program reads the uploaded file as from its folder.
      await tippen(seite, ["5\r", "5\r", "5\r", "5\r", "l\r", "T.txt\r"]);
      assert.match(await mitschrift(seite), /\r\n\.\.X\.\./);

      await seite.click('#dateiliste li[data-name="T.txt"] button:nth-of-type(3)');
      await seite.waitForFunction(() => ablage.namen().length === 0);
      // The list is drawn anew after the storage has changed: wait for the entry to go.
      await seite.waitForSelector('#dateiliste li[data-name="T.txt"]', {hidden: true, timeout: 10000});
      assert.equal(await seite.$('#dateiliste li[data-name="T.txt"]'), null);
    } finally {
      await kontext.close();
      fs.rmSync(download, {recursive: true, force: true});
    }
  });
});

// A long learning run in the page: its progress lines arrive while it learns, the page keeps drawing,
// and Ctrl-C stops it after a cycle with the weights a native run of that many cycles has.
describe("Lernen im Browser", () => {
  test("Fortschritt waehrend des Lernens, die Seite bleibt bedienbar, Strg-C haelt an", {timeout: 180000}, async () => {
    const dialog = ["29\r", "22\r", "1\r", "0.5\r", "32767\r", "0\r"];
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      // From random start weights, the slow case: each cycle computes every neuron on its own.
      await tippen(seite, [...dialog, "r 7 1\r"]);
      // Every frame's time from now on.
      await seite.evaluate(() => {
        window.bildzeiten = [];
        const messen = (t) => { bildzeiten.push(t); requestAnimationFrame(messen); };
        requestAnimationFrame(messen);
      });
      const vorher = await seite.evaluate(() => nnSitzung.wartestellen);
      await seite.keyboard.type("l");
      await seite.keyboard.press("Enter");
      // Progress reports shown and a second of frames drawn while the program still computes.
      await seite.waitForFunction(() => (nnSitzung.mitschrift.match(/Es wurden bereits/g) || []).length >= 3 &&
                                        bildzeiten.length >= 30 && nnSitzung.zustand === "rechnet",
                                  {timeout: 60000, polling: 20}).catch(async (fehler) => {
        const stand = await seite.evaluate(() => [bildzeiten.length, nnSitzung.zustand, nnSitzung.mitschrift.slice(-300)]);
        throw new Error(`${fehler.message}: ${JSON.stringify(stand)}`);
      });
      const luecken = await seite.evaluate(() => bildzeiten.slice(1).map((t, k) => t - bildzeiten[k]));
      assert.ok(luecken.length >= 10, `nur ${luecken.length} Bilder`);
      luecken.sort((a, b) => a - b);
      const groesste = luecken[luecken.length - 1];
      console.log(`Bilder waehrend des Lernens: ${luecken.length}, groesste Luecke ${groesste.toFixed(1)} ms, ` +
                  `Median ${luecken[luecken.length >> 1].toFixed(1)} ms`);
      assert.ok(groesste < 120, `Luecke von ${groesste} ms`);

      await seite.keyboard.down("Control");
      await seite.keyboard.press("KeyC");
      await seite.keyboard.up("Control");
      await warten(seite, vorher);
      const text = await mitschrift(seite);
      const stopp = text.match(/Abgebrochen mit Strg-C nach (\d+) Lernzyklen\./);
      assert.ok(stopp, text.slice(-400));
      const zyklen = Number(stopp[1]);
      assert.ok(zyklen > 0 && zyklen < 32767);
      assert.equal(await seite.evaluate(() => nnSitzung.zustand), "wartet");

      // The network of the stop is that of a native run of exactly that many cycles.
      await tippen(seite, ["z\r", "b\r"]);
      assert.equal(await ende(seite), 0);
      const ordner = ordner_anlegen();
      const nativ_z = nativ_laufen("bpgitter", [...dialog.slice(0, 4), `${zyklen}\r`, "0\r", "r 7 1\r", "l\r", "z\r", "b\r"], ordner);
      fs.rmSync(ordner, {recursive: true, force: true});
      // What z printed: the text between the last two menus.
      const zeigen = (t) => t.split("lernen ausfuehren zeigen veraendern speichern einlesen beenden:").at(-2);
      assert.match(zeigen(nativ_z.text), /w\[1\]\[1\]/);
      assert.equal(zeigen(await mitschrift(seite)), zeigen(nativ_z.text));
    } finally {
      await kontext.close();
    }
  });
});

describe("Bilder und Bedienung", () => {
  test("die Karte von bpgitter nach dem Lernen, als Bildschirmfoto, und das SVG-Bild im Feld", {timeout: 180000}, async () => {
    const lernen = ["10\r", "8\r", "2\r", "0.1\r", "300\r", "0.1\r", "r 7 1\r", "l\r", "k\r"];
    const ordner = ordner_anlegen();
    const erwartet = nativ_laufen("bpgitter", [...lernen, "p bild.svg\r", "b\r"], ordner);
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      await tippen(seite, lernen);
      assert.match(await mitschrift(seite), /Zielgebiet/);
      const karte = path.join(artefakte, "bpgitter_karte.png");
      await (await seite.$("#terminal")).screenshot({path: karte});
      assert.ok(fs.statSync(karte).size > 10000);
      await tippen(seite, ["p bild.svg\r", "b\r"]);
      assert.equal(await mitschrift(seite), erwartet.text);

      await seite.waitForSelector('#dateiliste li[data-name="bild.svg"]');
      await seite.click('#dateiliste li[data-name="bild.svg"] .name');
      await seite.waitForFunction(() => document.querySelector("#vorschau img.svgbild")?.naturalWidth > 0);
      const foto = path.join(artefakte, "bpgitter_bild.png");
      await (await seite.$("#vorschau")).screenshot({path: foto});
      assert.equal((await gespeichert(seite))["bild.svg"], fs.readFileSync(path.join(ordner, "bild.svg"), "utf8"));
    } finally {
      await kontext.close();
      fs.rmSync(ordner, {recursive: true, force: true});
    }
  });

  test("Abspielen tippt ein Beispiel, am Ende startet ein Knopf das Programm neu", {timeout: 180000}, async () => {
    const {tasten, dateien} = beispiel("bildhopfield", "haus");
    const ordner = ordner_anlegen(dateien);
    const erwartet = nativ_laufen("bildhopfield", tasten, ordner);
    const {seite, kontext} = await seite_oeffnen("bildhopfield");
    try {
      await seite.evaluate(() => { window.nnAbspielpause = 0; });
      await seite.click('li[data-beispiel="haus"] button:nth-of-type(1)');
      assert.equal(await ende(seite), 0);
      assert.equal(await mitschrift(seite), erwartet.text);
      assert.match(await seite.$eval("#endetext", (e) => e.textContent), /Das Programm ist beendet \(Status 0\)\./);
      await seite.click("#nochmal");
      await warten(seite, 0);
      assert.match(await mitschrift(seite), /^\r\nWieviele Zeilen im Eingabe-Bild \? $/);
    } finally {
      await kontext.close();
      fs.rmSync(ordner, {recursive: true, force: true});
    }
  });

  test("die Startseite verweist auf alle Programme, jedes mit einer Zeile", {timeout: 180000}, async () => {
    const kontext = await browser.createBrowserContext();
    try {
      const seite = await kontext.newPage();
      await seite.goto(adresse + "index.html");
      const eintraege = await seite.$$eval("ul.programme li", (l) => l.map((e) =>
          ({ziel: e.querySelector("a").getAttribute("href"), text: e.textContent})));
      assert.deepEqual(eintraege.map((e) => e.ziel).sort(), programme.map((p) => p + ".html").sort());
      for (const e of eintraege) assert.match(e.text, /^\S+ – \S.{10,}/);
    } finally {
      await kontext.close();
    }
  });

  // The letters the native program names after an unknown command, in its order, are those of the list.
  test("jede Programmseite nennt die Befehle des Programms", {timeout: 180000}, async () => {
    const kontext = await browser.createBrowserContext();
    try {
      const seite = await kontext.newPage();
      for (const programm of programme) {
        const dialog = beschreibung(programm, "dialog", "the answers of a short parameter dialog");
        const ordner = ordner_anlegen();
        const tasten = [...dialog.trim().split("\n").map((z) => z + "\r"), "?\r", "b\r"];
        const {text} = nativ_laufen(programm, tasten, ordner);
        fs.rmSync(ordner, {recursive: true, force: true});
        const [, liste] = text.match(/Moegliche Befehle: ([^,]*),/);
        await seite.goto(adresse + programm + ".html");
        const buchstaben = await seite.$$eval("#befehle dt code", (l) => l.map((e) => e.textContent));
        const texte = await seite.$$eval("#befehle dd", (l) => l.map((e) => e.textContent));
        assert.deepEqual(buchstaben.slice(0, -2), liste.split(" ").slice(0, -1), programm);
        assert.deepEqual(buchstaben.slice(-2), ["h", "b"], programm);
        for (const t of texte) assert.match(t, /^\S.{8,}/, programm);
      }
    } finally {
      await kontext.close();
    }
  });

  test("als Datei geöffnet, ohne Webserver", {timeout: 180000}, async () => {
    const {tasten} = beispiel("bam", "paar_und_inverses");
    const ordner = ordner_anlegen();
    const erwartet = nativ_laufen("bam", tasten, ordner);
    const {seite, kontext} = await seite_oeffnen("bam", null, pathToFileURL(path.join(web, "bam.html")).href);
    try {
      await tippen(seite, tasten);
      assert.equal(await mitschrift(seite), erwartet.text);
      assert.deepEqual(await gespeichert(seite), ordner_lesen(ordner));
    } finally {
      await kontext.close();
      fs.rmSync(ordner, {recursive: true, force: true});
    }
  });
});

// ---- Safety and storage ----

// What a stored file's script would do if it ran in the page's origin: mark it and overwrite w.txt.
const ANGRIFF = "localStorage.setItem('angriff', location.href); indexedDB.open('neuronale-netze', 1).onsuccess = " +
    "(e) => e.target.result.transaction('dateien', 'readwrite').objectStore('dateien')" +
    ".put({name: 'w.txt', inhalt: new Uint8Array([66, 10]), zeit: 1});";
const SVG = 'xmlns="http://www.w3.org/2000/svg"';
const ANGRIFFSDATEIEN = {
  "seite.svg": `<html xmlns="http://www.w3.org/1999/xhtml"><body><script>${ANGRIFF}</script></body></html>`,
  "skript.svg": `<svg ${SVG} width="10" height="10"><script>${ANGRIFF}</script><rect width="5" height="5"/></svg>`,
  "onload.svg": `<svg ${SVG} width="10" height="10" onload="${ANGRIFF}"><rect width="5" height="5"/></svg>`,
  "fremd.svg": `<svg ${SVG} width="10" height="10"><foreignObject width="10" height="10"><body ` +
               `xmlns="http://www.w3.org/1999/xhtml"><script>${ANGRIFF}</script></body></foreignObject></svg>`,
  "verweis.svg": `<svg ${SVG} xmlns:x="http://www.w3.org/1999/xlink"><a x:href="javascript:${ANGRIFF}">` +
                 `<rect width="5" height="5"/></a></svg>`,
  "stil.svg": `<svg ${SVG}><rect width="5" height="5" style="fill: url(http://127.0.0.1:9/x.svg#f)"/></svg>`,
  "anweisung.svg": `<?xml-stylesheet href="http://127.0.0.1:9/x.css"?><svg ${SVG}><rect width="5" height="5"/></svg>`,
};

async function hochladen(seite, dateien) {
  await seite.evaluate((dateien) => nnSeite.hochladen(Object.entries(dateien).map(([name, bytes]) =>
      new File([new Uint8Array(bytes)], name))), Object.fromEntries(Object.entries(dateien).map(([n, inhalt]) =>
      [n, [...(typeof inhalt === "string" ? Buffer.from(inhalt) : inhalt)]])));
}

async function hinweis(seite) { return seite.$eval("#dateihinweis", (e) => e.textContent); }

describe("Sicherheit und Speicher", () => {
  test("kein gespeichertes Bild führt ein Skript aus, weder in der Vorschau noch geöffnet", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      await seite.evaluate(() => ablage.schreiben("w.txt", new TextEncoder().encode("A\n")));
      await hochladen(seite, ANGRIFFSDATEIEN);
      assert.equal(await hinweis(seite), "");
      for (const name of Object.keys(ANGRIFFSDATEIEN)) {
        // A tab the opening made must not keep the page in the background.
        await seite.bringToFront();
        await seite.click(`#dateiliste li[data-name="${name}"] .name`);
        // Refused with its reason; no picture element holds its bytes.
        assert.match(await seite.$eval("#vorschau .hinweis", (e) => e.textContent), /^Das Bild wird nicht gezeigt\. \S/, name);
        assert.equal(await seite.$("#vorschau img"), null, name);
        const grund = await seite.evaluate((n) => sicheres_bild_oeffnen(ablage.holen(n).inhalt, n), name);
        assert.equal(typeof grund, "string", name);
        // Even past the check, an <img> runs no script.
        await seite.evaluate((n) => new Promise((fertig) => {
          const url = URL.createObjectURL(new Blob([ablage.holen(n).inhalt], {type: "image/svg+xml"}));
          const bild = document.createElement("img");
          bild.onload = bild.onerror = fertig;
          bild.src = url;
          document.body.append(bild);
        }), name);
      }
      await new Promise((weiter) => setTimeout(weiter, 500));
      assert.equal(await seite.evaluate(() => localStorage.getItem("angriff")), null);
      await seite.reload();
      await warten(seite, 0);
      assert.equal((await gespeichert(seite))["w.txt"], "A\n");
      assert.equal(await seite.evaluate(() => localStorage.getItem("angriff")), null);
      assert.equal(seite.fehler, undefined);
    } finally {
      await kontext.close();
    }
  });

  test("ein Bild des Programms wird gezeigt und geöffnet, seine Adresse gilt danach nicht mehr", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      await tippen(seite, ["2\r", "3\r", "1\r", "0.5\r", "40\r", "0.01\r", "l\r", "p bild.svg\r"]);
      await seite.waitForSelector('#dateiliste li[data-name="bild.svg"]');
      await seite.click('#dateiliste li[data-name="bild.svg"] .name');
      await seite.waitForFunction(() => document.querySelector("#vorschau img.svgbild")?.naturalWidth > 0);
      const url = await seite.$eval("#vorschau img.svgbild", (b) => b.src);
      assert.match(url, /^blob:/);
      assert.equal(await seite.evaluate((u) => fetch(u).then(() => "gilt", () => "widerrufen"), url), "widerrufen");
      const neu = new Promise((fertig) => kontext.once("targetcreated", (ziel) => fertig(ziel.page())));
      assert.equal(await seite.evaluate(() => sicheres_bild_oeffnen(ablage.holen("bild.svg").inhalt, "bild.svg")), null);
      const fenster = await neu;
      await fenster.waitForFunction(() => document.querySelector("img")?.naturalWidth > 0);
      assert.equal(await fenster.evaluate(() => document.body.children.length), 1);
    } finally {
      await kontext.close();
    }
  });

  // The page's own policy: an inline script of the page, as any stored markup would be, never runs.
  test("jede Seite lässt nur ihre eigenen Skripte zu", {timeout: 180000}, async () => {
    const kontext = await browser.createBrowserContext();
    try {
      const seite = await kontext.newPage();
      for (const name of ["index", ...programme]) {
        await seite.goto(adresse + name + ".html");
        const richtlinie = await seite.$eval('meta[http-equiv="Content-Security-Policy"]', (m) => m.content);
        assert.match(richtlinie, /script-src 'self' 'wasm-unsafe-eval';/, name);
        assert.equal(await seite.evaluate(() => {
          const skript = document.createElement("script");
          skript.textContent = "window.eingeschleust = 1;";
          document.body.append(skript);
          return window.eingeschleust;
        }), undefined, name);
      }
    } finally {
      await kontext.close();
    }
  });

  test("als Datei geöffnet nennen Startseite und Programmseite den geteilten Speicher und den Webserver", {timeout: 180000}, async () => {
    const kontext = await browser.createBrowserContext();
    try {
      const seite = await kontext.newPage();
      await seite.goto(pathToFileURL(path.join(web, "index.html")).href);
      assert.match(await seite.$eval("main", (m) => m.textContent.replace(/\s+/g, " ")),
                   /USB-Stick.*denselben Speicher.*Sicherer.*Webserver.*python3 -m http\.server/);
      await seite.goto(pathToFileURL(path.join(web, "bam.html")).href);
      await warten(seite, 0);
      assert.match(await seite.$eval("#dateihinweis_lokal:not([hidden])", (e) => e.textContent.replace(/\s+/g, " ")),
                   /teilt diese Seite ihren Speicher .* Sicherer ist ein kleiner Webserver/);
      await seite.goto(adresse + "bam.html");
      await warten(seite, 0);
      assert.equal(await seite.$("#dateihinweis_lokal:not([hidden])"), null);
    } finally {
      await kontext.close();
    }
  });

  // A storage with room for the database and hardly a byte more: the browser's own QuotaExceededError.
  test("ein voller Speicher: das Hochladen meldet es, das Speichern des Programms scheitert mit seiner Meldung", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      const cdp = await seite.createCDPSession();
      await cdp.send("Storage.overrideQuotaForOrigin", {origin: adresse.replace(/\/$/, ""), quotaSize: 1000});
      await hochladen(seite, {"gross.txt": "1 ".repeat(100000)});
      assert.match(await hinweis(seite),
                   /^gross\.txt wurde nicht hochgeladen: Der Speicher des Browsers ist voll \(QuotaExceededError\)\.$/);
      assert.equal(await seite.$('#dateiliste li[data-name="gross.txt"]'), null);

      await tippen(seite, ["2\r", "3\r", "1\r", "0.5\r", "40\r", "0.01\r", "s w.txt\r"]);
      assert.match((await mitschrift(seite)).replace(/\r\n/g, " "),
                   new RegExp("Fehler! Der neue Inhalt steht in der Datei w\\.txt, aber das Schreiben auf die Platte " +
                              "ist nicht bestaetigt: I/O error\\. +lernen ausfuehren"));
      assert.match(await hinweis(seite),
                   /^w\.txt konnte nicht im Speicher des Browsers abgelegt werden: Der Speicher des Browsers ist voll/);
      await tippen(seite, ["b\r"]);
      // A save not confirmed ends the program with status 1, as on the console.
      assert.equal(await ende(seite), 1);
      await seite.reload();
      await warten(seite, 0);
      assert.deepEqual(await gespeichert(seite), {});
    } finally {
      await kontext.close();
    }
  });

  test("eine Speicheranfrage ohne Antwort endet mit einer Meldung", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("bam");
    try {
      // A transaction whose end never comes: its request stays pending.
      await seite.evaluate(() => {
        Ablage.kFrist = 300;
        IDBObjectStore.prototype.put = function () { return {}; };
        IDBDatabase.prototype.transaction = function () {
          return {objectStore: () => ({put: () => ({})}), abort() {}};
        };
      });
      await hochladen(seite, {"a.txt": "1\n"});
      assert.match(await hinweis(seite), /^a\.txt wurde nicht hochgeladen: Der Speicher des Browsers antwortet nicht\.$/);
      assert.deepEqual(await seite.evaluate(() => ablage.namen()), []);
    } finally {
      await kontext.close();
    }
  });

  // Names the programs cannot type or use, and a file larger than any they read.
  const ABGELEHNT = [
    ["mit blank.txt", /Leerzeichen/], ["zeile\nzwei.txt", /Zeilenwechsel/], ["..", /kein Dateiname/],
    [".", /kein Dateiname/], ["ordner/w.txt", /Schrägstrich/], ["ä".repeat(126) + ".txt", /länger als 255 Bytes/],
  ];

  test("Hochladen: unbrauchbare Namen und zu große Dateien abgelehnt, ein vorhandener Name erst nach Rückfrage ersetzt", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("bam");
    try {
      for (const [name, grund] of ABGELEHNT) {
        await hochladen(seite, {[name]: "1\n"});
        assert.match(await hinweis(seite), /^Nicht hochgeladen: /, name);
        assert.match(await hinweis(seite), grund, name);
      }
      await hochladen(seite, {"riesig.txt": Buffer.alloc((4 << 20) + 1, 49)});
      assert.match(await hinweis(seite),
                   /^Nicht hochgeladen: riesig\.txt ist \d+ KiB groß; die Programme lesen keine so großen Dateien \(höchstens 4 MiB\)\.$/);
      await hochladen(seite, {"gerade.txt": Buffer.alloc(4 << 20, 49), ["ä".repeat(125) + ".txt"]: "1\n"});
      assert.equal(await hinweis(seite), "");
      assert.deepEqual(await seite.evaluate(() => ablage.namen()), ["gerade.txt", "ä".repeat(125) + ".txt"].sort());

      const fragen = [];
      let antwort = false;
      seite.removeAllListeners("dialog");
      seite.on("dialog", (dialog) => {
        fragen.push(dialog.message());
        return antwort ? dialog.accept() : dialog.dismiss();
      });
      const ordner = ordner_anlegen({"w.txt": "neu\n"});
      try {
        await seite.evaluate(() => ablage.schreiben("w.txt", new TextEncoder().encode("alt\n")));
        const feld = await seite.$("#hochladen");
        await feld.uploadFile(path.join(ordner, "w.txt"));
        await seite.waitForFunction(() => document.getElementById("hochladen").value === "");
        await seite.waitForFunction((n) => n > 0, {}, fragen.length);
        assert.deepEqual(fragen, ["Die Datei w.txt gibt es schon. Durch die hochgeladene ersetzen?"]);
        assert.equal((await gespeichert(seite))["w.txt"], "alt\n");
        antwort = true;
        await feld.uploadFile(path.join(ordner, "w.txt"));
        await seite.waitForFunction(() => new TextDecoder().decode(ablage.holen("w.txt").inhalt) === "neu\n");
        assert.equal(fragen.length, 2);
        // The same contents again replace nothing and ask nothing.
        await hochladen(seite, {"w.txt": "neu\n"});
        assert.equal(fragen.length, 2);
      } finally {
        fs.rmSync(ordner, {recursive: true, force: true});
      }
    } finally {
      await kontext.close();
    }
  });

  test("ein Name außerhalb des Ordners wird nicht als gespeichert gemeldet", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("linassoz");
    try {
      await tippen(seite, ["2\r", "1\r", "s ../aussen.txt\r", "s /tmp/x.txt\r", "s w.txt\r"]);
      const text = (await mitschrift(seite)).replace(/\r\n/g, " ");
      for (const name of ["../aussen.txt", "/tmp/x.txt"]) {
        assert.ok(text.includes(`Fehler! Die Datei ${name} konnte nicht geschrieben werden. Eine vorhandene Datei ` +
                                "dieses Namens bleibt unveraendert."), name);
      }
      assert.deepEqual(Object.keys(await gespeichert(seite)), ["w.txt"]);
    } finally {
      await kontext.close();
    }
  });

  // The page reads a file of the folder only after the program has changed it.
  test("unveränderte Dateien werden an keiner Eingabe neu gelesen", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      await hochladen(seite, {"gross.txt": Buffer.alloc(3 << 20, 49)});
      await seite.click("#neustart");
      await warten(seite, 0);
      await seite.evaluate(() => {
        window.gelesen = [];
        const FS = lauf.modul.FS;
        const lesen = FS.readFile;
        FS.readFile = (pfad, ...rest) => { gelesen.push(pfad); return lesen(pfad, ...rest); };
      });
      await tippen(seite, ["2\r", "3\r", "1\r", "0.5\r", "40\r", "0.01\r", "z\r", "s w.txt\r", "z\r", "b\r"]);
      await ende(seite);
      assert.deepEqual(await seite.evaluate(() => gelesen), ["/dateien/w.txt"]);
    } finally {
      await kontext.close();
    }
  });

  test("die Vorschau einer Binärdatei ist ein kurzer Hinweis, die eines langen Textes gekürzt", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("bam");
    try {
      await hochladen(seite, {"bild.png": Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13]),
                              "lang.txt": "0123456789\n".repeat(10000)});
      await seite.click('#dateiliste li[data-name="bild.png"] .name');
      assert.equal(await seite.$eval("#vorschau", (v) => v.textContent),
                   "bild.pngKeine Textdatei (12 Bytes): die Programme lesen sie nicht, und sie wird hier nicht gezeigt.");
      await seite.click('#dateiliste li[data-name="lang.txt"] .name');
      assert.equal(await seite.$eval("#vorschau pre", (p) => p.textContent.length), 65536);
      assert.match(await seite.$eval("#vorschau .hinweis", (e) => e.textContent), /ersten 65536 von 110000 Zeichen/);
    } finally {
      await kontext.close();
    }
  });

  test("keine Seite vermisst eine Datei, ihr Sinnbild ist da, der Löschen-Knopf bleibt im Feld", {timeout: 180000}, async () => {
    const kontext = await browser.createBrowserContext();
    try {
      const seite = await kontext.newPage();
      await seite.setViewport({width: 1280, height: 900});
      const fehlt = [];
      seite.on("response", (antwort) => { if (antwort.status() >= 400) fehlt.push(antwort.url()); });
      seite.on("requestfailed", (anfrage) => {
        if (anfrage.failure()?.errorText !== "net::ERR_ABORTED") fehlt.push(anfrage.url());
      });
      for (const name of ["index", ...programme]) {
        await seite.goto(adresse + name + ".html");
        assert.equal(await seite.$eval('link[rel="icon"]', (l) => l.getAttribute("href")), "favicon.svg");
        if (name !== "index") await warten(seite, 0);
      }
      assert.deepEqual(fehlt, []);
      const sinnbild = await seite.evaluate(() => new Promise((fertig) => {
        const bild = new Image();
        bild.onload = () => fertig(bild.naturalWidth);
        bild.onerror = () => fertig(0);
        bild.src = "favicon.svg";
      }));
      assert.ok(sinnbild > 0);
      await seite.evaluate(() => ablage.schreiben("gewichte_nach_dem_zweiten_lernlauf.txt", new Uint8Array([49, 10])));
      await seite.waitForSelector("#dateiliste li");
      const [feld, knopf] = await seite.evaluate(() => [document.getElementById("dateien"),
          document.querySelector("#dateiliste li button:last-child")].map((e) => e.getBoundingClientRect().toJSON()));
      assert.ok(knopf.left >= feld.left && knopf.right <= feld.right, JSON.stringify({feld, knopf}));
      await seite.screenshot({path: path.join(artefakte, "programmseite_1280.png")});
    } finally {
      await kontext.close();
    }
  });
});

// The manual page as groff renders it for a terminal: header, text and footer lines, the characters
// groff draws for - and ' made plain again.
function groff_handbuch(programm) {
  const text = execFileSync("groff", ["-man", "-Tutf8", "-P-cbou", path.join(quelle, "man/de", programm + ".1")],
                            {encoding: "utf8"});
  return text.replace(/[\u2010\u2212]/g, "-").replace(/\u2019/g, "'").replace(/\u2018/g, "`")
             .replace(/\n+$/, "").split("\n");
}

const ohne_leerraum = (text) => text.replace(/\s+/g, "");

describe("Handbücher, Bilder, Sitzungen und Links", () => {
  test("jedes Handbuch steht als Seite im Ordner, mit demselben Text wie man, verlinkt von der Startseite und vom Programm",
       {timeout: 180000}, async () => {
    const kontext = await browser.createBrowserContext();
    try {
      const seite = await kontext.newPage();
      await seite.goto(adresse + "index.html");
      const verweise = await seite.$$eval("a", (l) => l.map((a) => a.getAttribute("href")));
      assert.ok(!verweise.some((v) => /README/.test(v)), "die Startseite verweist auf README");
      for (const programm of programme) {
        const ziel = programm + "-handbuch.html";
        assert.ok(verweise.includes(ziel), `die Startseite verweist nicht auf ${ziel}`);
        await seite.goto(adresse + programm + ".html");
        assert.ok((await seite.$$eval("a", (l) => l.map((a) => a.getAttribute("href")))).includes(ziel), programm);

        const antwort = await seite.goto(adresse + ziel);
        assert.equal(antwort.status(), 200, ziel);
        const groff = groff_handbuch(programm);
        // Line breaks and justification aside, the same characters in the same order.
        assert.equal(ohne_leerraum(await seite.$eval("main", (m) => m.innerText)),
                     ohne_leerraum(groff.slice(1, -1).join("\n")), ziel);
        const kopf = await seite.$eval("header", (k) => k.innerText);
        for (const wort of [groff[0].split(/\s+/)[0], ...groff[groff.length - 1].trim().split(/\s{2,}/).slice(0, 2)])
          assert.ok(kopf.includes(wort), `${ziel}: ${wort} fehlt im Kopf`);
        // The other pages it names are links to them, and they are there.
        for (const andere of await seite.$$eval("main a", (l) => l.map((a) => a.getAttribute("href"))))
          assert.ok(fs.existsSync(path.join(web, andere)), `${ziel} verweist auf ${andere}`);
        assert.equal(await seite.$$eval("main a", (l) => l.length), programme.length - 1, ziel);
      }
    } finally {
      await kontext.close();
    }
  });

  test("nach p steht das Bild unter dem Terminal, in voller Größe zu öffnen, und geht mit seiner Datei",
       {timeout: 180000}, async () => {
    const lernen = ["10\r", "8\r", "2\r", "0.1\r", "300\r", "0.1\r", "r 7 1\r", "l\r"];
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      await tippen(seite, lernen);
      assert.equal(await seite.$eval("#bild", (b) => b.hidden), true);
      await tippen(seite, ["p bild.svg\r"]);
      await seite.waitForFunction(() => document.querySelector("#bild img")?.naturalWidth > 0);
      const bild = await seite.$eval("#bild img", (b) => ({breite: b.getBoundingClientRect().width, src: b.src,
          natuerlich: b.naturalWidth, terminal: document.getElementById("terminal").getBoundingClientRect().width}));
      assert.ok(bild.breite >= 600 && bild.breite <= bild.terminal, JSON.stringify(bild));
      assert.equal(await seite.$eval("#bildname", (e) => e.textContent), "bild.svg");
      // The blob: URL is gone once the picture has loaded: nothing can open it in a tab later.
      assert.equal(await seite.evaluate((src) => fetch(src).then(() => "geladen", () => "widerrufen"), bild.src),
                   "widerrufen");
      await seite.click("#bildgross");
      await seite.waitForFunction(() => document.querySelector("#bildfenster img")?.naturalWidth > 0);
      assert.equal(await seite.$eval("#bildfenster", (f) => f.open), true);
      assert.equal(await seite.$eval("#bildfenster img", (b) => Math.round(b.getBoundingClientRect().width)),
                   bild.natuerlich);
      await seite.click("#bildzu");
      assert.equal(await seite.$eval("#bildfenster", (f) => f.open), false);

      // Deleted in the panel, the picture goes; a new run hides it, and the same picture saved again
      // over its unchanged file shows again.
      await seite.click('#dateiliste li[data-name="bild.svg"] button:nth-of-type(3)');
      await seite.waitForFunction(() => document.getElementById("bild").hidden);
      await tippen(seite, ["p bild.svg\r"]);
      await seite.waitForFunction(() => !document.getElementById("bild").hidden);
      const vorher = (await gespeichert(seite))["bild.svg"];
      await seite.click("#neustart");
      await warten(seite, 0);
      assert.equal(await seite.$eval("#bild", (b) => b.hidden), true);
      await tippen(seite, [...lernen, "p bild.svg\r"]);
      assert.equal((await gespeichert(seite))["bild.svg"], vorher);
      assert.equal(await seite.$eval("#bild", (b) => b.hidden), false);
      assert.equal(seite.fehler, undefined);
    } finally {
      await kontext.close();
    }
  });

  // Typed ahead, edited, ended at a question in the middle of a line, ended at the menu: the page's
  // download holds what the native program's protocol holds.
  const PROTOKOLLE = [
    ["bpgitter", ["2 3 1 0.5\r", "40 0.01\r", "r 5 1\r", "l\r", "z\r", "s w.txt\r", "b\r"]],
    ["bam", ["2\r", "2\r", "z\x04", "\r", "b\r"]],
    ["perzeptron1", ["2\r", "1 falsch\x17\r", "l 1 1 0\r", "z zeigen noch mehr\r", "\x04"]],
    ["linassoz", ["2\r", "2,5\r", "1\r", "q\r", "a\r", "1 0\x04", "\x04"]],
  ];
  for (const [programm, tasten] of PROTOKOLLE) {
    test(`die heruntergeladene Sitzung von ${programm} ist das Protokoll von -p, gedruckt die ganze Sitzung`,
         {timeout: 180000}, async () => {
      const ordner = ordner_anlegen();
      const download = fs.mkdtempSync(path.join(os.tmpdir(), "nn-download-"));
      const erwartet = nativ_laufen(programm, tasten, ordner, ["-p", "protokoll.txt"]);
      const protokoll = fs.readFileSync(path.join(ordner, "protokoll.txt"), "utf8");
      const {seite, kontext} = await seite_oeffnen(programm,
          await browser.createBrowserContext({downloadBehavior: {policy: "allow", downloadPath: download}}));
      try {
        await tippen(seite, tasten);
        assert.equal(await mitschrift(seite), erwartet.text);
        await ende(seite);
        await seite.click("#protokoll");
        const ziel = path.join(download, programm + "-protokoll.txt");
        for (let k = 0; k < 100 && !fs.existsSync(ziel); ++k) await new Promise((w) => setTimeout(w, 50));
        assert.equal(fs.readFileSync(ziel, "utf8"), protokoll);

        await seite.emulateMediaType("print");
        await seite.evaluate(() => window.dispatchEvent(new Event("beforeprint")));
        const druck = await seite.evaluate(() => {
          const sichtbar = (e) => e.getClientRects().length > 0;
          const farbe = (e) => getComputedStyle(e).backgroundColor;
          return {text: document.getElementById("druck").innerText, terminal: sichtbar(document.getElementById("terminal")),
                  knoepfe: [...document.querySelectorAll("button")].filter(sichtbar).map((k) => k.textContent),
                  hintergrund: [farbe(document.body), farbe(document.querySelector("header")),
                                farbe(document.getElementById("druck"))],
                  schrift: getComputedStyle(document.getElementById("druck")).color};
        });
        assert.equal(druck.text.replace(/\n+$/, ""), protokoll.replace(/\n+$/, ""));
        assert.equal(druck.terminal, false);
        assert.deepEqual(druck.knoepfe, []);
        assert.deepEqual(druck.hintergrund, ["rgb(255, 255, 255)", "rgb(255, 255, 255)", "rgb(255, 255, 255)"]);
        assert.equal(druck.schrift, "rgb(0, 0, 0)");
      } finally {
        await kontext.close();
        fs.rmSync(ordner, {recursive: true, force: true});
        fs.rmSync(download, {recursive: true, force: true});
      }
    });
  }

  test("auf einem Telefon (390 x 844) läuft nichts über den Rand, das Terminal hat 80 Spalten", {timeout: 180000}, async () => {
    const kontext = await browser.createBrowserContext();
    try {
      const seite = await kontext.newPage();
      for (const [breite, hoehe] of [[390, 844], [1280, 900]]) {
        await seite.setViewport({width: breite, height: hoehe});
        for (const ziel of ["index.html", "bpgitter-handbuch.html", "bpgitter.html"]) {
          await seite.goto(adresse + ziel);
          if (ziel === "bpgitter.html") {
            await seite.waitForFunction(() => window.nnSitzung?.zustand === "wartet");
            await seite.click("#terminal");
            await seite.keyboard.type("10 8 2 0.1 300 0.1\rk\r");
            await seite.waitForFunction(() => /Zielgebiet[^]*beenden:\r\n$/.test(nnSitzung.mitschrift) &&
                                              nnSitzung.zustand === "wartet", {timeout: 60000});
            const terminal = await seite.evaluate(() => ({spalten: terminal.cols, schrift: terminal.options.fontSize,
                breite: document.querySelector(".xterm-screen").getBoundingClientRect().right,
                umbrochen: [...Array(terminal.buffer.active.length).keys()].some((k) => terminal.buffer.active.getLine(k).isWrapped)}));
            assert.equal(terminal.spalten, 80);
            assert.ok(terminal.breite <= breite, JSON.stringify(terminal));
            assert.equal(terminal.umbrochen, false);
            assert.equal(terminal.schrift, breite === 1280 ? 14 : terminal.schrift);
            assert.ok(terminal.schrift >= 7, JSON.stringify(terminal));
          }
          await seite.screenshot({path: path.join(artefakte, `${ziel.replace(".html", "")}_${breite}.png`), fullPage: true});
          const lage = await seite.evaluate(() => ({breite: document.documentElement.scrollWidth,
              draussen: [...document.querySelectorAll("button, .knopf, a, input:not([hidden])")]
                  .filter((e) => e.getClientRects().length > 0)
                  .filter((e) => { const r = e.getBoundingClientRect(); return r.left < 0 || r.right > innerWidth; })
                  .map((e) => e.textContent || e.id)}));
          assert.equal(lage.breite, breite, ziel);
          assert.deepEqual(lage.draussen, [], ziel);
        }
      }
    } finally {
      await kontext.close();
    }
  });

  test("ein Link bringt die Sitzung mit ihren Dateien in ein frisches Profil und spielt sie dort gleich ab", {timeout: 180000}, async () => {
    const {tasten, dateien} = beispiel("bpgitter", "gitter");
    const ordner = ordner_anlegen(dateien);
    const erwartet = nativ_laufen("bpgitter", tasten, ordner);
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    let link;
    try {
      await seite.click('li[data-beispiel="gitter"] button:nth-of-type(2)');
      await seite.waitForFunction((n) => ablage.namen().length >= n, {}, Object.keys(dateien).length);
      await tippen(seite, tasten);
      await seite.click("#verweis");
      await seite.waitForFunction(() => !document.getElementById("verweisbereich").hidden);
      link = await seite.$eval("#verweisadresse", (e) => e.value);
      assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/bpgitter\.html#experiment=[A-Za-z0-9_-]+$/);
      assert.match(await seite.$eval("#verweishinweis", (e) => e.textContent), /start\.txt/);
    } finally {
      await kontext.close();
    }
    // A fresh profile with a start.txt of its own: the page asks before it replaces it.
    for (const ersetzen of [true, false]) {
      const frisch = await browser.createBrowserContext();
      try {
        const seite = await frisch.newPage();
        const fragen = [];
        seite.on("dialog", (dialog) => {
          fragen.push(dialog.message());
          return ersetzen ? dialog.accept() : dialog.dismiss();
        });
        await seite.goto(adresse + "bpgitter.html");
        await seite.waitForFunction(() => window.nnSitzung?.zustand === "wartet");
        await seite.evaluate(() => ablage.schreiben("start.txt", new TextEncoder().encode("anders\n")));
        // Away first: from the page itself, only the fragment would change, and nothing would load.
        await seite.goto("about:blank");
        await seite.goto(link);
        await warten(seite, 0);
        assert.deepEqual(fragen, ["Das Beispiel ersetzt start.txt. Weiter?"]);
        const start = (await gespeichert(seite))["start.txt"];
        if (!ersetzen) {
          assert.equal(start, "anders\n");
          assert.match(await seite.$eval("#verweishinweis", (e) => e.textContent), /nicht geladen/);
          continue;
        }
        assert.equal(start, fs.readFileSync(path.join(quelle, "examples/bpgitter/start.txt"), "utf8"));
        await seite.evaluate(() => { window.nnAbspielpause = 0; });
        await seite.click('li[data-beispiel="experiment"] button:nth-of-type(1)');
        assert.equal(await ende(seite), erwartet.status);
        assert.equal(await mitschrift(seite), erwartet.text);
        assert.deepEqual(await gespeichert(seite), ordner_lesen(ordner));
      } finally {
        await frisch.close();
      }
    }
    fs.rmSync(ordner, {recursive: true, force: true});
  });

  test("zu große Sitzungen und beschädigte Links werden mit einer Meldung abgelehnt", {timeout: 180000}, async () => {
    const {seite, kontext} = await seite_oeffnen("bpgitter");
    try {
      // Random letters do not compress: 12 KiB of them are far beyond what a link takes.
      await seite.evaluate(() => {
        const zeichen = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        let text = "";
        for (let k = 0; k < 12288; ++k) text += zeichen[Math.floor(Math.random() * zeichen.length)];
        return ablage.schreiben("gross.txt", new TextEncoder().encode(text));
      });
      await tippen(seite, ["2\r", "3\r", "1\r", "0.5\r", "40\r", "0.01\r", "e gross.txt\r"]);
      await seite.click("#verweis");
      await seite.waitForFunction(() => document.getElementById("verweishinweis").textContent !== "");
      assert.match(await seite.$eval("#verweishinweis", (e) => e.textContent), /höchstens 4096 Bytes \(4 KiB\)/);
      assert.equal(await seite.$eval("#verweisbereich", (e) => e.hidden), true);

      for (const kaputt of ["AAAA", "nicht*base64", ""]) {
        await seite.goto(adresse + "bpgitter.html#experiment=" + kaputt);
        await seite.reload();
        await warten(seite, 0);
        assert.match(await seite.$eval("#verweishinweis", (e) => e.textContent), /beschädigt/, kaputt);
        assert.equal(await seite.$('li[data-beispiel="experiment"]'), null);
      }
    } finally {
      await kontext.close();
    }
  });
});

// Every transcript and example of every program, typed the same way, as a measurement (NN_ALLE=1):
// too long for every run. Cases with control characters in their input (echoed as ^X by Linux,
// edited by the page), with folders among their files or with limits of their own are left out.
function alle_faelle() {
  const faelle = [];
  for (const [wurzel, beispiel] of [[path.join(quelle, "tests/transkripte"), false], [path.join(quelle, "examples"), true]]) {
    for (const programm of fs.readdirSync(wurzel).sort()) {
      const ordner = path.join(wurzel, programm);
      if (!fs.statSync(ordner).isDirectory()) continue;
      for (const datei of fs.readdirSync(ordner).filter((d) => d.endsWith(".ein")).sort()) {
        const basis = path.join(ordner, datei.slice(0, -4));
        const eingabe = fs.readFileSync(basis + ".ein", "latin1");
        const dateiordner = beispiel ? ordner : basis + ".dateien";
        const dateien = {};
        let brauchbar = !/[\x00-\x08\x0b-\x1f\x7f-\xff]/.test(eingabe) && !fs.existsSync(basis + ".optionen");
        if (fs.existsSync(dateiordner)) {
          for (const e of fs.readdirSync(dateiordner, {withFileTypes: true})) {
            if (beispiel && /\.(ein|aus)$/.test(e.name)) continue;
            if (!e.isFile()) brauchbar = false;
            else dateien[e.name] = fs.readFileSync(path.join(dateiordner, e.name));
          }
        }
        const stuecke = eingabe.split("\n");
        const tasten = stuecke.slice(0, -1).map((z) => z + "\r");
        if (stuecke[stuecke.length - 1] !== "") tasten.push(stuecke[stuecke.length - 1] + "\x04");
        tasten.push("\x04");
        faelle.push({programm, name: (beispiel ? "examples/" : "") + datei.slice(0, -4), dateien, tasten, brauchbar});
      }
    }
  }
  return faelle;
}

describe("Alle Transkripte und Beispiele", {skip: !process.env.NN_ALLE}, () => {
  for (const fall of process.env.NN_ALLE ? alle_faelle().filter((f) => f.brauchbar) : []) {
    test(`${fall.programm} ${fall.name}`, {timeout: 180000}, async () => {
      const ordner = ordner_anlegen(fall.dateien);
      const erwartet = nativ_laufen(fall.programm, fall.tasten, ordner);
      const {seite, kontext} = await seite_oeffnen(fall.programm);
      try {
        for (const [name, inhalt] of Object.entries(fall.dateien)) {
          await seite.evaluate((n, b) => ablage.schreiben(n, new Uint8Array(b)), name, [...inhalt]);
        }
        await tippen(seite, fall.tasten);
        assert.equal(await mitschrift(seite), erwartet.text);
        assert.equal(await ende(seite), erwartet.status);
      } finally {
        await kontext.close();
        fs.rmSync(ordner, {recursive: true, force: true});
      }
    });
  }
});
