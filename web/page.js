// The page around the game: the canvas, the first input (sound, and on a phone fullscreen and
// landscape), links and sharing, the saved data's copies into the browser's storage, offline play.
'use strict';
(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  // A link to the page may set the seed (digits only), as --seed does on the desktop; nothing else.
  const args = [];
  const seed = new URLSearchParams(location.search).get('seed');
  if (seed !== null && /^\d{1,10}$/.test(seed)) args.push('--seed', seed);

  // What the game asks of the page. Tests put stand-ins in place of openLink and share.
  const page = (window.brindlecotePage = {
    // The game asks only for its own addresses (checked before this is called); each opens in a
    // new tab that cannot reach back into this one.
    openLink(url) {
      window.open(url, '_blank', 'noopener,noreferrer');
    },
    // The phone's share sheet where the browser has one, the clipboard otherwise.
    share(text) {
      if (navigator.share) return navigator.share({ text }).catch(() => page.copy(text));
      return page.copy(text);
    },
    copy(text) {
      return navigator.clipboard ? navigator.clipboard.writeText(text).catch(() => {}) : Promise.resolve();
    },
    // Frames drawn, and when the first one was (milliseconds after the page began to load).
    frames: 0,
    firstFrameMs: 0,
  });

  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onRuntimeInitialized() {
      if (status) status.remove();
      // The game starts right after this and its loop runs at the animation frames from the next
      // one on: the second frame counted here is the first the game has drawn.
      const count = () => {
        if (++page.frames === 2) page.firstFrameMs = performance.now();
        requestAnimationFrame(count);
      };
      requestAnimationFrame(count);
    },
  };

  // Browsers start sound only after an input. On a phone the first tap also asks for fullscreen and
  // a landscape screen, where the browser allows.
  let askedFullscreen = false;
  const onInput = () => {
    if (!askedFullscreen && matchMedia('(pointer: coarse)').matches) {
      askedFullscreen = true;
      const root = document.documentElement;
      if (root.requestFullscreen && !document.fullscreenElement) {
        root
          .requestFullscreen({ navigationUI: 'hide' })
          .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
          .catch(() => {});
      }
    }
  };
  for (const type of ['pointerdown', 'touchstart', 'keydown']) {
    window.addEventListener(type, onInput, { capture: true, passive: true });
  }
  // SDL resumes its audio context once, at the first touchstart, mousedown or keydown; but a touch
  // lets a page start sound only when it ends. So the page asks again at each input that may,
  // until the sound runs (the game's call waits for it).
  const resumeSound = () => {
    const context = window.Module.SDL2 && window.Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume().catch(() => {});
  };
  for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown']) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }

  // The game copies its data into the browser's storage after each save; leaving the page copies
  // whatever else changed (the analytics queue).
  const persist = () => {
    if (window.Module.brindlecoteSync) window.Module.brindlecoteSync(() => {});
  };
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') persist();
  });
  window.addEventListener('pagehide', persist);

  // Installable and playable offline once loaded.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((error) => console.warn('brindlecote: offline play is off: ' + error));
  }
})();
