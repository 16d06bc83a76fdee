// fsync in the browser: the page's working folder lives in memory, and only the page's storage
// (IndexedDB) keeps it. The page sets Module.dateiSichern(pfad, ordner): a promise of whether the file
// (or, for a folder, every changed file in it) is now in the storage. A save syncs its new file and then
// the folder it was named in, so it learns of a failed store as of a failed sync and reports it as its
// own. Asyncify suspends the program meanwhile; without the page's function nothing is to be done.
mergeInto(LibraryManager.library, {
  fd_sync__deps: ['$SYSCALLS', '$FS'],
  fd_sync: function (fd) {
    var stream;
    try {
      stream = SYSCALLS.getStreamFromFD(fd);
    } catch (fehler) {
      return fehler.errno;
    }
    return Asyncify.handleAsync(async function () {
      var sichern = Module['dateiSichern'];
      if (!sichern) return 0;
      return (await sichern(stream.path, FS.isDir(stream.node.mode))) ? 0 : {{{ cDefine('EIO') }}};
    });
  },
});
