// Loads the browser build (build/web) in Debian's headless Chromium and waits for the game's main menu
// on the console, pressing the first-run consent panel as a player would, by touch.
//
//   node smoke.mjs [build/web] [screenshot.png]   (beside its node_modules: make test-web)
//
// Then reloads the page, which must reach the main menu again untouched: the consent was kept in the
// browser's storage. The promotion all along is the embedded folder, none of it refused. Exits 0 when both happened; 1, with the page's console, otherwise.
import path from 'node:path';
import { servePage, launchBrowser } from './page.mjs';

const root = path.resolve(process.argv[2] || 'build/web');
const screenshot = process.argv[3];

const { server, address } = await servePage(root);
const browser = await launchBrowser();
const lines = [];
let failed = false;
let reloaded = false;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true, isLandscape: true });
  const seen = (text) => new Promise((resolve) => {
    const check = () => lines.some((line) => line.includes(text));
    if (check()) { resolve(); return; }
    page.on('console', () => { if (check()) resolve(); });
  });
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => { lines.push('page error: ' + error.message); failed = true; });
  // Told, never judged: how long each step took on this machine.
  const started = Date.now();
  const took = [];
  const note = (what) => took.push(`${what} ${((Date.now() - started) / 1000).toFixed(1)} s`);
  await page.goto(address);
  // Guards against a page that never gets there, far beyond any machine's time: nothing is judged by speed.
  const guard = (what, seconds) => new Promise((_, reject) => setTimeout(() => reject(new Error('no ' + what + ' within ' + seconds + ' s')), seconds * 1000));
  await Promise.race([seen('entered scene'), guard('first scene', 240)]);
  note('first scene');
  // The consent panel's "Yes", where the 844x390 page shows it; tapped until the menu comes (the panel
  // takes taps once it has faded in).
  let tapping = true;
  const tap = async () => {
    while (tapping) {
      await page.touchscreen.tap(332, 242).catch(() => {}); // one in flight as the menu comes may be refused
      await new Promise((next) => setTimeout(next, 500));
    }
  };
  tap();
  try {
    await Promise.race([seen('entered scene MainMenu'), guard('main menu', 60)]);
    note('main menu');
  } finally {
    tapping = false;
  }
  if (screenshot) await page.screenshot({ path: screenshot });
  // The answer is kept in the browser's storage: a reload goes to the main menu with no tap at all.
  lines.push('-- reload --');
  const before = lines.length;
  note('reload');
  await page.reload();
  const after = (text) => new Promise((resolve) => {
    const check = () => lines.slice(before).some((line) => line.includes(text));
    if (check()) { resolve(); return; }
    page.on('console', () => { if (check()) resolve(); });
  });
  await Promise.race([after('entered scene MainMenu'), guard('main menu after the reload', 240)]);
  note('main menu again');
  console.log('web smoke: ' + took.join(', '));
  reloaded = true;
} catch (error) {
  lines.push(String(error));
  failed = true;
} finally {
  await browser.close();
  server.close();
}
const reached = lines.some((line) => line.includes('entered scene MainMenu'));
// Without ?promo= the promotion is the folder packed into the page's data, read through file:// as the
// window reads its own, and nothing of it is refused.
const embedded = lines.some((line) => line.includes('promotion from file:///promo/'));
const refused = lines.filter((line) => /Image fetcher: refused|CrossPromo: /.test(line));
if (!embedded) lines.push('web smoke: the promotion was not the embedded folder');
for (const line of refused) lines.push('web smoke: the embedded promotion failed: ' + line);
if (!reached || !reloaded || failed || !embedded || refused.length > 0) {
  console.log(lines.join('\n'));
  console.log('web smoke: the main menu was not reached');
  process.exit(1);
}
console.log('web smoke: entered scene MainMenu, and again after a reload without a tap');
// The guards' timers would keep node running for minutes after the checks are done.
process.exit(0);
