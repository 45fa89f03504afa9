// The browser build's promotion from a real server: the page (build/web) is opened with
// "?promo=http://127.0.0.1:PORT/", a second server on loopback (another origin, so the game's requests
// are the browser's cross-origin ones) serves the promotion folder's layout, and the test checks that
//   - the game read settings.txt, games.txt and every picture of the list from that server,
//   - a picture over the game's limit, sent without a length, is stopped and refused with one line,
//   - the promotion icon shows the server's picture (its colour found on the screen, right edge),
//   - a tap on the icon opens the game's store page in a new tab.
//
//   node promo.mjs [build/web] [screenshot.png]   (beside its node_modules: make test-web)
//
// Exits 0 when all happened; 1, with the page's console and the server's log, otherwise.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const root = path.resolve(process.argv[2] || 'build/web');
const screenshot = process.argv[3];

// --- PNG, as much as the test needs: solid RGB pictures out, the browser's screenshots in. ---
const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
};
function solidPng(side, [r, g, b]) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header[8] = 8; // bits per channel
  header[9] = 2; // RGB
  const rows = Buffer.alloc(side * (1 + side * 3));
  for (let y = 0; y < side; ++y) {
    for (let x = 0; x < side; ++x) rows.set([r, g, b], y * (1 + side * 3) + 1 + x * 3);
  }
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}
// 8-bit RGB or RGBA, not interlaced: what Chromium's screenshots are.
function readPng(file) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < file.length) {
    const length = file.readUInt32BE(at);
    const type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG form');
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return { width, height, channels, pixels };
}

// --- The page's own server and the promotion server, both on loopback. ---
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const pageServer = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = path.join(root, name === '/' ? 'index.html' : name);
  if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404).end();
    return;
  }
  const body = fs.readFileSync(file);
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Length': body.length });
  response.end(body);
});

