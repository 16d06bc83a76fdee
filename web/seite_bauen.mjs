// Writes the folder of the web edition: index.html with every program of the list, a page per program
// with its terminal, files and examples, each program's German manual page as HTML (NAME-handbuch.html),
// and everything they load (the programs' scripts with their
// WebAssembly, xterm.js, the examples as a script), so that the folder needs nothing from elsewhere and
// also works opened as files, where a page may not fetch its neighbours.
//
//   node seite_bauen.mjs QUELLE PROGRAMME.TXT BIN AUS
//
// QUELLE is the source tree, PROGRAMME.TXT the list of programs, BIN the folder of the built NAME.js,
// AUS the folder to write.
import fs from "node:fs";
import path from "node:path";
import {fileURLToPath} from "node:url";

const [quelle, programmliste, bin, aus] = process.argv.slice(2);
const hier = path.dirname(fileURLToPath(import.meta.url));
const programme = fs.readFileSync(programmliste, "utf8").split("\n").filter((z) => z !== "");

const html = (text) => String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                                   .replace(/"/g, "&quot;");

// ---- The manual pages: roff as tools/handbuch_erzeugen writes it, as HTML ----

// The named characters and escapes the pages use; any other is refused, so that a new one in the
// generator stops the build instead of showing up as a backslash on the page.
const ROFF_ZEICHEN = {"(:a": "ä", "(:o": "ö", "(:u": "ü", "(:A": "Ä", "(:O": "Ö", "(:U": "Ü", "(ss": "ß",
                      "(Bq": "„", "(lq": "“", "(em": "—", "(en": "–", "-": "-", "e": "\\", "&": ""};
const ROFF_SCHRIFT = {B: "b", I: "i"};

// A line of roff text as HTML: characters escaped, \fB and \fI bold and italic until \fP or \fR.
function roff_zeile(zeile, wo) {
  let aus = "";
  let schrift = null;
  const ende = () => { if (schrift !== null) aus += `</${schrift}>`; schrift = null; };
  for (let k = 0; k < zeile.length; ++k) {
    if (zeile[k] !== "\\") {
      aus += html(zeile[k]);
      continue;
    }
    const rest = zeile.slice(k + 1);
    const font = /^f([BIPR])/.exec(rest);
    if (font) {
      ende();
      if (ROFF_SCHRIFT[font[1]]) {
        schrift = ROFF_SCHRIFT[font[1]];
        aus += `<${schrift}>`;
      }
      k += 2;
      continue;
    }
    const name = rest.startsWith("(") ? rest.slice(0, 3) : rest[0];
    if (!(name in ROFF_ZEICHEN)) throw new Error(`${wo}: unbekannte roff-Sequenz \\${name}`);
    aus += html(ROFF_ZEICHEN[name]);
    k += name.length;
  }
  ende();
  return aus;
}

// The arguments of a macro line, "quoted" ones with their blanks.
function roff_argumente(text) {
  return [...text.matchAll(/"([^"]*)"|(\S+)/g)].map((t) => t[1] ?? t[2]);
}

// The German manual page of `name` as the body of an HTML page: .SH a heading, .PP a paragraph, .TP a
// term and its text, .B bold, .nf/.fi with .RS/.RE an indented block kept line by line. Another
// program's page named in the text (\fBNAME\fP(1)) becomes a link to it.
function handbuch_html(name) {
  const datei = path.join(quelle, "man/de", name + ".1");
  const zeilen = fs.readFileSync(datei, "utf8").replace(/\n$/, "").split("\n");
  const teile = [];
  let kopf = null;
  let block = null;  // the open block: {art: "p" | "dl" | "pre", zeilen: [...]}, dl with {dt, dd}
  let begriff = false;  // the next line is a .TP's term
  const schliessen = () => {
    if (block === null) return;
    if (block.art === "p") teile.push(`<p>${block.zeilen.join(" ")}</p>`);
    if (block.art === "pre") teile.push(`<pre>${block.zeilen.join("\n")}</pre>`);
    if (block.art === "dl") {
      teile.push("<dl>" + block.eintraege.map((e) => `<dt>${e.dt}</dt><dd>${e.dd.join(" ")}</dd>`).join("") + "</dl>");
    }
    block = null;
  };
  zeilen.forEach((zeile, nummer) => {
    const wo = `${datei}:${nummer + 1}`;
    const makro = /^\.(\S+)\s*(.*)$/.exec(zeile);
    if (makro === null) {
      const text = roff_zeile(zeile, wo);
      if (begriff) {
        block.eintraege.push({dt: text, dd: []});
        begriff = false;
      } else if (block?.art === "dl") {
        block.eintraege[block.eintraege.length - 1].dd.push(text);
      } else if (block?.art === "pre") {
        block.zeilen.push(text);
      } else {
        if (block === null) block = {art: "p", zeilen: []};
        block.zeilen.push(text);
      }
      return;
    }
    const [, was, rest] = makro;
    if (was === "TH") {
      const [titel, abschnitt, datum, herkunft, buch] = roff_argumente(rest);
      kopf = {titel: `${titel}(${abschnitt})`, datum, herkunft, buch};
    } else if (was === "nh" || was === "RS" || was === "RE") {
      // No hyphenation; the indented block is always a .nf block, which the page indents itself.
    } else if (was === "SH") {
      schliessen();
      teile.push(`<h2>${roff_zeile(rest, wo)}</h2>`);
    } else if (was === "PP") {
      schliessen();
    } else if (was === "TP") {
      if (block?.art !== "dl") {
        schliessen();
        block = {art: "dl", eintraege: []};
      }
      begriff = true;
    } else if (was === "B") {
      const text = `<b>${roff_zeile(rest, wo)}</b>`;
      if (begriff) {
        block.eintraege.push({dt: text, dd: []});
        begriff = false;
      } else if (block?.art === "dl") {
        block.eintraege[block.eintraege.length - 1].dd.push(text);
      } else {
        if (block === null) block = {art: "p", zeilen: []};
        block.zeilen.push(text);
      }
    } else if (was === "nf") {
      schliessen();
      block = {art: "pre", zeilen: []};
    } else if (was === "fi") {
      schliessen();
    } else {
      throw new Error(`${wo}: unbekanntes roff-Makro .${was}`);
    }
  });
  schliessen();
  if (kopf === null) throw new Error(`${datei}: keine Zeile .TH`);
  const text = teile.join("\n").replace(/<b>([a-z0-9]+)<\/b>\(1\)/g, (ganz, n) =>
      programme.includes(n) ? `<a href="${n}-handbuch.html"><b>${n}</b>(1)</a>` : ganz);
  return {kopf, text};
}

// The one line on the program from the NAME section of its German manual page.
function beschreibung(name) {
  const seite = fs.readFileSync(path.join(quelle, "man/de", name + ".1"), "utf8").split("\n");
  const nummer = seite.findIndex((z) => z.startsWith(".SH NAME")) + 1;
  const zeile = seite[nummer] ?? "";
  return roff_zeile(zeile.replace(/^\S+\s*\\-\s*/, ""), `man/de/${name}.1:${nummer + 1}`);
}

// The commands of the program's menu table (constexpr Befehl befehle[] in its source) with the line the
// help h shows for each, then h and b, which the menu shell adds.
function befehle(name) {
  const quelltext = fs.readFileSync(path.join(quelle, "programme", name, name + ".cpp"), "utf8");
  const anfang = quelltext.indexOf("Befehl befehle[]");
  if (anfang < 0) throw new Error(`${name}.cpp: keine Befehlstabelle (constexpr Befehl befehle[])`);
  const tabelle = quelltext.slice(anfang);
  const eintrag = /\{'(.)',\s*"([^"]*)",\s*((?:"(?:[^"\\]|\\.)*"\s*)+),/g;
  const liste = [];
  for (const [, buchstabe, wort, texte] of tabelle.slice(0, tabelle.indexOf("};")).matchAll(eintrag))
    liste.push([buchstabe, wort, [...texte.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((t) => t[1]).join("")]);
  if (liste.length === 0) throw new Error(`${name}.cpp: die Befehlstabelle ist leer oder unlesbar`);
  liste.push(["h", "hilfe", "zeigt diese Hilfe"], ["b", "beenden", "beendet das Programm"]);
  return liste;
}

// What a page may load: its own scripts (and the WebAssembly they compile), its own styles and the
// inline styles xterm.js sets, pictures of its own and from blob: URLs (the checked SVG pictures), and
// the program's WebAssembly, which its script holds as a data: URL and fetches.
const SICHERHEIT = "default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; " +
                   "img-src 'self' blob: data:; connect-src data:; base-uri 'none'; form-action 'none'";

// Two layers of units joined by lines, in the colours of the pages' header.
const SINNBILD = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">
<rect width="32" height="32" rx="6" fill="#2c4a6b"/>
<g stroke="#cfe3ff" stroke-width="1.5"><path d="M9 9L23 16M9 16L23 16M9 23L23 16M9 9L23 23M9 16L23 23M9 23L23 23M9 9L23 9M9 16L23 9M9 23L23 9"/></g>
<g fill="#fff"><circle cx="9" cy="9" r="3"/><circle cx="9" cy="16" r="3"/><circle cx="9" cy="23" r="3"/>
<circle cx="23" cy="9" r="3"/><circle cx="23" cy="16" r="3"/><circle cx="23" cy="23" r="3"/></g>
</svg>
`;

function seite(titel, koerper, attribute = "", skripte = []) {
  return `<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="${SICHERHEIT}">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>${html(titel)}</title>
<link rel="icon" href="favicon.svg" type="image/svg+xml">
<link rel="stylesheet" href="xterm.css">
<link rel="stylesheet" href="seite.css">
</head>
<body${attribute}>
${koerper}
${skripte.map((s) => `<script src="${s}"></script>`).join("\n")}
</body>
</html>
`;
}

function startseite() {
  const zeilen = programme.map((name) =>
      `  <li><a href="${name}.html">${name}</a> – ${beschreibung(name)} ` +
      `<a class="handbuch" href="${name}-handbuch.html">Handbuch</a></li>`).join("\n");
  return seite("Neuronale Netze – die Programme im Browser", `<header>
<h1>Neuronale Netze</h1>
<p>Kleine Programme zum Lernen und Ausprobieren neuronaler Netze, genau wie auf der Konsole:
derselbe Dialog, dasselbe Menü, dieselben Zahlen und dieselben Dateien. Sie laufen ganz im Browser,
ohne Installation und ohne Verbindung zu einem anderen Rechner.</p>
</header>
<main class="text">
<h2>Die Programme</h2>
<ul class="programme">
${zeilen}
</ul>
<p>Jede Seite zeigt das Programm in einem Terminal. Man tippt die Antworten und Menübuchstaben wie an
einer Linux-Konsole und drückt Enter; die Rücktaste korrigiert die Zeile. <kbd>Strg</kbd>+<kbd>D</kbd>
(oder der Knopf „Eingabe beenden“) beendet die Eingabe, <kbd>Strg</kbd>+<kbd>C</kbd> bricht das
Programm ab. Rechts stehen die Dateien und die Beispiele des Programms: ein Klick auf „Abspielen“
lädt die Dateien eines Beispiels und tippt es Zeile für Zeile ein.</p>

<h2>Für Lehrerinnen und Lehrer</h2>
<h3>Veröffentlichen</h3>
<p>Der ganze Ordner (diese Seite <code>index.html</code> mit allen Dateien daneben) ist die Ausgabe für
den Browser. Man kopiert ihn unverändert auf einen beliebigen Webspace, etwa den der Schule oder einer
Lernplattform, und gibt den Schülerinnen und Schülern die Adresse von <code>index.html</code>. Der Server
muss nichts können außer Dateien ausliefern; es gibt keine Anmeldung, und es wird nichts an einen
Server geschickt.</p>
<h3>Ohne Netz</h3>
<p>Vom USB-Stick oder einer lokalen Festplatte öffnet man <code>index.html</code> mit einem Doppelklick.
Chrome, Edge und Firefox führen die Programme so aus. Speichert ein Browser so geöffnete Seiten
nicht, sagt die Seite des Programms das; die Dateien gelten dann nur bis zum Schließen der Seite.</p>
<p class="hinweis">Vorsicht: So geöffnet teilen sich alle Dateien, die der Browser von der Festplatte
oder einem USB-Stick öffnet, denselben Speicher. Eine fremde HTML- oder SVG-Datei, die man auf diese Weise
öffnet, etwa einen Download, kann die Dateien der Programme lesen und verändern. Sicherer und
zuverlässiger ist ein kleiner Webserver auf dem eigenen Rechner, etwa <code>python3 -m http.server</code>
im Ordner und dann <code>http://localhost:8000/</code>: dann gehört der Speicher dieser Adresse allein.</p>
<h3>Was wo gespeichert wird</h3>
<p>Gewichtsdateien (Befehl <code>s</code>), SVG-Bilder (Befehl <code>p</code>), Tabellen für die
Tabellenkalkulation (Befehl <code>d</code>), verrauschte Bilder (Befehl <code>r</code>), hochgeladene
Bilddateien und die Dateien der Beispiele liegen im Speicher des Browsers (IndexedDB) auf dem Gerät, auf dem er
läuft, getrennt für jede Adresse, unter der der Ordner geöffnet wird. Alle Programme sehen dieselben
Dateien, wie in einem gemeinsamen Ordner, so dass eine Datei von <code>bpgitter</code> auch in
<code>bpassoz</code> eingelesen werden kann. Die Dateien bleiben beim Neuladen und nach einem Neustart
des Browsers erhalten. Sie verlassen das Gerät nur, wenn man sie herunterlädt.</p>
<h3>Löschen</h3>
<p>Auf jeder Programmseite löscht der Knopf „Löschen“ eine Datei und „Alle Dateien löschen“ alle.
Ganz entfernt man alles über die Einstellungen des Browsers („Websitedaten löschen“ bzw.
„Cookies und Websitedaten“ für die Adresse des Ordners). Ein privates Fenster vergisst die Dateien
beim Schließen von selbst.</p>
<h2>Die Handbücher</h2>
<p>Jedes Programm hat ein Handbuch, dasselbe wie <code>man</code> auf der Konsole zeigt: der Dialog, die
Befehle, die Dateien und die Meldungen. Es steht hier als Seite neben dem Programm:</p>
<ul class="handbuecher">
${programme.map((name) => `  <li><a href="${name}-handbuch.html">${name}(1)</a></li>`).join("\n")}
</ul>
</main>
`, ' class="startseite"');
}

function programmseite(name) {
  return seite(`${name} – Neuronale Netze`, `<header>
<nav><a href="index.html">← Alle Programme</a> · <a href="${name}-handbuch.html">Handbuch von ${name}</a></nav>
<h1>${name}</h1>
<p>${beschreibung(name)}</p>
</header>
<main class="programm">
<section class="terminalbereich">
<div id="terminal"></div>
<pre id="druck"></pre>
<div id="zustand">
<span id="zustandstext">Das Programm wird geladen ...</span>
<button id="eof" type="button" title="Wie Strg-D am Anfang einer Zeile">Eingabe beenden (Strg-D)</button>
<button id="neustart" type="button">Neu starten</button>
</div>
<div id="ende" hidden><span id="endetext"></span> <button id="nochmal" type="button">Noch einmal starten</button></div>
<div id="sitzung" class="knoepfe">
<button id="protokoll" type="button" title="Alles, was das Programm ausgegeben hat und was ihm getippt wurde, wie das Protokoll von -p">Sitzung herunterladen</button>
<button id="verweis" type="button" title="Eine Adresse, die diese Seite mit den getippten Zeilen und den Dateien der Sitzung öffnet">Als Link weitergeben</button>
</div>
<div id="verweisbereich" hidden>
<input id="verweisadresse" type="text" readonly aria-label="Link zu dieser Sitzung">
</div>
<p id="verweishinweis" class="hinweis"></p>
<figure id="bild" hidden>
<figcaption><span id="bildname"></span> <button id="bildgross" type="button">In voller Größe</button></figcaption>
<div id="bildinhalt"></div>
</figure>
<dialog id="bildfenster">
<p class="knoepfe"><span id="bildfenstername"></span> <button id="bildzu" type="button">Schließen</button></p>
<div id="bildfensterinhalt"></div>
</dialog>
</section>
<aside class="seitenleiste">
<section id="dateien">
<h2>Dateien</h2>
<p id="speicherhinweis" class="hinweis" hidden>Dieser Browser speichert hier keine Dateien: sie gehen
beim Schließen oder Neuladen der Seite verloren. Mit einem Webserver (siehe Startseite) bleiben sie.</p>
<p id="dateihinweis_lokal" class="hinweis" hidden>Als Datei geöffnet (etwa vom USB-Stick) teilt diese Seite
ihren Speicher mit jeder Datei, die der Browser von der Festplatte öffnet: eine fremde HTML- oder SVG-Datei,
so geöffnet, kann diese Dateien lesen und verändern. Sicherer ist ein kleiner Webserver (siehe
<a href="index.html">Startseite</a>).</p>
<p id="keinedateien">Noch keine Dateien.</p>
<ul id="dateiliste"></ul>
<p class="knoepfe">
<label class="knopf">Hochladen <input id="hochladen" type="file" multiple hidden></label>
<button id="alleloeschen" type="button">Alle Dateien löschen</button>
</p>
<p id="dateihinweis" class="hinweis"></p>
<div id="vorschau"></div>
</section>
<section id="beispiele">
<h2>Beispiele</h2>
<ul id="beispielliste"></ul>
</section>
<section id="befehle">
<h2>Befehle</h2>
<p>Ein Buchstabe oder sein Menüwort, danach Enter; <code>h</code> zeigt dies im Programm. Alles
Weitere steht im <a href="${name}-handbuch.html">Handbuch</a>.</p>
<dl>
${befehle(name).map(([b, wort, text]) => `<dt><code>${html(b)}</code> ${html(wort)}</dt><dd>${html(text)}</dd>`).join("\n")}
</dl>
</section>
</aside>
</main>
`, ` data-programm="${name}"`,
              ["xterm.js", "beispiele.js", "ablage.js", "bildsicher.js", "zeilendisziplin.js", `${name}.js`,
               "programm.js"]);
}

function handbuchseite(name) {
  const {kopf, text} = handbuch_html(name);
  return seite(`${name}(1) – Handbuch – Neuronale Netze`, `<header>
<nav><a href="index.html">← Alle Programme</a> · <a href="${name}.html">${name} im Browser</a></nav>
<h1>${html(kopf.titel)}</h1>
<p>${html(kopf.buch)} · ${html(kopf.herkunft)} · ${html(kopf.datum)}</p>
</header>
<main class="text handbuch">
${text}
</main>
`, ' class="handbuchseite"');
}

// Each program's examples: the typed script and the files beside it (the expected output stays out).
function beispiele() {
  const alle = {};
  for (const name of programme) {
    const ordner = path.join(quelle, "examples", name);
    const eintraege = fs.existsSync(ordner) ? fs.readdirSync(ordner).sort() : [];
    const dateien = {};
    for (const datei of eintraege) {
      if (!/\.(ein|aus)$/.test(datei)) dateien[datei] = fs.readFileSync(path.join(ordner, datei), "utf8");
    }
    alle[name] = eintraege.filter((d) => d.endsWith(".ein")).map((d) => {
      const eingabe = fs.readFileSync(path.join(ordner, d), "utf8");
      // The files the script names, so that loading one example does not bring its neighbours'.
      const woerter = new Set(eingabe.split(/\s+/));
      const eigene = Object.fromEntries(Object.entries(dateien).filter(([n]) => woerter.has(n)));
      return {name: d.replace(/\.ein$/, ""), eingabe, dateien: eigene};
    });
  }
  return "// The examples of every program (generated from examples/).\nwindow.NN_BEISPIELE = " +
         JSON.stringify(alle, null, 1) + ";\n";
}

fs.mkdirSync(aus, {recursive: true});
const module = path.join(hier, "node_modules");
fs.copyFileSync(path.join(module, "@xterm/xterm/lib/xterm.js"), path.join(aus, "xterm.js"));
fs.copyFileSync(path.join(module, "@xterm/xterm/css/xterm.css"), path.join(aus, "xterm.css"));
for (const datei of ["ablage.js", "bildsicher.js", "zeilendisziplin.js", "programm.js", "seite.css"])
  fs.copyFileSync(path.join(hier, "seite", datei), path.join(aus, datei));
fs.writeFileSync(path.join(aus, "beispiele.js"), beispiele());
fs.writeFileSync(path.join(aus, "favicon.svg"), SINNBILD);
fs.writeFileSync(path.join(aus, "index.html"), startseite());
for (const name of programme) {
  fs.copyFileSync(path.join(bin, name + ".js"), path.join(aus, name + ".js"));
  fs.writeFileSync(path.join(aus, name + ".html"), programmseite(name));
  fs.writeFileSync(path.join(aus, name + "-handbuch.html"), handbuchseite(name));
}
