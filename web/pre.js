// Runs before the game in both web programs (emscripten's --pre-js).
if (typeof window === 'undefined' && typeof process === 'object' && typeof require === 'function') {
  // The headless runner under node: its .wasm read from beside it (this emscripten would hand
  // node's fetch a file path), and the machine's environment for getenv (BRINDLECOTE_ASSETS, SDL_*).
  Module.wasmBinary = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
  Module.preRun = [].concat(Module.preRun || [], () => Object.assign(ENV, process.env));
} else {
  // The page: the assets are preloaded at /assets, and the player's data (settings, progress, the
  // analytics queue) lives in the browser's storage, read in before the game starts.
  // The game asks for a copy into the browser's storage after each save (BrowserStorage.h).
  Module.brindlecoteSync = (done) => FS.syncfs(false, done);
  Module.preRun = [].concat(Module.preRun || [], () => {
    ENV.BRINDLECOTE_ASSETS = '/assets';
    ENV.XDG_DATA_HOME = '/save';
    FS.mkdir('/save');
    FS.mount(IDBFS, {}, '/save');
    addRunDependency('save');
    FS.syncfs(true, (error) => {
      if (error) console.warn('brindlecote: the saved data could not be read from the browser: ' + error);
      removeRunDependency('save');
    });
  });
}
