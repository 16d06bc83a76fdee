// Standard input of the console reader in the browser. The page sets Module.zeileLesen(groesse): a
// promise of the next line from its terminal (at most groesse bytes, its line end included), or of no
// bytes at the end of input. Asyncify suspends the program while it waits, so the page goes on.
mergeInto(LibraryManager.library, {
  nn_terminal_lesen: function (ziel, groesse) {
    return Asyncify.handleAsync(async function () {
      const zeile = await Module['zeileLesen'](groesse);
      HEAPU8.set(zeile, ziel);
      return zeile.length;
    });
  },
});
