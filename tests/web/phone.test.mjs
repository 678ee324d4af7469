// The web edition on a phone's screen (390 x 844, touch): the window is shown smaller to fit, taps land where the
// user sees the links and buttons, and a drag by touch moves the window.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openProgram, windows, pointOf, waitWindowCount } from "./support/site.mjs";

const W = 434;
const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
let server, browser;
before(async () => { server = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); await server?.close(); });

test("the window fits a phone's screen, and taps open and close a dialog", async () => {
  const { context, page } = await openProgram(browser, server.url, PHONE);
  const [win] = await windows(page);
  assert.ok(win.x >= 0 && win.x + win.width <= 390 + 0.5, JSON.stringify(win));
  assert.ok(win.width < W, "shown smaller than on a desktop");
  assert.ok(Math.abs(win.x + win.width / 2 - 195) <= 1, "centred across");
  const link = pointOf(win, W, 372 + 28, 288 + 7);
  await page.touchscreen.tap(link.x, link.y);
  await waitWindowCount(page, 2);
  const [, dialog] = await windows(page);
  assert.ok(dialog.x >= 0 && dialog.x + dialog.width <= 390 + 0.5, JSON.stringify(dialog));
  const button = pointOf(dialog, 411, 148 + 66, 144 + 20);
  await page.touchscreen.tap(button.x, button.y);
  await waitWindowCount(page, 1);
  await context.close();
});

test("a drag by touch on the silver background moves the window", async () => {
  const { context, page } = await openProgram(browser, server.url, PHONE);
  const [before] = await windows(page);
  const cdp = await context.newCDPSession(page);
  const from = pointOf(before, W, 300, 20);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
    { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  await touch("touchStart", from.x, from.y);
  for (let i = 1; i <= 10; ++i) await touch("touchMove", from.x, from.y + 10 * i);
  await touch("touchEnd");
  await page.waitForFunction((y) => {
    const r = document.querySelector(".window:not([hidden]) canvas").getBoundingClientRect();
    return Math.abs(r.top - y) <= 2;
  }, before.y + 100, { timeout: 10000 });
  const [after] = await windows(page);
  assert.ok(Math.abs(after.x - before.x) <= 2);
  await context.close();
});
