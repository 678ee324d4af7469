// The web edition's test fixture: the built site on a local static server, Debian's Chromium headless, and
// the program's windows as a user sees them (client coordinates turned into page points, canvas pixels).
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { chromium } from "playwright-core";

export const SITE = process.env.SMIRALUM_SITE;
export const CHROMIUM = process.env.SMIRALUM_CHROMIUM || "/usr/bin/chromium";
const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
                ".ttf": "font/ttf", ".bmp": "image/bmp", ".ico": "image/x-icon", ".png": "image/png",
                ".txt": "text/plain; charset=utf-8", ".webmanifest": "application/manifest+json" };

// Serves the site as any static web server does; a path in `missing` answers 404 and one in `cut` only its first
// half, as a broken upload would, and `types` overrides the content type of a file name's ending.
export async function serveSite({ missing = [], cut = [], dir = SITE, types = {} } = {}) {
  if (!dir) throw new Error("SMIRALUM_SITE must name the built site (build/web/site)");
  const server = createServer(async (request, response) => {
    let path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(dir, path));
    if (!file.startsWith(normalize(dir)) || missing.some((m) => path.endsWith(m))) {
      response.writeHead(404).end();
      return;
    }
    try {
      const whole = await readFile(file);
      const body = cut.some((c) => path.endsWith(c)) ? whole.subarray(0, whole.length >> 1) : whole;
      response.writeHead(200, { "Content-Type": { ...TYPES, ...types }[extname(file)] || "application/octet-stream" }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

export async function launchBrowser() {
  return chromium.launch({ executablePath: CHROMIUM, headless: true,
                           args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"] });
}

// A page with the program running: its main window shown and painted.
export async function openProgram(browser, url, contextOptions = {}) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 }, ...contextOptions });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  await page.goto(url);
  await waitRunning(page);
  return { context, page, errors };
}

export async function waitRunning(page) {
  await page.waitForFunction(() => document.documentElement.dataset.state === "running" &&
                                   document.querySelector(".window:not([hidden])"), null, { timeout: 60000 });
}

// The shown windows, front last: their client area in page points and their kind.
export async function windows(page) {
  return page.evaluate(() => [...document.querySelectorAll(".window:not([hidden])")]
    .sort((a, b) => Number(a.style.zIndex) - Number(b.style.zIndex))
    .map((w) => {
      const r = w.querySelector("canvas").getBoundingClientRect();
      return { dialog: w.classList.contains("dialog"), title: w.getAttribute("aria-label"),
               disabled: w.classList.contains("disabled"), x: r.left, y: r.top, width: r.width, height: r.height,
               canvasWidth: w.querySelector("canvas").width, canvasHeight: w.querySelector("canvas").height };
    }));
}

export async function waitWindowCount(page, count) {
  await page.waitForFunction((n) => document.querySelectorAll(".window:not([hidden])").length === n, count,
                             { timeout: 20000 });
}

// The page point of client point (x, y) of a window, whatever the page's scale.
export function pointOf(win, clientWidth, x, y) {
  const s = win.width / clientWidth;
  return { x: win.x + x * s, y: win.y + y * s };
}

// The pixels of a rectangle of a window's canvas (in canvas pixels), as a string to compare.
export async function canvasPixels(page, windowIndex, rect) {
  return page.evaluate(([i, r]) => {
    const all = [...document.querySelectorAll(".window:not([hidden])")]
      .sort((a, b) => Number(a.style.zIndex) - Number(b.style.zIndex));
    const c = all[i].querySelector("canvas");
    const d = c.getContext("2d").getImageData(r.x, r.y, r.w, r.h).data;
    let h = 0;
    for (let k = 0; k < d.length; ++k) h = (h * 31 + d[k]) >>> 0;
    return h.toString(16);
  }, [windowIndex, rect]);
}

// Waits until fn() gives a value that differs from `from`.
export async function waitChange(fn, from, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const now = await fn();
    if (now !== from) return now;
    if (Date.now() > end) throw new Error("nothing changed within " + timeoutMs + " ms");
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Waits until fn() gives the same value `times` times in a row 100 ms apart: the picture has settled.
export async function waitSettled(fn, times = 5, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = await fn(), same = 0;
  while (same < times) {
    if (Date.now() > end) throw new Error("never settled within " + timeoutMs + " ms");
    await new Promise((r) => setTimeout(r, 100));
    const now = await fn();
    same = now === last ? same + 1 : 0;
    last = now;
  }
  return last;
}
