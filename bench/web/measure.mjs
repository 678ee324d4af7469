// Whole-page figures of the web edition against a bare Emscripten page that draws one canvas: time from
// navigation to the first frame, the renderer's CPU in a minute at rest and in a busy minute (a click on the
// portrait every 2 s), and the renderer's memory. Usage: node measure.mjs SITE_DIR BARE_DIR [starts]
import { readFileSync } from "node:fs";
import { serveSite, launchBrowser } from "../../tests/web/support/site.mjs";

const [site, bareDir, startsArg] = process.argv.slice(2);
const STARTS = Number(startsArg || 11);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function renderers(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  await cdp.detach();
  return processInfo.filter((p) => p.type === "renderer");
}
function memoryKiB(pid, field) {
  try {
    const m = readFileSync(`/proc/${pid}/status`, "utf8").match(new RegExp(`^${field}:\\s+(\\d+)`, "m"));
    return m ? Number(m[1]) : 0;
  } catch { return 0; }
}

async function firstFrameMs(browser, url) {
  const context = await browser.newContext({ serviceWorkers: "block" });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("first-frame").length > 0, null, { timeout: 60000 });
  const ms = await page.evaluate(() => performance.getEntriesByName("first-frame")[0].startTime);
  await context.close();
  return ms;
}

// CPU seconds of the page's renderers over a minute, with `act` run every 2 s when given; and their memory.
async function minute(browser, url, act) {
  const context = await browser.newContext({ serviceWorkers: "block", viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName("first-frame").length > 0, null, { timeout: 60000 });
  await sleep(5000);  // start-up done, the first aphorism grown
  const cpu = async () => (await renderers(browser)).reduce((s, p) => s + p.cpuTime, 0);
  const before = await cpu();
  for (let t = 0; t < 30; ++t) {
    if (act) await act(page);
    await sleep(2000);
  }
  const used = (await cpu()) - before;
  const procs = await renderers(browser);
  const hwm = Math.max(...procs.map((p) => memoryKiB(p.id, "VmHWM")));
  await context.close();
  return { cpuMs: used * 1000, hwmMiB: hwm / 1024 };
}

const clickPortrait = async (page) => {
  const r = await page.locator(".window:not([hidden]) canvas").first().boundingBox();
  if (r) await page.mouse.click(r.x + 88, r.y + 120);
};
const clickCanvas = async (page) => { await page.mouse.click(100, 100); };

const smiralum = await serveSite({ dir: site });
const bare = await serveSite({ dir: bareDir });
const browser = await launchBrowser();
const frames = { smiralum: [], bare: [] };
for (let i = 0; i < STARTS; ++i) {
  frames.smiralum.push(await firstFrameMs(browser, smiralum.url));
  frames.bare.push(await firstFrameMs(browser, bare.url));
}
const rest = { smiralum: await minute(browser, smiralum.url), bare: await minute(browser, bare.url) };
const busy = { smiralum: await minute(browser, smiralum.url, clickPortrait), bare: await minute(browser, bare.url, clickCanvas) };
await browser.close();
await smiralum.close();
await bare.close();

const f = (x) => x.toFixed(1);
const ff = { s: median(frames.smiralum), b: median(frames.bare) };
console.log(`navigation to first frame, median of ${STARTS}: ${f(ff.s)} / ${f(ff.b)} ms, ${(ff.s / ff.b).toFixed(2)}`);
console.log(`renderer CPU, minute at rest: ${f(rest.smiralum.cpuMs)} / ${f(rest.bare.cpuMs)} ms, ${(rest.smiralum.cpuMs / rest.bare.cpuMs).toFixed(2)}`);
console.log(`renderer CPU, minute with a click every 2 s: ${f(busy.smiralum.cpuMs)} / ${f(busy.bare.cpuMs)} ms, ${(busy.smiralum.cpuMs / busy.bare.cpuMs).toFixed(2)}`);
console.log(`renderer peak memory (VmHWM) in the busy minute: ${f(busy.smiralum.hwmMiB)} / ${f(busy.bare.hwmMiB)} MiB, ${(busy.smiralum.hwmMiB / busy.bare.hwmMiB).toFixed(2)}`);
