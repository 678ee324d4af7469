// Starts the web edition: checks the browser, fetches the fonts and pictures into the module's file system,
// loads the module, and says plainly (in Czech and English) when something fails or when the program ends.
var SmiralumStart = (function () {
  "use strict";
  const status = document.getElementById("status");
  let failed = false;

  function say(czech, english, restart) {
    status.hidden = false;
    status.textContent = "";
    const cs = document.createElement("p");
    cs.lang = "cs";
    cs.textContent = czech;
    const en = document.createElement("p");
    en.lang = "en";
    en.textContent = english;
    status.append(cs, en);
    if (restart) {
      const again = document.createElement("button");
      again.type = "button";
      again.textContent = "Spustit znovu / Start again";
      again.addEventListener("click", () => location.reload());
      status.appendChild(again);
      again.focus();
    }
  }
  function fail(czech, english) {
    if (failed) return;
    failed = true;
    const desk = document.getElementById("desk");
    if (desk) desk.hidden = true;  // nothing stays half drawn
    say(czech, english, true);
    document.documentElement.dataset.state = "failed";
  }

  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    fail("Tento prohlížeč neumí WebAssembly, a proto v něm Smiralum nepoběží. Zkuste jiný nebo novější prohlížeč.",
         "This browser has no WebAssembly, so Smiralum cannot run in it. Please try another or a newer browser.");
    return { ended: function () {} };
  }
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(function () { /* offline use is a bonus, not a need */ });
  }

  // The module is fetched and compiled from the start, beside the pictures and the script that runs it: it is
  // the longest step of start-up (bench/README.md).
  function compileFetched() {
    return fetch("smiralum.wasm").then(function (r) {
      if (!r.ok) throw new Error("smiralum.wasm: " + r.status);
      return r.arrayBuffer();
    }).then(WebAssembly.compile);
  }
  // A server that does not call the module application/wasm gets it compiled the slower way.
  const compiled = WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(fetch("smiralum.wasm")).catch(compileFetched)
    : compileFetched();
  compiled.catch(function (e) {
    fail("Smiralum se nepodařilo spustit: jeho modul se nenačetl (" + e.message + ").",
         "Smiralum could not start: its module did not load (" + e.message + ").");
  });

  // The script that runs the module, asked for before the pictures so that it does not queue behind them; it
  // runs after this one has set up Module.
  const script = document.createElement("script");
  script.src = "smiralum.js";
  script.onerror = function () {
    fail("Smiralum se nepodařilo načíst (smiralum.js). Zkontrolujte připojení a zkuste to znovu.",
         "Smiralum could not be loaded (smiralum.js). Check the connection and try again.");
  };
  document.body.appendChild(script);

  function fetchBytes(path) {
    return fetch(path).then(function (response) {
      if (!response.ok) throw new Error(path + ": " + response.status);
      return response.arrayBuffer();
    }).then(function (buffer) { return new Uint8Array(buffer); });
  }
  // The files of a tar archive (the build writes it in the GNU form with short names), each checked against its
  // header's checksum, so that a damaged or cut-off download is told rather than handed to the program.
  function untar(bytes, folder) {
    const ascii = function (at, length) {
      let text = "";
      for (let i = at; i < at + length && bytes[i] !== 0; ++i) text += String.fromCharCode(bytes[i]);
      return text;
    };
    const files = [];
    for (let at = 0; ; ) {
      if (at + 512 > bytes.length) throw new Error(folder + ".tar is cut off");
      let sum = 0, empty = true;
      for (let i = at; i < at + 512; ++i) {
        sum += i >= at + 148 && i < at + 156 ? 32 : bytes[i];
        if (bytes[i] !== 0) empty = false;
      }
      if (empty) return files;  // the archive's end
      const size = parseInt(ascii(at + 124, 12), 8);
      if (parseInt(ascii(at + 148, 8), 8) !== sum || !(size >= 0) || at + 512 + size > bytes.length)
        throw new Error(folder + ".tar is damaged");
      const type = bytes[at + 156];
      if (type === 0 || type === 48 /* "0": a file */)
        files.push([folder + "/" + ascii(at, 100), bytes.subarray(at + 512, at + 512 + size)]);
      at += 512 + Math.ceil(size / 512) * 512;
    }
  }
  // The fonts, and the pictures with the index.txt that lists them for the program in one archive.
  const fonts = ["Regular", "Bold", "Italic", "BoldItalic"].map(function (f) { return "fonts/LiberationSans-" + f + ".ttf"; });
  const files = Promise.all(fonts.map(function (path) {
    return fetchBytes(path).then(function (bytes) { return [[path, bytes]]; });
  }).concat(fetchBytes("res.tar").then(function (bytes) { return untar(bytes, "res"); })))
    .then(function (lists) { return [].concat.apply([], lists); });
  files.catch(function (e) {
    fail("Smiralum nemohl načíst své obrázky nebo písmo (" + e.message + "). Zkontrolujte připojení a zkuste to znovu.",
         "Smiralum could not load its pictures or fonts (" + e.message + "). Check the connection and try again.");
  });

  window.Module = {
    preRun: [function () {
      Module.addRunDependency("site files");
      files.then(function (all) {
        Module.FS.mkdir("/res");
        Module.FS.mkdir("/fonts");
        // The file system keeps the fetched bytes as they are instead of copying megabytes of them.
        for (const [path, bytes] of all) Module.FS.writeFile("/" + path, bytes, { canOwn: true });
        performance.mark("files-ready");
        Module.removeRunDependency("site files");
      }, function () { /* told above */ });
    }],
    instantiateWasm: function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function () { /* told above, or by onAbort */ });
      return {};
    },
    onRuntimeInitialized: function () {
      performance.mark("module-ready");  // bench/web tells start-up's steps apart by it
      status.hidden = true;
      document.documentElement.dataset.state = "running";
    },
    onAbort: function (what) {
      fail("Smiralum se nepodařilo spustit: jeho modul se nenačetl nebo selhal (" + what + ").",
           "Smiralum could not start: its module did not load or failed (" + what + ").");
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  return {
    ended: function (code) {
      document.documentElement.dataset.state = "ended";
      if (code === 0)
        say("Smiralum skončil. Pěkný den!", "Smiralum has ended. Have a nice day!", true);
      else
        say("Smiralum skončil chybou.", "Smiralum has ended with an error.", true);
    },
  };
})();
