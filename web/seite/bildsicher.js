// Pictures from stored bytes, made so that no stored byte can run as script or markup of the page's
// origin. Every view of an SVG file goes through these functions:
//
//   svg_pruefen(inhalt)             the bytes (Uint8Array) as a checked SVG: {text} (the picture as the
//                                   page serializes it again) or {grund} (why it is refused, German)
//   sicheres_bild(inhalt, alt)      an <img> of the checked picture, or a <p class="hinweis"> with the
//                                   reason it is not shown
//   sicheres_bild_oeffnen(inhalt, name)  the checked picture full size in a new tab, or the reason
//                                   (a string) when it is refused; null when it opened
//
// Two fences: the bytes must parse as SVG of plain drawing elements only (no script, no event handler,
// no foreign object, no reference outside the picture), and what is shown is the parsed and serialized
// picture in an <img>, where a browser runs no script at all, from a blob: URL that is revoked on load
// and on error alike, so that no address of stored bytes outlives the view.
"use strict";

const SVG_NS = "http://www.w3.org/2000/svg";

// The elements of a static drawing; the suite's SVG pictures use a few of them.
const SVG_ELEMENTE = new Set(["svg", "g", "rect", "circle", "ellipse", "line", "polyline", "polygon", "path",
                              "text", "tspan", "title", "desc", "defs"]);

// Whether an attribute value names anything but a place in the same picture.
function verweist_nach_aussen(wert) {
  for (const [, ziel] of wert.matchAll(/url\(\s*['"]?([^)'"]*)/gi)) if (!ziel.trim().startsWith("#")) return true;
  return /@import|expression\s*\(|javascript:/i.test(wert);
}

function svg_pruefen(inhalt) {
  let text;
  try {
    text = new TextDecoder("utf-8", {fatal: true}).decode(inhalt);
  } catch (fehler) {
    return {grund: "Die Datei ist kein Text in UTF-8."};
  }
  const dokument = new DOMParser().parseFromString(text, "image/svg+xml");
  const wurzel = dokument.documentElement;
  if (dokument.getElementsByTagNameNS("*", "parsererror").length > 0 || wurzel === null)
    return {grund: "Die Datei ist kein lesbares SVG-Bild."};
  if (wurzel.namespaceURI !== SVG_NS || wurzel.localName !== "svg")
    return {grund: "Die Datei ist kein SVG-Bild, sondern ein anderes Dokument."};
  for (const knoten of dokument.childNodes) {
    if (knoten.nodeType === Node.PROCESSING_INSTRUCTION_NODE)
      return {grund: "Die Datei enthält eine Verarbeitungsanweisung (<?" + knoten.target + ">)."};
  }
  for (const e of [wurzel, ...wurzel.getElementsByTagName("*")]) {
    if (e.namespaceURI !== SVG_NS || !SVG_ELEMENTE.has(e.localName))
      return {grund: `Die Datei enthält das Element <${e.localName}>, das die Vorschau nicht zeigt.`};
    for (const a of e.attributes) {
      if (/^on/i.test(a.localName)) return {grund: `Die Datei enthält ein Ereignis-Attribut (${a.name}).`};
      if (a.localName === "href" && !a.value.trim().startsWith("#"))
        return {grund: `Die Datei verweist nach außen (${a.name}="${a.value.slice(0, 60)}").`};
      if (verweist_nach_aussen(a.value)) return {grund: `Die Datei verweist nach außen (${a.name}).`};
    }
  }
  if (dokument.doctype) dokument.removeChild(dokument.doctype);
  return {text: new XMLSerializer().serializeToString(dokument)};
}

// A blob: URL of the checked picture for `bild`, revoked as soon as the picture has loaded or failed.
function einmalig_zeigen(bild, text) {
  const url = URL.createObjectURL(new Blob([text], {type: "image/svg+xml"}));
  const freigeben = () => URL.revokeObjectURL(url);
  bild.addEventListener("load", freigeben, {once: true});
  bild.addEventListener("error", freigeben, {once: true});
  bild.src = url;
}

function sicheres_bild(inhalt, alt) {
  const geprueft = svg_pruefen(inhalt);
  if (geprueft.grund !== undefined) {
    const hinweis = document.createElement("p");
    hinweis.className = "hinweis";
    hinweis.textContent = "Das Bild wird nicht gezeigt. " + geprueft.grund;
    return hinweis;
  }
  const bild = document.createElement("img");
  bild.alt = alt;
  einmalig_zeigen(bild, geprueft.text);
  return bild;
}

// The new tab is an empty page of this origin holding only the <img>: no stored byte becomes its markup.
function sicheres_bild_oeffnen(inhalt, name) {
  const geprueft = svg_pruefen(inhalt);
  if (geprueft.grund !== undefined) return geprueft.grund;
  const fenster = window.open("", "_blank");
  if (fenster === null) return "Der Browser hat das neue Fenster verhindert.";
  const d = fenster.document;
  d.title = name;
  d.body.style.cssText = "margin: 0; background: #fff";
  const bild = d.createElement("img");
  bild.alt = name;
  bild.style.cssText = "width: 100vw; height: 100vh; object-fit: contain";
  d.body.append(bild);
  einmalig_zeigen(bild, geprueft.text);
  return null;
}
