// A hidden page pauses the level's countdown: the browser build (build/web) in Debian's headless
// Chromium is taken by touch from the main menu into level 1 ("Play", the level's tile, the story's
// "Start"), the countdown "Canvas/TimeContainer/TimerText" is read while it runs, the page is hidden
// behind another tab for several seconds and shown again, and the countdown must have lost no more
// than a moment of the hidden time, then run on.
//
//   node pause.mjs [build/web]   (beside its node_modules: make test-web)
//
// Where a button is and what a text says come from the page's fe_object_rect and fe_object_text
// (src/app/web/WebMain.cpp); every press is a touch on the page. Exits 0 when all held; 1, with the
// page's console, otherwise.
import path from 'node:path';
import { servePage, launchBrowser } from './page.mjs';

const root = path.resolve(process.argv[2] || 'build/web');
const { server, address } = await servePage(root);
const browser = await launchBrowser();
const lines = [];
const problems = [];
const took = [];
let failed = false;
// "MM:SS" as seconds.
const seconds = (text) => {
  const parts = /^(\d+):(\d\d)$/.exec(text || '');
  return parts ? Number(parts[1]) * 60 + Number(parts[2]) : NaN;
};
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true, isLandscape: true });
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => { lines.push('page error: ' + error.message); failed = true; });
  const seen = (text) => new Promise((resolve) => {
    const check = () => lines.some((line) => line.includes(text));
    if (check()) { resolve(); return; }
    page.on('console', () => { if (check()) resolve(); });
  });
  // Guards against a page that never gets there, far beyond any machine's time: nothing is judged by speed.
  const guard = (what, s) => new Promise((_, reject) => setTimeout(() => reject(new Error('no ' + what + ' within ' + s + ' s')), s * 1000));
  const pause = (ms) => new Promise((next) => setTimeout(next, ms));
  const started = Date.now();
  const note = (what) => took.push(`${what} ${((Date.now() - started) / 1000).toFixed(1)} s`);
  const textOf = (objectPath) => page.evaluate((p) => Module.ccall('fe_object_text', 'string', ['string'], [p]), objectPath);
  // The centre of an active object, in the page's CSS pixels; null while it is not there.
  const centreOf = (objectPath) => page.evaluate((p) => {
    const rect = Module.ccall('fe_object_rect', 'string', ['string'], [p]);
    if (!rect) return null;
    const [left, top, right, bottom] = rect.split(' ').map(Number);
    const scale = Module.canvas.clientWidth / Module.canvas.width;
    return { x: ((left + right) / 2) * scale, y: ((top + bottom) / 2) * scale };
  }, objectPath);
  // Taps the object until `done` holds (a button takes taps once its panel has faded in).
  const tapUntil = async (objectPath, done, what) => {
    const deadline = Date.now() + 120000;
    while (!(await done())) {
      if (Date.now() > deadline) throw new Error('no ' + what + ' within 120 s');
      const centre = await centreOf(objectPath);
      if (centre) await page.touchscreen.tap(centre.x, centre.y);
      await pause(500);
    }
  };
  const sceneEntered = (name) => async () => lines.some((line) => line.includes('entered scene ' + name));

  await page.goto(address);
  await Promise.race([seen('entered scene'), guard('first scene', 240)]);
  // The first-run consent panel's "Yes", where the 844x390 page shows it.
  let tapping = true;
  // A tap in flight as the scene changes may be refused; the next one goes on.
  (async () => { while (tapping) { await page.touchscreen.tap(332, 242).catch(() => {}); await pause(500); } })();
  try {
    await Promise.race([seen('entered scene MainMenu'), guard('main menu', 60)]);
  } finally {
    tapping = false;
  }
  note('main menu');
  await tapUntil('Canvas/Play', sceneEntered('LevelSelections'), 'level selection');
  await tapUntil('Canvas/Levels/LevelButton1', sceneEntered('Gameplay'), 'level 1');
  note('level 1');
  const timer = 'Canvas/TimeContainer/TimerText';
  await tapUntil('Canvas/DialogBox/Typewriter (1)/FinishButton', async () => (await centreOf('Canvas/TimeContainer')) !== null, 'countdown');
  // Running: the text changes.
  const first = await textOf(timer);
  const runDeadline = Date.now() + 60000;
  while ((await textOf(timer)) === first && Date.now() < runDeadline) await pause(200);
  const running = await textOf(timer);
  if (running === first) throw new Error(`the countdown did not run (${first})`);
  note(`countdown running (${first} -> ${running})`);

  // Hidden behind another tab for six seconds of the page's clock.
  const before = await textOf(timer);
  const other = await browser.newPage();
  await other.bringToFront();
  const hiddenState = await page.evaluate(() => document.visibilityState);
  if (hiddenState !== 'hidden') problems.push(`the page behind another tab is "${hiddenState}", not hidden`);
  const hiddenAt = Date.now();
  await pause(6000);
  const whileHidden = await textOf(timer);
  await page.bringToFront();
  const shownState = await page.evaluate(() => document.visibilityState);
  const after = await textOf(timer);
  const hiddenFor = (Date.now() - hiddenAt) / 1000;
  note(`hidden ${hiddenFor.toFixed(1)} s: ${before} -> ${whileHidden} (hidden) -> ${after} (${shownState})`);
  const lost = seconds(before) - seconds(after);
  if (Number.isNaN(lost)) problems.push(`unreadable countdown: "${before}", "${after}"`);
  // A second of rounding and the frames either side of the hide; the six hidden seconds never count.
  else if (lost > 2) problems.push(`the countdown ran on while the page was hidden: ${before} before, ${after} after ${hiddenFor.toFixed(1)} s hidden`);
  if (seconds(whileHidden) < seconds(before) - 2) problems.push(`the countdown ran while hidden: ${before} -> ${whileHidden}`);
  await other.close();
} catch (error) {
  lines.push(String(error));
  failed = true;
} finally {
  await browser.close();
  server.close();
}
if (failed || problems.length > 0) {
  console.log(lines.join('\n'));
  for (const problem of problems) console.log('web pause: ' + problem);
  console.log('web pause: failed; ' + took.join(', '));
  process.exit(1);
}
console.log('web pause: ' + took.join(', '));
console.log('web pause: the hidden page held the countdown');
// The guards' timers would keep node running for minutes after the checks are done.
process.exit(0);
