// The page side of the web backend: the windows' elements, the browser's events queued for the program's loop.
// Nothing here decides for the program: events are translated into the framework's terms and queued, and the
// program's calls are carried out on the elements. WebPlatform.cpp reads the queue with take().
var SmiralumPage = (function () {
  "use strict";
  // Event kinds, as WebPlatform.cpp reads them: [kind, target id, ...arguments].
  const EV = { NOTHING: 0, DOWN: 1, MOVE: 2, UP: 3, KEYDOWN: 4, KEYUP: 5, CHAR: 6, CLOSE: 7, PLACED: 8, WAKE: 9,
               CHILDKEY: 10, CHILDFOCUS: 11, CAPTURELOST: 12, ACTION: 13, FOCUSED: 14, SCALE: 15,
               CHILDMENU: 16 };
  const SS = { SHIFT: 1, ALT: 2, CTRL: 4, LEFT: 8, RIGHT: 16, MIDDLE: 32, DOUBLE: 64, REPEAT: 128 };
  // The double-click time and distance of the desktop's defaults.
  const DOUBLE_MS = 500, DOUBLE_PX = 4;
  // The thickness of a dialog's frame and the height of its caption bar, in the framework's pixels.
  const BORDER = 3, CAPTION = 18;

  const queue = [];
  let waiter = null;
  const windows = new Map();
  const views = new Map();
  let active = 0;
  let zTop = 10;
  let scale = 1;
  let wake = { timer: 0, generation: 0, due: -1 };
  const held = new Set();
  let heldAtActivate = new Set();
  let desk = null;
  let presented = false;

  function push(event) {
    // A move only matters where it ends: a burst of them is one event for a busy program.
    const last = queue[queue.length - 1];
    if (event[0] === EV.MOVE && last && last[0] === EV.MOVE && last[1] === event[1]) queue.pop();
    queue.push(event);
    if (waiter) {
      const resolve = waiter;
      waiter = null;
      resolve();
    }
  }

  function waitForEvent() {
    return queue.length ? Promise.resolve() : new Promise((resolve) => { waiter = resolve; });
  }

  function take(ptr, max) {
    const event = queue.shift();
    if (!event) return 0;
    const n = Math.min(event.length, max);
    for (let i = 0; i < n; ++i) HEAP32[(ptr >> 2) + i] = event[i] | 0;
    return n;
  }

  // The timer behind the program's timers. A hidden page gets no wake-up until it is shown again: the
  // program then catches up at once, as after a busy spell.
  function schedule(delayMs, generation) {
    clearTimeout(wake.timer);
    wake.timer = 0;
    wake.generation = generation;
    wake.due = delayMs < 0 ? -1 : performance.now() + delayMs;
    if (delayMs < 0 || document.hidden) return;
    wake.timer = setTimeout(fireWake, Math.max(0, delayMs));
  }
  function fireWake() {
    wake.timer = 0;
    if (wake.due < 0) return;
    wake.due = -1;
    push([EV.WAKE, wake.generation]);
  }
  document.addEventListener("visibilitychange", function () {
    if (document.hidden) {
      clearTimeout(wake.timer);
      wake.timer = 0;
    } else if (wake.due >= 0 && !wake.timer) {
      wake.timer = setTimeout(fireWake, Math.max(0, wake.due - performance.now()));
    }
  });

  // A page narrower or lower than the largest window shows everything smaller, so that the window fits;
  // the program sees a larger screen instead.
  function fit() {
    let w = 0, h = 0;
    for (const win of windows.values()) {
      w = Math.max(w, win.w + win.margins[0] + win.margins[2]);
      h = Math.max(h, win.h + win.margins[1] + win.margins[3]);
    }
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    scale = Math.min(1, w ? vw / w : 1, h ? vh / h : 1);
    desk.style.transform = scale < 1 ? "scale(" + scale + ")" : "";
    desk.style.width = vw / scale + "px";
    desk.style.height = vh / scale + "px";
    followRatio();
  }
  // The windows' canvases hold device pixels: the browser's ratio (a fine screen, the page's zoom) times the scale
  // that fits them. The program is told when it changes, and draws anew at the new ratio.
  let toldRatio = 0;
  function pixelRatio() { return (window.devicePixelRatio || 1) * scale; }
  function followRatio() {
    const ratio = pixelRatio();
    if (ratio === toldRatio) return;
    toldRatio = ratio;
    push([EV.SCALE, 0]);
  }
  function watchDeviceRatio() {
    const query = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    query.addEventListener("change", function () { followRatio(); watchDeviceRatio(); }, { once: true });
  }
  function screenSize(ptr) {
    HEAP32[ptr >> 2] = Math.floor(document.documentElement.clientWidth / scale);
    HEAP32[(ptr >> 2) + 1] = Math.floor(document.documentElement.clientHeight / scale);
  }

  function modifiers(e) {
    return (e.shiftKey ? SS.SHIFT : 0) | (e.altKey ? SS.ALT : 0) | (e.ctrlKey ? SS.CTRL : 0);
  }
  function buttonsHeld(e) {
    return (e.buttons & 1 ? SS.LEFT : 0) | (e.buttons & 2 ? SS.RIGHT : 0) | (e.buttons & 4 ? SS.MIDDLE : 0);
  }
  // The framework's button for a pointer's: left, right, middle; -1 for the others.
  function buttonOf(e) {
    return e.button === 0 ? 0 : e.button === 2 ? 1 : e.button === 1 ? 2 : -1;
  }
  // Client coordinates of the window from a pointer event, whatever the page's scale.
  function clientPoint(win, e) {
    const r = win.canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * win.w / r.width), Math.floor((e.clientY - r.top) * win.h / r.height)];
  }

  // The Windows virtual key code of a key, or 0 for the keys the program never meets.
  function virtualKey(e) {
    const code = e.code || "";
    if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
    const table = { Enter: 13, NumpadEnter: 13, Escape: 27, Tab: 9, Space: 32, Backspace: 8, Delete: 46, Insert: 45,
                    ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Home: 36, End: 35, PageUp: 33,
                    PageDown: 34, ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17, ControlRight: 17, AltLeft: 18,
                    AltRight: 18, F1: 112, F2: 113, F3: 114, F4: 115, F5: 116, F10: 121 };
    return table[code] || 0;
  }
  // The character a key gives, as Windows gives it (0: none): Ctrl with a letter gives its control character,
  // with another key nothing. The program decides which characters are text.
  function keyCharacter(e) {
    if ([...e.key].length !== 1) return 0;
    if (e.ctrlKey && !e.altKey) return /^[@-_a-z]$/i.test(e.key) ? e.key.toUpperCase().charCodeAt(0) & 0x1f : 0;
    return e.key.codePointAt(0);
  }
  // Keys the page keeps from the browser while the program has them: moving the focus, pressing, scrolling.
  function ownsKey(e, vk) {
    return vk === 13 || vk === 27 || vk === 9 || vk === 32 || (vk >= 33 && vk <= 40) || (e.altKey && vk >= 65);
  }

  function topWindow() {
    let best = null;
    for (const win of windows.values())
      if (win.shown && (!best || Number(win.root.style.zIndex) > Number(best.root.style.zIndex))) best = win;
    return best;
  }
  // What the window system does when a window behind a modal dialog is clicked: the dialog comes forward.
  function raiseModal() {
    for (const win of windows.values()) if (win.shown && win.modal) activate(win.id);
  }

  function onKey(e, down) {
    const vk = virtualKey(e);
    if (down) {
      if (e.repeat === false) held.add(e.code);
    } else {
      held.delete(e.code);
      heldAtActivate.delete(e.code);
    }
    if (e.target && e.target.tagName === "TEXTAREA") return;  // the view's own handler has it
    const win = windows.get(active);
    if (!win || !win.shown || !win.enabled) return;
    let shift = modifiers(e);
    const repeat = down && (e.repeat || heldAtActivate.has(e.code));
    if (repeat) shift |= SS.REPEAT;
    if (vk) push([down ? EV.KEYDOWN : EV.KEYUP, win.id, vk, shift]);
    const typed = down ? keyCharacter(e) : 0;
    if (typed) push([EV.CHAR, win.id, typed, e.altKey ? 1 : 0, repeat ? 1 : 0]);
    if (ownsKey(e, vk)) e.preventDefault();
  }

  function start() {
    desk = document.getElementById("desk");
    document.addEventListener("keydown", (e) => onKey(e, true));
    document.addEventListener("keyup", (e) => onKey(e, false));
    window.addEventListener("blur", () => held.clear());
    window.addEventListener("resize", fit);
    fit();
    watchDeviceRatio();
  }

  function createWindow(id, dialog, w, h, cw, ch, title) {
    const root = document.createElement("div");
    root.className = dialog ? "window dialog" : "window";
    root.hidden = true;
    root.tabIndex = -1;  // takes the keyboard when activated
    // The window has the keyboard focus now, from another window or from outside the page: the program tells a
    // reader again where in it the focus is.
    root.addEventListener("focusin", (e) => {
      if (!e.relatedTarget || !root.contains(e.relatedTarget)) push([EV.FOCUSED, id]);
    });
    const win = { id, root, w, h, dialog, shown: false, enabled: true, modal: false, x: 0, y: 0,
                  margins: dialog ? [BORDER, BORDER + CAPTION, BORDER, BORDER] : [0, 0, 0, 0],
                  lastDown: null, pressed: false };
    if (dialog) {
      const caption = document.createElement("div");
      caption.className = "caption";
      const text = document.createElement("span");
      text.className = "title";
      caption.appendChild(text);
      const close = document.createElement("button");
      close.className = "close";
      close.type = "button";
      close.tabIndex = -1;
      close.setAttribute("aria-label", "Zavřít (Close)");
      close.addEventListener("click", () => { if (win.enabled) push([EV.CLOSE, id]); });
      close.addEventListener("pointerdown", (e) => e.stopPropagation());
      caption.appendChild(close);
      root.appendChild(caption);
      win.title = text;
      dragByCaption(win, caption);
    }
    const client = document.createElement("div");
    client.className = "client";
    const canvas = document.createElement("canvas");
    canvas.width = cw;
    canvas.height = ch;
    client.appendChild(canvas);
    root.appendChild(client);
    win.client = client;
    win.canvas = canvas;
    win.context = canvas.getContext("2d", { alpha: false });
    listenPointer(win);
    windows.set(id, win);
    setSize(id, w, h, cw, ch);
    setTitle(id, title);
    desk.appendChild(root);
    fit();
  }

  function listenPointer(win) {
    const canvas = win.canvas;
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    canvas.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      if (!win.enabled) { raiseModal(); return; }
      if (!e.isPrimary) return;
      const button = buttonOf(e);
      if (button < 0) return;
      activate(win.id);
      canvas.setPointerCapture(e.pointerId);
      win.pressed = true;
      const [x, y] = clientPoint(win, e);
      const last = win.lastDown;
      const double = last && last.button === button && e.timeStamp - last.time < DOUBLE_MS &&
                     Math.abs(last.x - x) <= DOUBLE_PX && Math.abs(last.y - y) <= DOUBLE_PX;
      win.lastDown = double ? null : { button, time: e.timeStamp, x, y };
      push([EV.DOWN, win.id, button, modifiers(e) | buttonsHeld(e), x, y, double ? 1 : 0]);
    });
    canvas.addEventListener("pointermove", (e) => {
      if (!win.enabled || !e.isPrimary) return;
      const [x, y] = clientPoint(win, e);
      push([EV.MOVE, win.id, modifiers(e) | buttonsHeld(e), x, y]);
    });
    canvas.addEventListener("pointerup", (e) => {
      if (!win.enabled || !e.isPrimary || !win.pressed) return;
      const button = buttonOf(e);
      if (button < 0) return;
      win.pressed = false;
      const [x, y] = clientPoint(win, e);
      push([EV.UP, win.id, button, modifiers(e) | buttonsHeld(e), x, y]);
    });
    const lost = () => {
      if (!win.pressed) return;
      win.pressed = false;
      push([EV.CAPTURELOST, win.id]);
    };
    canvas.addEventListener("pointercancel", lost);
    canvas.addEventListener("lostpointercapture", lost);
  }

  // A dialog moves by its caption bar as the desktop's window manager moves it, and tells the program
  // where it was put.
  function dragByCaption(win, caption) {
    let from = null;
    caption.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      if (!win.enabled) { raiseModal(); return; }
      activate(win.id);
      caption.setPointerCapture(e.pointerId);
      from = { px: e.clientX, py: e.clientY, x: win.x, y: win.y };
    });
    caption.addEventListener("pointermove", (e) => {
      if (!from) return;
      place(win, Math.round(from.x + (e.clientX - from.px) / scale), Math.round(from.y + (e.clientY - from.py) / scale));
    });
    const end = () => {
      if (!from) return;
      from = null;
      push([EV.PLACED, win.id, win.x, win.y]);
    };
    caption.addEventListener("pointerup", end);
    caption.addEventListener("pointercancel", end);
  }

  function place(win, x, y) {
    win.x = x;
    win.y = y;
    win.root.style.left = x + "px";
    win.root.style.top = y + "px";
  }

  function destroyWindow(id) {
    const win = windows.get(id);
    if (!win) return;
    win.root.remove();
    windows.delete(id);
    if (active === id) active = 0;
    fit();
  }
  function setTitle(id, title) {
    const win = windows.get(id);
    if (win.title) win.title.textContent = title;
    win.root.setAttribute("aria-label", title);
  }
  function setSize(id, w, h, cw, ch) {
    const win = windows.get(id);
    win.w = w;
    win.h = h;
    win.client.style.width = w + "px";
    win.client.style.height = h + "px";
    win.canvas.style.width = w + "px";
    win.canvas.style.height = h + "px";
    if (win.canvas.width !== cw || win.canvas.height !== ch) {
      win.canvas.width = cw;
      win.canvas.height = ch;
    }
    fit();
  }
  function moveTo(id, x, y) { place(windows.get(id), x, y); }
  function show(id, visible) {
    const win = windows.get(id);
    win.shown = visible;
    win.root.hidden = !visible;
    if (!visible && active === id) {
      active = 0;
      const next = topWindow();
      if (next) activate(next.id);
    }
  }
  function setEnabled(id, enabled) {
    const win = windows.get(id);
    win.enabled = enabled;
    win.root.classList.toggle("disabled", !enabled);
    if (!enabled && win.pressed) {
      win.pressed = false;
      push([EV.CAPTURELOST, id]);
    }
  }
  function setModal(id, modal) {
    const win = windows.get(id);
    win.modal = modal;
    if (modal) win.root.setAttribute("aria-modal", "true");
    else win.root.removeAttribute("aria-modal");
  }
  // Front and keyboard: keys held now were pressed for another window, and only repeat into this one.
  function activate(id) {
    const win = windows.get(id);
    if (!win) return;
    win.root.style.zIndex = String(++zTop);
    for (const other of windows.values()) other.root.classList.toggle("front", other === win);
    if (active !== id) heldAtActivate = new Set(held);
    active = id;
    const focused = document.activeElement;
    if (!focused || !win.root.contains(focused)) win.root.focus({ preventScroll: true });
  }
  // Puts w × h pixels (RGBA at ptr) on the window's canvas at (x, y) in device pixels; the canvas takes the
  // backing's size (bw × bh) first, which changes with the ratio.
  function present(id, ptr, x, y, w, h, bw, bh) {
    const win = windows.get(id);
    if (!win || w <= 0 || h <= 0) return;
    if (win.canvas.width !== bw || win.canvas.height !== bh) {
      win.canvas.width = bw;
      win.canvas.height = bh;
    }
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, ptr, w * h * 4);
    win.context.putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), x, y);
    if (!presented) {
      presented = true;
      performance.mark("first-frame");  // what bench/web measures start-up by
    }
  }

  // The screen reader's mirror: one real element per object the program describes, over the object's place on
  // the canvas, with its role and name. Pressing one (as a reader does) asks the program for the object's action.
  const ROLES = ["", "group", "dialog", "button", "link", "text", "img", "native"];
  function mirrorWindow(id, role, name) {
    const win = windows.get(id);
    const r = ROLES[role];
    if (r === "dialog" || r === "group") win.root.setAttribute("role", r);
    win.root.setAttribute("aria-label", name);
  }
  // A live object's words are its label, what a reader finds when it asks; its text is what the live region reads
  // out, written only when the program announces the object (not over a dialog, not at each step of a change).
  function mirror(id, index, role, name, description, shortcut, hidden, disabled, focused, live, announce, x, y, w, h) {
    const win = windows.get(id);
    win.mirrors = win.mirrors || [];
    let el = win.mirrors[index];
    const r = ROLES[role];
    const kind = r + (live ? " live" : "");
    if (el && el.dataset.kind !== kind) { el.remove(); el = null; }
    if (!el) {
      if (r === "button" || r === "link") {
        el = document.createElement("button");
        el.type = "button";
        el.tabIndex = -1;
        if (r === "link") el.setAttribute("role", "link");
        el.addEventListener("click", () => { if (win.enabled) push([EV.ACTION, id, index]); });
      } else {
        el = document.createElement("div");
        if (r === "img") el.setAttribute("role", "img");
        if (live) {
          el.setAttribute("role", "status");
          el.setAttribute("aria-live", "polite");
          el.setAttribute("aria-atomic", "true");
        }
      }
      el.className = "mirror";
      el.dataset.kind = kind;
      el.id = "w" + id + "-" + index;
      const next = win.mirrors.slice(index + 1).find((m) => m);
      win.client.insertBefore(el, next || win.canvas);
      win.mirrors[index] = el;
    }
    if (live) {
      el.setAttribute("aria-label", name);
      // A new text node even for the same words: the region reads out each announcement once.
      if (announce || (!win.shown && el.textContent !== name)) el.textContent = name;
    } else if (r === "text") { if (el.textContent !== name) el.textContent = name; }
    else el.setAttribute("aria-label", name);
    if (description) el.setAttribute("aria-description", description); else el.removeAttribute("aria-description");
    if (shortcut) el.setAttribute("aria-keyshortcuts", shortcut); else el.removeAttribute("aria-keyshortcuts");
    el.hidden = hidden;
    if (disabled) el.setAttribute("aria-disabled", "true"); else el.removeAttribute("aria-disabled");
    el.style.left = x + "px";
    el.style.top = y + "px";
    el.style.width = w + "px";
    el.style.height = h + "px";
    if (focused) win.root.setAttribute("aria-activedescendant", el.id);
    else if (win.root.getAttribute("aria-activedescendant") === el.id) win.root.removeAttribute("aria-activedescendant");
  }
  function viewLabel(id, name) { views.get(id).setAttribute("aria-label", name); }

  // The memo: a real read-only text area over the window's canvas.
  function createView(id, windowId) {
    const win = windows.get(windowId);
    const el = document.createElement("textarea");
    el.className = "memo";
    el.hidden = true;
    el.spellcheck = false;
    el.addEventListener("keydown", (e) => {
      const vk = virtualKey(e);
      if (vk === 9 || vk === 13 || vk === 27) {
        e.preventDefault();
        if (win.enabled) push([EV.CHILDKEY, id, vk, modifiers(e)]);
      }
    });
    el.addEventListener("focus", () => { if (win.enabled) push([EV.CHILDFOCUS, id]); });
    el.addEventListener("pointerdown", (e) => { if (!win.enabled) { e.preventDefault(); raiseModal(); } });
    el.addEventListener("contextmenu", (e) => {
      // A read-only view offers what the program's menu says in place of the browser's; an editable one keeps it.
      if (!el.readOnly || !el.menu) return;
      e.preventDefault();
      if (!win.enabled) return;
      const r = el.getBoundingClientRect();
      const fromKeys = e.button !== 2 && e.clientX === 0 && e.clientY === 0;
      // Which items can be chosen is the program's to say (viewOpenMenu): it is told the text and selection.
      push([EV.CHILDMENU, id, el.value.length, el.selectionStart, el.selectionEnd,
            Math.round(fromKeys ? r.left + 4 : e.clientX), Math.round(fromKeys ? r.top + 4 : e.clientY)]);
    });
    win.client.appendChild(el);
    views.set(id, el);
  }
  function destroyView(id) {
    const el = views.get(id);
    if (el) el.remove();
    views.delete(id);
  }
  function viewBounds(id, x, y, w, h) {
    const s = views.get(id).style;
    s.left = x + "px";
    s.top = y + "px";
    s.width = w + "px";
    s.height = h + "px";
  }
  function viewVisible(id, visible) { views.get(id).hidden = !visible; }
  function viewEnabled(id, enabled) { views.get(id).disabled = !enabled; }
  function viewFocused(id, focused) {
    const el = views.get(id);
    if (focused) el.focus({ preventScroll: true });
    else if (document.activeElement === el) el.closest(".window").focus({ preventScroll: true });
  }
  function viewFont(id, px, bold, italic, underline, strike, color) {
    const s = views.get(id).style;
    s.fontFamily = '"Liberation Sans"';  // every face name is Liberation Sans, as in the program's own text
    s.fontSize = px + "px";
    s.fontWeight = bold ? "bold" : "normal";
    s.fontStyle = italic ? "italic" : "normal";
    s.textDecoration = [underline ? "underline" : "", strike ? "line-through" : ""].join(" ").trim() || "none";
    s.color = color;
  }
  function viewColor(id, color) { views.get(id).style.backgroundColor = color; }
  function viewReadOnly(id, readOnly) { views.get(id).readOnly = readOnly; }
  function viewScrollBars(id, horizontal, vertical) {
    const s = views.get(id).style;
    s.overflowX = horizontal ? "scroll" : "hidden";
    s.overflowY = vertical ? "scroll" : "hidden";
  }
  function viewWordWrap(id, wrap) { views.get(id).wrap = wrap ? "soft" : "off"; }
  function viewText(id, text) { views.get(id).value = text; }
  function viewMenu(id, copy, copyKeys, all, allKeys) {
    views.get(id).menu = { copy: { caption: copy, keys: copyKeys }, all: { caption: all, keys: allKeys } };
  }

  // The read-only view's context menu: its two items with their access keys and shortcuts, carried out on the
  // text area itself. It closes on a choice, Escape, or a press anywhere else.
  let openedMenu = null;
  function closeMenu() {
    if (!openedMenu) return;
    const menu = openedMenu;
    openedMenu = null;
    document.removeEventListener("pointerdown", menu.away, true);
    menu.box.remove();
    menu.view.focus({ preventScroll: true });
  }
  function menuItem(item, enabled, act) {
    const b = document.createElement("button");
    b.type = "button";
    b.setAttribute("role", "menuitem");
    b.tabIndex = -1;
    b.disabled = !enabled;
    const amp = item.caption.indexOf("&");
    const label = document.createElement("span");
    label.className = "label";
    if (amp >= 0 && amp + 1 < item.caption.length) {
      const key = document.createElement("u");
      key.textContent = item.caption[amp + 1];
      label.append(item.caption.slice(0, amp), key, item.caption.slice(amp + 2));
      b.dataset.key = item.caption[amp + 1].toLocaleLowerCase();
    } else {
      label.textContent = item.caption.replace("&", "");
    }
    const keys = document.createElement("span");
    keys.className = "keys";
    keys.textContent = item.keys;
    if (item.keys) b.setAttribute("aria-keyshortcuts", item.keys.replace("Ctrl", "Control"));
    b.append(label, keys);
    b.addEventListener("click", () => { closeMenu(); act(); });
    return b;
  }
  function viewOpenMenu(id, x, y, copyEnabled, allEnabled) {
    const view = views.get(id);
    if (view && !view.hidden) openMenu(view, x, y, copyEnabled, allEnabled);
  }
  function openMenu(view, x, y, copyEnabled, allEnabled) {
    closeMenu();
    const selected = view.value.slice(view.selectionStart, view.selectionEnd);
    const box = document.createElement("div");
    box.className = "text-menu";
    box.setAttribute("role", "menu");
    const copy = menuItem(view.menu.copy, copyEnabled, () => {
      const done = navigator.clipboard && navigator.clipboard.writeText(selected);
      if (done) done.catch(() => document.execCommand("copy"));
      else document.execCommand("copy");
    });
    const line = document.createElement("hr");
    const all = menuItem(view.menu.all, allEnabled, () => view.select());
    box.append(copy, line, all);
    box.style.left = x + "px";
    box.style.top = y + "px";
    document.body.appendChild(box);
    // Kept within the page.
    const r = box.getBoundingClientRect();
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    if (r.right > vw) box.style.left = Math.max(0, vw - r.width) + "px";
    if (r.bottom > vh) box.style.top = Math.max(0, vh - r.height) + "px";
    const items = [copy, all];
    const away = (e) => { if (!box.contains(e.target)) closeMenu(); };
    document.addEventListener("pointerdown", away, true);
    box.addEventListener("keydown", (e) => {
      const usable = items.filter((b) => !b.disabled);
      const at = usable.indexOf(document.activeElement);
      if (e.key === "Escape" || e.key === "Tab") closeMenu();
      else if (e.key === "ArrowDown" || e.key === "ArrowUp") {
        if (usable.length) usable[(at + (e.key === "ArrowDown" ? 1 : usable.length - 1)) % usable.length].focus();
      } else {
        const hit = usable.find((b) => b.dataset.key && b.dataset.key === e.key.toLocaleLowerCase());
        if (hit) hit.click();
      }
      // While the menu is open its keys are its own, never the program's.
      e.preventDefault();
      e.stopPropagation();
    });
    box.addEventListener("contextmenu", (e) => e.preventDefault());
    openedMenu = { box: box, view: view, away: away };  // spelt out: the build's minifier mistakes shorthand here
    box.tabIndex = -1;
    const first = items.find((b) => !b.disabled);
    (first || box).focus({ preventScroll: true });
  }

  // The page's own messages, in Czech and English.
  function showError(title, message) {
    const box = document.createElement("div");
    box.className = "error-box";
    box.setAttribute("role", "alertdialog");
    box.setAttribute("aria-label", title);
    const text = document.createElement("p");
    text.textContent = title + ": " + message;
    const ok = document.createElement("button");
    ok.type = "button";
    ok.textContent = "OK";
    ok.addEventListener("click", () => box.remove());
    box.append(text, ok);
    document.body.appendChild(box);
  }
  function ended(code) {
    if (typeof SmiralumStart === "object" && SmiralumStart.ended) SmiralumStart.ended(code);
  }

  return { EV, start, push, waitForEvent, take, schedule, screenSize, pixelRatio, createWindow, destroyWindow, setTitle,
           setSize, moveTo, show, setEnabled, setModal, activate, present, createView, destroyView, viewBounds,
           viewVisible, viewEnabled, viewFocused, viewFont, viewColor, viewReadOnly, viewScrollBars, viewWordWrap,
           viewText, viewMenu, viewOpenMenu, viewLabel, mirrorWindow, mirror, showError, ended };
})();
