// The page's side of the game (linked in front of dashers.js): the saved data
// in IndexedDB, which tab owns it, the text box over the name field, the
// vibration motor, sound after the first tap, the safe area and full screen.
// The C++ side calls in through Module.dashers*; the page's own events call
// the game's exported functions.

// Saved files live in emscripten's IDBFS database (read in at start); each
// save is also put into it at once, in the same task, so a reload right after
// a save finds it. One tab owns the data at a time (a Web Lock); a tab whose
// lock was taken stops saving and says so.
Module.dashersStore = (function () {
  var root = "/persist";
  var lockName = "dashers-profile";
  var store = { owner: false, opened: false, writes: 0, failures: 0 };

  function getDb(then) {
    IDBFS.getDB(root, function (err, db) {
      if (err) return then(err);
      // Clearing the site's data closes the connection: forget it, so the
      // next save opens the (new, empty) database.
      db.onclose = function () {
        if (IDBFS.dbs[root] === db) delete IDBFS.dbs[root];
        sent = {};
      };
      then(null, db);
    });
  }

  // The file and every folder above it up to the root: IDBFS rebuilds the
  // tree from these records, and after a clear there are none left.
  function records(path) {
    var out = [];
    var stat = FS.stat(path);
    out.push([path, { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }]);
    for (var dir = PATH.dirname(path); dir.length >= root.length; dir = PATH.dirname(dir)) {
      var s = FS.stat(dir);
      out.push([dir, { timestamp: s.mtime, mode: s.mode }]);
      if (dir === root) break;
    }
    return out;
  }

  function put(db, recs, retry) {
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      // "The database connection is closing": open it again and go on.
      delete IDBFS.dbs[root];
      sent = {};
      if (retry) return getDb(function (err, fresh) {
        if (err) return failed(err);
        put(fresh, recs, false);
      });
      return failed(e);
    }
    var files = tx.objectStore(IDBFS.DB_STORE_NAME);
    recs.forEach(function (r) { files.put(r[1], r[0]); });
    tx.oncomplete = function () { ++store.writes; };
    tx.onerror = tx.onabort = function () { failed(tx.error); };
    if (tx.commit) tx.commit();
  }

  function failed(e) {
    ++store.failures;
    console.warn("BrowserStorage:: Could not write the saved data: " + (e && e.message || e));
  }

  // Called by the game after it wrote `path` into the page's files. True when
  // the write is on its way to the browser's storage.
  store.save = function (path) {
    if (!store.owner || !store.opened || path.indexOf(root + "/") !== 0) return false;
    var recs;
    try {
      recs = records(path);
    } catch (e) {
      failed(e);
      return false;
    }
    sent[path] = stamp(FS.stat(path));
    var db = IDBFS.dbs[root];
    if (db) put(db, recs, true);
    else getDb(function (err, fresh) { err ? failed(err) : put(fresh, recs, false); });
    return true;
  };

  // Every file changed since it was last put, and the folders: walked and
  // put at once (the files are few and small).
  var sent = {};
  function stamp(st) { return st.mtime.getTime() + ":" + st.size; }
  function changedRecords() {
    var out = [];
    (function walk(dir) {
      var s = FS.stat(dir);
      out.push([dir, { timestamp: s.mtime, mode: s.mode }]);
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = PATH.join2(dir, name), st = FS.stat(path);
        if (FS.isDir(st.mode)) return walk(path);
        if (!FS.isFile(st.mode) || sent[path] === stamp(st)) return;
        sent[path] = stamp(st);
        out.push([path, { timestamp: st.mtime, mode: st.mode, contents: FS.readFile(path) }]);
      });
    })(root);
    return out;
  }

  // Writes every changed file (the pause's save, and the one after each
  // write of the game's): put at once, then the whole folder reconciled
  // (files removed). Skipped by a tab that no longer owns the data, which
  // would move progress backwards.
  store.flush = function () {
    if (!store.owner || !store.opened) return false;
    var recs;
    try {
      recs = changedRecords();
    } catch (e) {
      failed(e);
      return false;
    }
    var db = IDBFS.dbs[root];
    if (db) put(db, recs, true);
    else getDb(function (err, fresh) { err ? failed(err) : put(fresh, recs, false); });
    FS.syncfs(false, function (err) {
      if (!err) return;
      delete IDBFS.dbs[root];
      FS.syncfs(false, function (again) { if (again) failed(again); });
    });
    return true;
  };

  function readIn() {
    try {
      FS.mkdir(root);
      FS.mount(IDBFS, {}, root);
    } catch (e) {
      Module.dashersStorage = 2;
      return;
    }
    FS.syncfs(true, function (err) {
      store.opened = !err;
      Module.dashersStorage = err ? 2 : 1;
    });
  }

  function own(lock) {
    store.owner = true;
    hideElsewhere();
    readIn();
    // Held until the page goes or another tab takes the game over.
    return new Promise(function () {});
  }

  function lost() {
    store.owner = false;
    if (Module.calledRun && Module._dashers_page_hidden) Module._dashers_page_hidden();
    showElsewhere(function () {
      sessionStorage.setItem("dashers-take-over", "1");
      location.reload();
    });
  }

  // Starts the read-in once this tab owns the data.
  store.open = function () {
    Module.dashersStorage = 0;
    if (!navigator.locks) {
      store.owner = true;
      return readIn();
    }
    var takeOver = sessionStorage.getItem("dashers-take-over") === "1";
    sessionStorage.removeItem("dashers-take-over");
    var ask = function (options) {
      return navigator.locks.request(lockName, options, function (lock) {
        if (!lock) {
          showElsewhere(function () { ask({ steal: true }).catch(lost); });
          return;
        }
        return own(lock);
      });
    };
    ask(takeOver ? { steal: true } : { ifAvailable: true }).catch(lost);
  };

  function showElsewhere(takeOver) {
    var box = document.getElementById("elsewhere");
    if (!box) return;
    box.hidden = false;
    document.getElementById("take-over").onclick = takeOver;
  }
  function hideElsewhere() {
    var box = document.getElementById("elsewhere");
    if (box) box.hidden = true;
  }
  return store;
})();

