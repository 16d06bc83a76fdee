// Standard input of the console reader in the browser. The page sets Module.zeileLesen(groesse): a
// promise of the next line from its terminal (at most groesse bytes, its line end included), or of no
// bytes at the end of input. Asyncify suspends the program while it waits, so the page goes on.
// During a long computation the program calls nn_seite_atmen about every 40 ms: the page's
// Module.atmen() shows the output so far and waits a frame; its promise gives whether Ctrl-C was typed.
mergeInto(LibraryManager.library, {
  nn_seite_atmen: function () {
    return Asyncify.handleAsync(async function () {
      return (await Module['atmen']()) ? 1 : 0;
    });
  },
  nn_terminal_lesen: function (ziel, groesse) {
    return Asyncify.handleAsync(async function () {
      const zeile = await Module['zeileLesen'](groesse);
      HEAPU8.set(zeile, ziel);
      return zeile.length;
    });
  },
});
