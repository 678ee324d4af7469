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

test("when the browser's window comes back to the page, a reader is told the focused control again", async () => {
  const { context, page } = await openProgram(browser, server.url);
  await page.waitForFunction(() => document.querySelectorAll(".mirror").length >= 4);
  // Real focus changes between tabs, as between the browser and another application.
  for (const p of [page, await context.newPage()]) {
    const cdp = await context.newCDPSession(p);
    await cdp.send("Emulation.setFocusEmulationEnabled", { enabled: false });
  }
  // What a reader follows: the focused element and, inside the window, its active descendant.
  const readerFocus = async () => {
    const focused = (await tree(context, page)).filter((n) => n.props.focused && n.role !== "RootWebArea")
      .map((n) => `${n.role} ${n.name}`);
    const inside = await page.evaluate(() => {
      const id = document.activeElement?.getAttribute("aria-activedescendant");
      const el = id && document.getElementById(id);
      return el ? `${el.getAttribute("role") || el.localName} ${el.getAttribute("aria-label")}` : null;
    });
    return { focused, inside };
  };
  const atButton = { focused: ["group Smiralum"], inside: "button Beru na vědomí" };
  assert.deepEqual(await readerFocus(), atButton);
  // The first aphorism grown, the program tells a reader nothing until its next laugh, 16 s after the start.
  await waitSettled(() => canvasPixels(page, 0, { x: 207, y: 47, w: 215, h: 131 }));
  const other = context.pages()[1];
  await other.bringToFront();
  await page.waitForFunction(() => !document.hasFocus());
  // Forget what was told before: only the program's telling on the way back can restore it.
  await page.evaluate(() => document.querySelector(".window:not([hidden])").removeAttribute("aria-activedescendant"));
  await page.bringToFront();
  await page.waitForFunction(() => document.hasFocus() && document.activeElement.hasAttribute("aria-activedescendant"),
                             null, { timeout: 3000 });
  assert.deepEqual(await readerFocus(), atButton);
  await context.close();
});