// The text box over the game's one-line field: a phone opens its keyboard
// only for a real text element. It stands over the field whenever the field
// is on screen, so the tap lands on it; its text goes to the game as it
// changes, and the game's text comes back when it changes there.
Module.dashersText = (function () {
  var box = null;
  var shown = false;
  function make() {
    box = document.createElement("input");
    box.type = "text";
    box.id = "name-entry";
    box.autocomplete = "off";
    box.spellcheck = false;
    box.setAttribute("aria-label", "Your name");
    box.setAttribute("enterkeyhint", "done");
    document.body.appendChild(box);
    // The game reads keys from the window; typing here is the box's alone.
    ["keydown", "keypress", "keyup"].forEach(function (type) {
      box.addEventListener(type, function (e) {
        e.stopPropagation();
        if (type !== "keydown") return;
        if (e.key === "Enter") {
          e.preventDefault();
          finish(false);
        } else if (e.key === "Escape") {
          e.preventDefault();
          finish(true);
        }
      });
    });
    box.addEventListener("focus", function () { Module._dashers_text_focus(); });
    box.addEventListener("input", function () { Module.ccall("dashers_text_changed", null, ["string"], [box.value]); });
    box.addEventListener("blur", function () { Module._dashers_text_finish(0); });
  }
  function finish(cancel) {
    Module._dashers_text_finish(cancel ? 1 : 0);
    box.blur();
  }
  return {
    // Where the field is, in fractions of the canvas from its top left;
    // width 0 takes the box away.
    place: function (left, top, width, height, limit) {
      if (!box) make();
      shown = width > 0;
      box.style.display = shown ? "block" : "none";
      if (!shown) {
        if (document.activeElement === box) box.blur();
        return;
      }
      box.style.left = left * 100 + "%";
      box.style.top = top * 100 + "%";
      box.style.width = width * 100 + "%";
      box.style.height = height * 100 + "%";
      box.style.fontSize = Math.max(12, Math.round(height * window.innerHeight * 0.4)) + "px";
      if (limit > 0) box.maxLength = limit;
    },
    // The game's text (a cut to the limit, a cancel, a load).
    set: function (text) {
      if (!box) make();
      if (box.value !== text) box.value = text;
    },
    // The game ended the edit (a tap elsewhere).
    release: function () {
      if (box && document.activeElement === box) box.blur();
    },
  };
})();

// The canvas's pixels a point: the game's resolution scale sets it (the
// screen's own up to a cap on the canvas's pixels, lower while frames come
// late); until it has, the screen's own.
Module.dashersPixelRatio = function () {
  var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1;
  return Module.dashersCanvasRatio ? Math.min(ratio, Module.dashersCanvasRatio) : ratio;
};

// A medium pulse of the vibration motor, where there is one.
Module.dashersVibrate = function (ms) {
  if (navigator.vibrate) navigator.vibrate(ms);
};

// CSS safe-area insets in CSS pixels: top, right, bottom, left.
Module.dashersSafeArea = (function () {
  var probe = null;
  return function () {
    if (!probe) {
      probe = document.createElement("div");
      probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
        "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
        "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
      document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    return [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft].map(function (v) { return parseFloat(v) || 0; });
  };
})();

// Mobile browsers start sound only from a tap or a click (touchstart does
// not count); on phones the first tap also asks for full screen and the
// portrait turn, where the browser allows.
(function () {
  var askedFullScreen = false;
  function resume() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === "suspended") ctx.resume();
  }
  function fullScreen() {
    if (askedFullScreen || !matchMedia("(pointer: coarse)").matches) return;
    askedFullScreen = true;
    var el = document.documentElement;
    if (!el.requestFullscreen || document.fullscreenElement) return;
    el.requestFullscreen({ navigationUI: "hide" }).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("portrait");
    }).catch(function () {});
  }
  ["touchend", "pointerup", "click", "keydown"].forEach(function (type) {
    window.addEventListener(type, function (e) {
      resume();
      if (type !== "keydown" && e.target && e.target.id !== "name-entry") fullScreen();
    }, true);
  });
})();

// A new pixel ratio (the page moved to another screen, a zoom) fires no
// resize of its own, nor always a media query change; the game's canvas
// follows it as it follows a resize.
(function () {
  var ratio = window.devicePixelRatio;
  setInterval(function () {
    if (window.devicePixelRatio === ratio) return;
    ratio = window.devicePixelRatio;
    window.dispatchEvent(new Event("resize"));
  }, 250);
})();
