// The portrait window in Chromium as a user meets it: centred, laughing at a click, a new aphorism growing,
// dragged by its background, ended by its button and started again from the page.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openProgram, windows, pointOf, canvasPixels, waitChange, waitSettled,
         waitRunning } from "./support/site.mjs";

const W = 434, H = 306;
const FACE = { x: 38, y: 24, w: 100, h: 191 };
const QUOTE = { x: 207, y: 47, w: 215, h: 131 };
let server, browser;
before(async () => { server = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); await server?.close(); });

test("the window opens centred in the page and its aphorism settles", async () => {
  const { context, page, errors } = await openProgram(browser, server.url);
  const [win] = await windows(page);
  assert.equal(win.dialog, false);
  assert.deepEqual([win.width, win.height], [W, H]);
  assert.ok(Math.abs(win.x + W / 2 - 512) <= 1 && Math.abs(win.y + H / 2 - 384) <= 1, JSON.stringify(win));
  await waitSettled(() => canvasPixels(page, 0, QUOTE));
  assert.deepEqual(errors, []);
  await context.close();
});

test("a click on the portrait makes the face laugh and a new aphorism grow", async () => {
  const { context, page } = await openProgram(browser, server.url);
  const [win] = await windows(page);
  const quote = await waitSettled(() => canvasPixels(page, 0, QUOTE));
  const face = await waitSettled(() => canvasPixels(page, 0, FACE));
  const p = pointOf(win, W, FACE.x + 50, FACE.y + 100);
  await page.mouse.click(p.x, p.y);
  // The face runs through its frames: several different pictures before it rests again.
  const seen = new Set([face]);
  const end = Date.now() + 5000;
  while (Date.now() < end && seen.size < 3) seen.add(await canvasPixels(page, 0, FACE));
  assert.ok(seen.size >= 3, `the face showed ${seen.size} pictures`);
  await waitChange(() => canvasPixels(page, 0, QUOTE), quote);
  const grown = await waitSettled(() => canvasPixels(page, 0, QUOTE));
  assert.notEqual(grown, quote);
  await context.close();
});

test("dragging the silver background moves the window", async () => {
  const { context, page } = await openProgram(browser, server.url);
  const [before] = await windows(page);
  const from = pointOf(before, W, 300, 20);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 10; ++i) await page.mouse.move(from.x - 6 * i, from.y + 4 * i);
  await page.mouse.up();
  await page.waitForFunction(([x, y]) => {
    const r = document.querySelector(".window:not([hidden]) canvas").getBoundingClientRect();
    return Math.round(r.left) === x && Math.round(r.top) === y;
  }, [Math.round(before.x - 60), Math.round(before.y + 40)], { timeout: 10000 });
  await context.close();
});

test("Beru na vědomí ends the program, and the page offers to start it again", async () => {
  const { context, page } = await openProgram(browser, server.url);
  const [win] = await windows(page);
  const p = pointOf(win, W, 228 + 88, 212 + 20);
  await page.mouse.click(p.x, p.y);
  await page.waitForFunction(() => document.documentElement.dataset.state === "ended", null, { timeout: 10000 });
  assert.equal(await page.locator(".window").count(), 0);
  const status = page.locator("#status");
  assert.match(await status.innerText(), /skončil/);
  assert.match(await status.innerText(), /has ended/);
  await page.getByRole("button", { name: /Start again/ }).click();
  await waitRunning(page);
  assert.equal((await windows(page)).length, 1);
  await context.close();
});

test("a hidden page does no work, and catches up when it is shown again", async () => {
  const { context, page } = await openProgram(browser, server.url);
  await waitSettled(() => canvasPixels(page, 0, QUOTE));
  await page.evaluate(() => {
    window.presents = 0;
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) { ++window.presents; return put.apply(this, args); };
    window.frames = 0;
    const raf = window.requestAnimationFrame;
    window.requestAnimationFrame = (f) => { ++window.frames; return raf(f); };
    Object.defineProperty(document, "hidden", { configurable: true, get: () => window.pageHidden === true });
    window.pageHidden = true;
    document.dispatchEvent(new Event("visibilitychange"));
  });
  // What was under way when the page was hidden may still finish; from then on nothing happens, for longer
  // than the 16 s between two aphorisms, after which a shown page would have laughed and grown one.
  await new Promise((r) => setTimeout(r, 1000));
  await page.evaluate(() => { window.presents = 0; });
  await new Promise((r) => setTimeout(r, 17000));
  assert.deepEqual(await page.evaluate(() => [window.presents, window.frames]), [0, 0]);
  await page.evaluate(() => { window.pageHidden = false; document.dispatchEvent(new Event("visibilitychange")); });
  await page.waitForFunction(() => window.presents > 0, null, { timeout: 5000 });
  assert.equal(await page.evaluate(() => window.frames), 0, "no animation frame is ever asked for");
  await context.close();
});

// What the page shows of the aphorism, in device pixels: a screenshot at the device's scale, read back in the page.
// Letters drawn at the device's size have edges inside every s × s block; the 1x text enlarged has none.
async function shownBlocks(page, rect, s) {
  const png = await page.screenshot({ clip: rect, scale: "device" });
  return page.evaluate(async ([data, s]) => {
    const bytes = Uint8Array.from(atob(data), (ch) => ch.charCodeAt(0));  // the page's policy allows no data: fetch
    const image = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const d = g.getImageData(0, 0, image.width, image.height).data;
    const at = (x, y) => (y * image.width + x) * 4;
    let inked = 0, split = 0;
    for (let by = 0; by + s <= image.height; by += s)
      for (let bx = 0; bx + s <= image.width; bx += s) {
        const first = at(bx, by);
        let uniform = true, ink = false;
        for (let y = by; y < by + s; ++y)
          for (let x = bx; x < bx + s; ++x) {
            const p = at(x, y);
            if (d[p] !== d[first] || d[p + 1] !== d[first + 1] || d[p + 2] !== d[first + 2]) uniform = false;
            if (d[p] + d[p + 1] + d[p + 2] < 300) ink = true;  // the letters are black on silver
          }
        if (ink) { ++inked; if (!uniform) ++split; }
      }
    return { width: image.width, inked, split };
  }, [png.toString("base64"), s]);
}

for (const s of [2, 3]) {
  test(`at device scale ${s} the canvas holds device pixels and the letters are drawn at that size`, async () => {
    const { context, page } = await openProgram(browser, server.url, { deviceScaleFactor: s });
    const [win] = await windows(page);
    assert.deepEqual([win.canvasWidth, win.canvasHeight], [W * s, H * s]);
    await waitSettled(() => canvasPixels(page, 0, { x: QUOTE.x * s, y: QUOTE.y * s, w: QUOTE.w * s, h: QUOTE.h * s }));
    // Whole page points, so that the blocks lie on the device's pixel grid.
    const rect = { x: Math.round(win.x + QUOTE.x), y: Math.round(win.y + QUOTE.y), width: QUOTE.w, height: QUOTE.h };
    const { width, inked, split } = await shownBlocks(page, rect, s);
    assert.equal(width, QUOTE.w * s);
    assert.ok(inked > 100, `the aphorism is there (${inked} blocks with ink)`);
    assert.ok(split / inked > 0.3, `${split} of ${inked} inked ${s}x${s} blocks have an edge inside`);
    await context.close();
  });
}
