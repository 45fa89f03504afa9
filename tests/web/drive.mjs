// Two fingers at once drive the car: the browser build (build/web) in Debian's headless Chromium opens
// level 5 (its tile unlocked through the page's one setting hook, then "Play", the tile and the story's
// "Start" by touch), walks the player the ten metres to the family car with a finger held on the
// joystick, gets in with "Enter car", and then holds one finger on "<" and one on "Gas" together: the
// car must have moved forwards and turned left.
//
//   node drive.mjs [build/web]   (beside its node_modules: make test-web)
//
// Where a button is and where the car stands come from the page's fe_object_rect and fe_object_where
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
  const whereOf = (name) => page.evaluate((n) => {
    const where = Module.ccall('fe_object_where', 'string', ['string'], [n]);
    if (!where) return null;
    const [x, y, z, heading] = where.split(' ').map(Number);
    return { x, y, z, heading };
  }, name);
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });

  await page.evaluate(() => {
    Module.ccall('fe_setting_set_int', null, ['string', 'number'], ['CurrentLevel', 5]);
    Module.ccall('fe_setting_set_int', null, ['string', 'number'], ['Level5Locked', 0]);
  });
  await tapUntil('Canvas/Play', sceneEntered('LevelSelections'), 'level selection');
  await tapUntil('Canvas/Levels/LevelButton5', sceneEntered('Gameplay'), 'level 5');
  note('level 5');
  await tapUntil('Canvas/DialogBox/Typewriter (5)/FinishButton', async () => (await centreOf('Canvas/TimeContainer')) !== null, 'the level after its story');
  note('story closed');

  // One finger on the joystick, pushed forwards and held, until the car's button shows.
  const stick = await centreOf('Joystick');
  if (!stick) throw new Error('no joystick on the screen');
  await touch('touchStart', [{ x: stick.x, y: stick.y, id: 1 }]);
  await touch('touchMove', [{ x: stick.x, y: stick.y - 60, id: 1 }]);
  const walkDeadline = Date.now() + 90000;
  while ((await centreOf('PlayerCarBtn')) === null && Date.now() < walkDeadline) {
    await touch('touchMove', [{ x: stick.x + (Date.now() % 2), y: stick.y - 60, id: 1 }]);
    await pause(250);
  }
  await touch('touchEnd', []);
  const door = await centreOf('PlayerCarBtn');
  if (!door) throw new Error('the walk never brought the player to the car (' + JSON.stringify(await whereOf('Player')) + ')');
  note('at the car');
  await tapUntil('PlayerCarBtn', async () => (await centreOf('Throttle')) !== null, 'the car\'s controls');
  note('in the car');
  // The car settles on its wheels first.
  await pause(2000);

  const gas = await centreOf('Throttle');
  const left = await centreOf('SteerLeft');
  const before = await whereOf('PlayerCar');
  await touch('touchStart', [{ x: left.x, y: left.y, id: 2 }, { x: gas.x, y: gas.y, id: 3 }]);
  await pause(3000);
  const during = await whereOf('PlayerCar');
  await touch('touchEnd', []);
  const moved = Math.hypot(during.x - before.x, during.z - before.z);
  const turned = ((during.heading - before.heading + 540) % 360) - 180;
  note(`two fingers 3 s: moved ${moved.toFixed(1)} m, turned ${turned.toFixed(1)} degrees`);
  if (!(moved > 2)) problems.push(`the car moved ${moved.toFixed(2)} m under a held "Gas"`);
  // Left is a smaller heading (degrees clockwise from north, seen from above).
  if (!(turned < -5)) problems.push(`the car turned ${turned.toFixed(1)} degrees under a held "<"`);
} catch (error) {
  lines.push(String(error));
  failed = true;
} finally {
  await browser.close();
  server.close();
}
if (failed || problems.length > 0) {
  console.log(lines.join('\n'));
  for (const problem of problems) console.log('web drive: ' + problem);
  console.log('web drive: failed; ' + took.join(', '));
  process.exit(1);
}
console.log('web drive: ' + took.join(', '));
console.log('web drive: two fingers held steered and drove the car');
// The guards' timers would keep node running for minutes after the checks are done.
process.exit(0);
