// What Chromium tells a screen reader about the web edition (DevTools protocol Accessibility.getFullAXTree): the
// controls with their roles and names, the aphorism in a polite live region, the dialogs as modal dialogs with a
// label; a reader's press works the control.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openProgram, waitWindowCount, canvasPixels, waitSettled } from "./support/site.mjs";

let server, browser;
before(async () => { server = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); await server?.close(); });

async function tree(context, page) {
  const cdp = await context.newCDPSession(page);
  const { nodes } = await cdp.send("Accessibility.getFullAXTree");
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role?.value, name: n.name?.value ?? "",
    props: Object.fromEntries((n.properties || []).map((p) => [p.name, p.value?.value])),
  }));
}
const has = (nodes, role, name) => nodes.find((n) => n.role === role && (name instanceof RegExp ? name.test(n.name) : n.name === name));

test("the portrait window's controls are in the accessibility tree with their roles and names", async () => {
  const { context, page } = await openProgram(browser, server.url);
  await page.waitForFunction(() => document.querySelectorAll(".mirror").length >= 4);
  const nodes = await tree(context, page);
  assert.ok(has(nodes, "button", "Beru na vědomí"), JSON.stringify(nodes.map((n) => [n.role, n.name])));
  assert.ok(has(nodes, "link", "O smíchu"));
  assert.ok(has(nodes, "link", "O programu"));
  assert.ok(has(nodes, "image", /Portrét/));
  const live = await page.locator('.mirror[aria-live="polite"]').allInnerTexts();
  assert.ok(live.some((t) => t.trim().length > 5), "an aphorism is in a polite live region: " + JSON.stringify(live));
  await context.close();
});

test("a reader's press on a link opens its dialog: a modal dialog with a label, its button inside", async () => {
  const { context, page } = await openProgram(browser, server.url);
  await page.waitForFunction(() => document.querySelectorAll(".mirror").length >= 4);
  await page.getByRole("link", { name: "O programu" }).dispatchEvent("click");
  await waitWindowCount(page, 2);
  await page.waitForFunction(() => document.querySelector(".window.dialog:not([hidden]) .mirror"));
  const nodes = await tree(context, page);
  const dialog = has(nodes, "dialog", /O tomto programu/);
  assert.ok(dialog, JSON.stringify(nodes.map((n) => [n.role, n.name])));
  assert.equal(dialog.props.modal, true);
  assert.ok(has(nodes, "button", "Tož to ja"));
  await context.close();
});

test("each new aphorism is read out once: the live region's text is written when it has grown, not at each step", async () => {
  const { context, page } = await openProgram(browser, server.url);
  const region = page.locator('.mirror[role="status"][aria-live="polite"]');
  await page.waitForFunction(() => document.querySelector('.mirror[aria-live="polite"]')?.textContent.trim());
  const first = await region.textContent();
  await page.evaluate(() => {
    window.announced = [];
    const el = document.querySelector('.mirror[aria-live="polite"]');
    new MutationObserver(() => window.announced.push(el.textContent)).observe(el, { childList: true, characterData: true, subtree: true });
  });
  const win = await page.locator(".window:not([hidden]) canvas").first().boundingBox();
  await page.mouse.click(win.x + 88, win.y + 124);  // the portrait: a laugh and a new aphorism
  await page.waitForFunction(() => window.announced.length > 0, null, { timeout: 20000 });
  // The aphorism grows on until its picture settles: nothing more is to be read out meanwhile.
  await waitSettled(() => canvasPixels(page, 0, { x: 207, y: 47, w: 215, h: 131 }));
  const announced = await page.evaluate(() => window.announced);
  assert.equal(announced.length, 1, JSON.stringify(announced));
  assert.notEqual(announced[0], first);
  assert.equal(await region.getAttribute("aria-label"), announced[0], "what a reader finds is what it heard");
  await context.close();
});
