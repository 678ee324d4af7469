// The two dialogs in Chromium: opened from their links, modal, closed by their button, Enter and the close box;
// the dog runs; the jokes' memo is a real text area that scrolls and copies.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openProgram, windows, pointOf, canvasPixels, waitChange,
         waitWindowCount } from "./support/site.mjs";

const W = 434;
const LINKS = { jokes: { x: 208 + 20, y: 288 + 7, width: 502, button: { x: 380 + 58, y: 300 + 20 } },
                dedication: { x: 372 + 28, y: 288 + 7, width: 411, button: { x: 148 + 66, y: 144 + 20 } } };
let server, browser;
before(async () => { server = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); await server?.close(); });

async function openDialog(page, which) {
  const [main] = await windows(page);
  const p = pointOf(main, W, LINKS[which].x, LINKS[which].y);
  await page.mouse.click(p.x, p.y);
  await waitWindowCount(page, 2);
  const [behind, dialog] = await windows(page);
  assert.equal(dialog.dialog, true);
  assert.equal(behind.disabled, true, "the portrait window takes no input while the dialog is open");
  return { main: behind, dialog };
}

for (const which of ["jokes", "dedication"]) {
  for (const how of ["button", "Enter", "close box"]) {
    test(`the ${which} dialog opens from its link, is modal, and closes by its ${how}`, async () => {
      const { context, page } = await openProgram(browser, server.url);
      const { main, dialog } = await openDialog(page, which);
      assert.equal(await page.locator(".window.dialog[aria-modal=true]").count(), 1);
      // The dialog moves by its caption bar, out of the portrait's way; a click on the portrait meanwhile
      // does nothing there, and the dialog stays.
      const caption = await page.locator(".window.dialog:not([hidden]) .caption").boundingBox();
      await page.mouse.move(caption.x + 40, caption.y + 9);
      await page.mouse.down();
      for (let i = 1; i <= 10; ++i) await page.mouse.move(caption.x + 40 + 30 * i, caption.y + 9 + 10 * i);
      await page.mouse.up();
      const [, moved] = await windows(page);
      assert.deepEqual([Math.round(moved.x - dialog.x), Math.round(moved.y - dialog.y)], [300, 100]);
      const face = await canvasPixels(page, 0, { x: 38, y: 24, w: 100, h: 191 });
      const q = pointOf(main, W, 88, 120);
      await page.mouse.click(q.x, q.y);
      await new Promise((r) => setTimeout(r, 600));
      assert.equal(await canvasPixels(page, 0, { x: 38, y: 24, w: 100, h: 191 }), face);
      assert.equal((await windows(page)).length, 2);
      if (how === "button") {
        const b = pointOf(moved, LINKS[which].width, LINKS[which].button.x, LINKS[which].button.y);
        await page.mouse.click(b.x, b.y);
      } else if (how === "Enter") {
        await page.keyboard.press("Enter");
      } else {
        await page.locator(".window.dialog:not([hidden]) .close").click();
      }
      await waitWindowCount(page, 1);
      const [after] = await windows(page);
      assert.equal(after.disabled, false);
      await context.close();
    });
  }
}

test("the dog runs across the jokes dialog", async () => {
  const { context, page } = await openProgram(browser, server.url);
  await openDialog(page, "jokes");
  const strip = () => canvasPixels(page, 1, { x: 0, y: 24, w: 502, h: 57 });
  let last = await strip();
  for (let i = 0; i < 3; ++i) last = await waitChange(strip, last, 5000);
  await context.close();
});

test("the jokes' memo is a real read-only text area: it scrolls and copies", async () => {
  const { context, page } = await openProgram(browser, server.url, { permissions: ["clipboard-read", "clipboard-write"] });
  await openDialog(page, "jokes");
  const memo = page.locator(".window.dialog:not([hidden]) textarea");
  assert.equal(await memo.evaluate((m) => m.readOnly), true);
  assert.equal(await memo.evaluate((m) => getComputedStyle(m).fontFamily), '"Liberation Sans"');
  const text = await memo.inputValue();
  assert.ok(text.split("\n").length > 100, "the jokes are in it");
  await memo.click();
  await page.keyboard.press("PageDown");
  await page.keyboard.press("PageDown");
  await page.waitForFunction(() => document.querySelector(".window.dialog:not([hidden]) textarea").scrollTop > 0);
  await memo.evaluate((m) => { m.setSelectionRange(0, m.value.indexOf("\n")); });
  await page.keyboard.press("Control+C");
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(copied, text.slice(0, text.indexOf("\n")));
  assert.ok(copied.length > 0);
  await context.close();
});

test("the memo's context menu is the program's: copy while there is a selection, select all while not all is", async () => {
  const { context, page } = await openProgram(browser, server.url, { permissions: ["clipboard-read", "clipboard-write"] });
  await openDialog(page, "jokes");
  const memo = page.locator(".window.dialog:not([hidden]) textarea");
  const text = await memo.inputValue();
  await memo.evaluate((m) => m.setSelectionRange(0, 0));
  await memo.click({ button: "right" });
  const menu = page.getByRole("menu");
  const copy = menu.getByRole("menuitem", { name: /Kopírovat/ });
  const all = menu.getByRole("menuitem", { name: /Vybrat vše/ });
  assert.equal(await copy.isDisabled(), true, "nothing is selected to copy");
  assert.equal(await all.isEnabled(), true);
  assert.equal(await copy.getAttribute("aria-keyshortcuts"), "Control+C");
  assert.equal(await menu.locator("u").allInnerTexts().then((k) => k.join("")), "Kv");  // the access keys
  await page.keyboard.press("v");  // Vybrat vše by its access key
  await page.waitForFunction(() => !document.querySelector(".text-menu"));
  assert.deepEqual(await memo.evaluate((m) => [m.selectionStart, m.selectionEnd]), [0, text.length]);
  await memo.click({ button: "right" });
  assert.equal(await all.isDisabled(), true, "everything is selected already");
  assert.equal(await copy.isEnabled(), true);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => !document.querySelector(".text-menu"));
  await memo.evaluate((m) => m.setSelectionRange(0, m.value.indexOf("\n")));
  await memo.click({ button: "right", position: { x: 40, y: 8 } });
  await menu.getByRole("menuitem", { name: /Kopírovat/ }).click();
  await page.waitForFunction((first) => navigator.clipboard.readText().then((t) => t === first),
                             text.slice(0, text.indexOf("\n")));
  assert.equal(await page.locator(".text-menu").count(), 0, "a choice closes the menu");
  assert.equal((await windows(page)).length, 2, "the dialog stays open");
  await context.close();
});

test("Tab takes the focus from the jokes' button into the memo and Shift+Tab back, where Enter closes", async () => {
  const { context, page } = await openProgram(browser, server.url);
  await openDialog(page, "jokes");
  const inMemo = () => page.evaluate(() => document.activeElement?.tagName === "TEXTAREA");
  assert.equal(await inMemo(), false);
  await page.keyboard.press("Tab");
  await page.waitForFunction(() => document.activeElement?.tagName === "TEXTAREA");
  await page.keyboard.press("Enter");  // in the memo Enter is the memo's, and the dialog stays
  await new Promise((r) => setTimeout(r, 500));
  assert.equal((await windows(page)).length, 2);
  await page.keyboard.press("Shift+Tab");
  await page.waitForFunction(() => document.activeElement?.tagName !== "TEXTAREA");
  await page.keyboard.press("Enter");
  await waitWindowCount(page, 1);
  await context.close();
});
