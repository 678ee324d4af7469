// The site as a web app: it opens again without a network once visited, it loads nothing from another origin,
// and a browser without WebAssembly or a file that fails to load gets a plain message in Czech and English.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { serveSite, launchBrowser, openProgram, waitRunning, windows } from "./support/site.mjs";

let server, browser;
before(async () => { server = await serveSite(); browser = await launchBrowser(); });
after(async () => { await browser?.close(); await server?.close(); });

test("once visited, the page opens again offline", async () => {
  const { context, page } = await openProgram(browser, server.url);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener("controllerchange", r, { once: true }));
  });
  await context.setOffline(true);
  await page.reload();
  await waitRunning(page);
  assert.equal((await windows(page)).length, 1);
  await context.close();
});

test("the page asks only its own origin for anything, and says what it allows", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const foreign = [];
  const refused = [];
  page.on("request", (r) => { if (!r.url().startsWith(server.url)) foreign.push(r.url()); });
  page.on("console", (m) => { if (/Content Security Policy/i.test(m.text())) refused.push(m.text()); });
  await page.goto(server.url);
  await waitRunning(page);
  assert.deepEqual(foreign, []);
  assert.deepEqual(refused, [], "the policy refuses nothing the page itself does");
  const csp = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute("content");
  assert.match(csp, /default-src 'self'/);
  assert.doesNotMatch(csp, /unsafe-inline|\*|https?:/);
  assert.ok(await page.locator('link[rel="manifest"]').count() === 1);
  await context.close();
});

async function expectMessage(page) {
  await page.waitForFunction(() => document.documentElement.dataset.state === "failed", null, { timeout: 30000 });
  const text = await page.locator("#status").innerText();
  assert.match(text, /nepodařilo|neumí|nemohl/);
  assert.match(text, /could not|cannot/);
  assert.equal(await page.locator(".window:not([hidden])").count(), 0, "nothing stays half drawn");
}

// A first visit in a browser the service worker cannot serve: what the page does with what the server gives.
async function visitAfresh(url, check, beforePage) {
  const context = await browser.newContext({ serviceWorkers: "block" });
  try {
    if (beforePage) await context.addInitScript(beforePage);
    const page = await context.newPage();
    await page.goto(url);
    await check(page);
  } finally {
    await context.close();
  }
}

for (const missing of ["smiralum.wasm", "smiralum.js", "res.tar", "fonts/LiberationSans-Regular.ttf"]) {
  test(`a site whose ${missing} fails to load says so plainly`, async (t) => {
    const broken = await serveSite({ missing: [missing] });
    t.after(() => broken.close());
    await visitAfresh(broken.url, expectMessage);
  });
}

test("pictures cut off on the way are told, not handed to the program", async (t) => {
  const broken = await serveSite({ cut: ["res.tar"] });
  t.after(() => broken.close());
  await visitAfresh(broken.url, async (page) => {
    await expectMessage(page);
    assert.match(await page.locator("#status").innerText(), /res\.tar is (cut off|damaged)/);
  });
});

test("a browser without WebAssembly is told so plainly", async () => {
  await visitAfresh(server.url, expectMessage, () => { delete window.WebAssembly; });
});

test("a server that does not know WebAssembly's content type still serves a working page", async (t) => {
  const plain = await serveSite({ types: { ".wasm": "application/octet-stream" } });
  t.after(() => plain.close());
  await visitAfresh(plain.url, waitRunning);
});