// The list's games, each with a colour of its own that nothing else on the menu has.
const games = [
  ['com.example.servedone_4', [255, 0, 255]],
  ['com.example.servedtwo_4', [0, 255, 255]],
];
// And one whose picture is larger than the game takes (4 MiB), sent without a length: the game stops it
// as the bytes pass the limit and says so on one line.
const tooLarge = 'com.example.servedlarge_4';
const tooLargeBytes = 5 * 1024 * 1024;
const promoFiles = new Map([
  ['/settings.txt', ['text/plain', Buffer.from('10')]],
  ['/games.txt', ['text/plain', Buffer.from([...games.map(([line]) => line), tooLarge].join('\n') + '\n')]],
  ...games.map(([line, colour]) => [`/games/${line}`, ['image/png', solidPng(128, colour)]]),
]);
const served = [];
const promoServer = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://x').pathname;
  served.push(name);
  const found = promoFiles.get(name);
  // Another origin than the page's: the browser hands the game the answer only with this header.
  const headers = { 'Access-Control-Allow-Origin': '*' };
  if (name === `/games/${tooLarge}`) {
    response.writeHead(200, { ...headers, 'Content-Type': 'image/png' });
    const piece = Buffer.alloc(64 * 1024, 7);
    let sent = 0;
    const more = () => {
      while (sent < tooLargeBytes) {
        sent += piece.length;
        if (!response.write(piece)) { response.once('drain', more); return; }
      }
      response.end();
    };
    response.on('error', () => {});
    more();
    return;
  }
  if (!found) {
    response.writeHead(404, headers).end();
    return;
  }
  response.writeHead(200, { ...headers, 'Content-Type': found[0], 'Content-Length': found[1].length });
  response.end(found[1]);
});
const listen = (server) => new Promise((ready) => server.listen(0, '127.0.0.1', () => ready(server.address().port)));
const pagePort = await listen(pageServer);
const promoPort = await listen(promoServer);
const promoAddress = `http://127.0.0.1:${promoPort}/`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio'],
});
const lines = [];
const problems = [];
let failed = false;
const took = [];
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
  const guard = (what, seconds) => new Promise((_, reject) => setTimeout(() => reject(new Error('no ' + what + ' within ' + seconds + ' s')), seconds * 1000));
  const pause = (ms) => new Promise((next) => setTimeout(next, ms));
  const started = Date.now();
  const note = (what) => took.push(`${what} ${((Date.now() - started) / 1000).toFixed(1)} s`);

  await page.goto(`http://127.0.0.1:${pagePort}/?promo=${encodeURIComponent(promoAddress)}`);
  await Promise.race([seen('promotion from ' + promoAddress), guard('promotion address', 240)]);
  await Promise.race([seen('entered scene'), guard('first scene', 240)]);
  // The first-run consent panel's "Yes", tapped until the menu comes.
  let tapping = true;
  // A tap in flight as the scene changes may be refused; the next one goes on.
  (async () => { while (tapping) { await page.touchscreen.tap(332, 242).catch(() => {}); await pause(500); } })();
  try {
    await Promise.race([seen('entered scene MainMenu'), guard('main menu', 60)]);
  } finally {
    tapping = false;
  }
  note('main menu');

  // Every picture of the list asked for, then the first one on the icon: its colour at the right edge.
  const pictures = [...games.map(([line]) => `/games/${line}`), `/games/${tooLarge}`];
  const allServed = () => ['/settings.txt', '/games.txt', ...pictures].every((name) => served.includes(name));
  const deadline = Date.now() + 60000;
  while (!allServed() && Date.now() < deadline) await pause(200);
  if (!allServed()) problems.push('the promotion server was not asked for everything; it served ' + JSON.stringify(served));
  note('pictures served');
  const refusal = `Image fetcher: refused ${promoAddress}games/${tooLarge}: body larger than 4194304 bytes`;
  await Promise.race([seen(refusal), pause(60000)]);
  if (!lines.some((line) => line.includes(refusal))) problems.push('no line refusing the picture over the limit ("' + refusal + '")');
  else note('the picture over the limit refused');

  const first = games[0][1];
  let spot = null;
  for (let attempt = 0; attempt < 60 && !spot; ++attempt) {
    const shot = readPng(await page.screenshot({ type: 'png' }));
    let sumX = 0, sumY = 0, count = 0;
    for (let y = 0; y < shot.height; ++y) {
      for (let x = Math.floor(shot.width * 0.6); x < shot.width; ++x) {
        const at = (y * shot.width + x) * shot.channels;
        const close = [0, 1, 2].every((c) => Math.abs(shot.pixels[at + c] - first[c]) <= 24);
        if (close) { sumX += x; sumY += y; ++count; }
      }
    }
    // A 140-unit icon on a 390-pixel-high page covers thousands of pixels; a stray few are not it.
    if (count > 400) spot = { x: Math.round(sumX / count), y: Math.round(sumY / count), count };
    else await pause(500);
  }
  if (screenshot) await page.screenshot({ path: screenshot });
  if (!spot) {
    problems.push(`the promotion icon never showed the server's first picture (rgb ${first})`);
  } else {
    note(`icon shown (${spot.count} pixels at ${spot.x},${spot.y})`);
    // Its store page in a new tab.
    const opened = browser.waitForTarget((target) => target.url().includes('com.example.servedone'), { timeout: 30000 })
      .then((target) => target.url(), () => null);
    await page.touchscreen.tap(spot.x, spot.y);
    const url = await opened;
    if (!url) problems.push('a tap on the promotion icon opened no tab with its store page');
    else note('store page in a new tab (' + url + ')');
  }
} catch (error) {
  lines.push(String(error));
  failed = true;
} finally {
  await browser.close();
  pageServer.close();
  promoServer.close();
}
if (failed || problems.length > 0) {
  console.log(lines.join('\n'));
  console.log('promotion server log: ' + served.join(' '));
  for (const problem of problems) console.log('web promo: ' + problem);
  console.log('web promo: failed');
  process.exit(1);
}
console.log('web promo: ' + took.join(', '));
console.log('web promo: the promotion came from ' + promoAddress + ' and its picture showed on the icon');
// The guards' timers would keep node running for minutes after the checks are done.
process.exit(0);
