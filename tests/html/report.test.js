// SPDX-License-Identifier: GPL-3.0-or-later
// The html report in a real browser: twinwatch-cli reports on a fixture tree (an edited
// copy with a renaming and a gap, a file named with markup and a byte that is not UTF-8),
// and headless Chromium opens the report from its file, offline, through puppeteer-core.
// Run by ctest with TWINWATCH_CLI, TWINWATCH_HTML_FIXTURE and TWINWATCH_HTML_OUTPUT set
// (tests/html/CMakeLists.txt); needs `npm ci` in this folder and Debian's chromium.
'use strict';

const assert = require('node:assert/strict');
const {after, before, test} = require('node:test');
const {execFileSync} = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch (error) {
  throw new Error('puppeteer-core is not installed: run "npm ci" in tests/html (scripts/setup.sh does)');
}

function setting(name) {
  const value = process.env[name];
  if (!value) throw new Error(name + ' is not set: run this test through ctest');
  return value;
}
const cli = setting('TWINWATCH_CLI');
const writeFixture = setting('TWINWATCH_HTML_FIXTURE');
const output = setting('TWINWATCH_HTML_OUTPUT');
const chromium = process.env.TWINWATCH_CHROMIUM || '/usr/bin/chromium';

// The search for edited copies: renamed identifiers, changed literals, a gap of one line.
const options = ['-q', '-r', '--ignore-identifiers', '--ignore-literals', '--max-gap-lines', '1', '--min-tokens', '10'];
const weird = 'we<ird & "q" \'x\' \\xe4.pas'; // the fixture's hostile name as the page shows it

let work;
let reportUrl;
let json;
let browser;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-html-'));
  execFileSync(writeFixture, [path.join(work, 'tree')]);
  execFileSync(cli, [...options, '-f', 'html', '-o', 'report.html', 'tree'], {cwd: work});
  execFileSync(cli, [...options, '-f', 'json', '-o', 'report.json', 'tree'], {cwd: work});
  json = JSON.parse(fs.readFileSync(path.join(work, 'report.json'), 'utf8'));
  reportUrl = 'file://' + path.join(work, 'report.html');
  fs.copyFileSync(path.join(work, 'report.html'), path.join(output, 'html-report.html'));
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: [...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []), '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
});

after(async () => {
  if (browser) await browser.close();
  if (work) fs.rmSync(work, {recursive: true, force: true});
});

// The report in a fresh page; what it asked for and which errors it had are kept.
async function openReport(hash = '') {
  const page = await browser.newPage();
  await page.setViewport({width: 1400, height: 1000});
  const seen = {errors: [], requests: [], refused: [], page};
  page.on('pageerror', error => seen.errors.push(error.message));
  page.on('console', message => { if (message.type() === 'error') seen.errors.push(message.text()); });
  // Every request the page makes, and why one failed, as the DevTools protocol tells them.
  const devtools = await page.createCDPSession();
  await devtools.send('Network.enable');
  const urls = new Map();
  devtools.on('Network.requestWillBeSent', event => {
    urls.set(event.requestId, event.request.url);
    seen.requests.push(event.request.url);
  });
  devtools.on('Network.loadingFailed', event =>
    seen.refused.push(urls.get(event.requestId) + ' ' + (event.blockedReason || event.errorText)));
  await page.goto(reportUrl + hash, {waitUntil: 'load'});
  return seen;
}

// A name of the json report as the page shows it: bytes that are not UTF-8 (\udcXX in
// json) as \xHH, a backslash doubled.
function shown(name) {
  return name.replace(/\\/g, '\\\\').replace(/[\udc80-\udcff]/g, c => '\\x' + (c.charCodeAt(0) & 0xff).toString(16));
}
function relative(name) {
  return shown(name).replace(/^tree\//, '');
}
// The list's rows as {caption: text}, the file cells also with their titles.
async function rows(page) {
  return page.$$eval('#pair-table tbody tr.pair', list => {
    const captions = [...document.querySelectorAll('#pair-table thead tr.captions th')].map(th => th.textContent);
    return list.map(row => {
      const cells = {};
      [...row.cells].forEach((cell, k) => { cells[captions[k]] = cell.textContent; cells[captions[k] + ' title'] = cell.title; });
      return cells;
    });
  });
}
async function captionIndex(page, caption) {
  const captions = await page.$$eval('#pair-table thead tr.captions th', list => list.map(th => th.textContent));
  const index = captions.indexOf(caption);
  assert.ok(index >= 0, 'no column ' + caption + ' in ' + captions.join(', '));
  return index;
}
const pairName = row => row.Source + ' > ' + row.Destination + ' ' + row['Source from'];

test('the report opens from its file with no script error and no request but itself', async () => {
  const {page, errors, requests} = await openReport();
  assert.deepEqual(errors, []);
  assert.deepEqual(requests, [reportUrl]);
  // Its script ran over the whole page, and nothing in its data became an element.
  assert.equal(await page.$eval('#pair-count', count => count.textContent), '4 pairs');
  assert.deepEqual(await page.$$eval('body > *', all => [...new Set(all.map(e => e.tagName.toLowerCase()))]),
    ['header', 'section', 'script']);
  const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', meta => meta.content);
  assert.match(policy, /default-src 'none'/);
  assert.equal(await page.$$eval('link, img, iframe, object, embed', found => found.length), 0);
  await page.close();
});

test('its policy refuses what would leave the page and scripts of anyone else', async () => {
  const {page, requests, refused} = await openReport();
  const outcome = await page.evaluate(async () => {
    const violations = [];
    document.addEventListener('securitypolicyviolation', event => violations.push(event.effectiveDirective));
    const image = document.createElement('img');
    image.src = 'http://127.0.0.1:9/pixel.png';
    document.body.appendChild(image);
    const script = document.createElement('script');
    script.textContent = 'window.injected = true;';
    document.body.appendChild(script);
    const fetched = await fetch('http://127.0.0.1:9/data.json').then(() => 'fetched', () => 'refused');
    await new Promise(resolve => setTimeout(resolve, 100));
    return {violations: violations.sort(), injected: window.injected === true, fetched};
  });
  assert.deepEqual(outcome, {violations: ['connect-src', 'img-src', 'script-src-elem'], injected: false,
    fetched: 'refused'});
  // The image was asked for, and refused before it left.
  assert.deepEqual(requests, [reportUrl, 'http://127.0.0.1:9/pixel.png']);
  assert.deepEqual(refused, ['http://127.0.0.1:9/pixel.png csp']);
  await page.close();
});

test('every pair of the search is listed with its values', async () => {
  const {page} = await openReport();
  const listed = await rows(page);
  const kinds = {exact: 0, renamed: 0, similar: 0};
  const expected = json.duplicates.map(pair => {
    ++kinds[pair.kind];
    const similarity = pair.matched_lines / Math.max(pair.source_code_lines, pair.dest_code_lines);
    const percent = Math.round(similarity * 100);
    const renaming = (pair.renaming || []).map(r => r.from + '\u2192' + r.to).join(', ')
      + (pair.renaming_more ? ' and ' + pair.renaming_more + ' more' : '');
    return {
      '#': pair.checksum, Occurences: String(pair.occurrences),
      Source: relative(pair.source.file), 'Source title': shown(pair.source.file),
      Destination: relative(pair.dest.file), 'Destination title': shown(pair.dest.file),
      'Source from': String(pair.source.first_line), 'Source to': String(pair.source.last_line),
      'Destination from': String(pair.dest.first_line), 'Destination to': String(pair.dest.last_line),
      Length: String(pair.length), Kind: pair.kind,
      'Source tokens': String(pair.source_tokens), 'Dest tokens': String(pair.dest_tokens),
      Similarity: (similarity < 1 ? Math.min(percent, 99) : percent) + ' %', Renaming: renaming,
    };
  });
  assert.equal(expected.length, 4, 'the fixture gives two similar and two exact pairs');
  const pick = row => Object.fromEntries(Object.keys(expected[0]).map(key => [key, row[key]]));
  assert.deepEqual(listed.map(pick), expected);
  assert.equal(await page.$eval('#pair-count', count => count.textContent), '4 pairs');
  for (const kind of Object.keys(kinds))
    assert.equal(await page.$eval('#pairs-' + kind, card => card.textContent), String(kinds[kind]), kind + ' pairs');
  await page.close();
});

test('folders by duplicated lines open into their files', async () => {
  const {page} = await openReport();
  const folderRows = () => page.$$eval('#folder-table tbody tr', list => list.map(row => ({
    kind: row.className, name: row.cells[0].textContent.replace(/^[+\u2212]/, ''), files: row.cells[1].textContent,
    code: row.cells[2].textContent, duplicated: row.cells[3].textContent, share: row.cells[4].textContent,
    bar: row.querySelector('.fill').style.width,
  })));
  const before = await folderRows();
  assert.deepEqual(before.map(row => [row.name, row.files]), [['. (all files)', '5'], ['sub', '2']]);
  const total = before[0];
  assert.equal(total.code, await page.$eval('#code-lines', card => card.textContent));
  assert.equal(total.duplicated, await page.$eval('#duplicated-lines', card => card.textContent));
  assert.equal(total.share, await page.$eval('#duplicated-share', card => card.textContent));
  for (const row of before)
    assert.equal(parseFloat(row.bar), parseFloat(row.share), 'the bar of ' + row.name + ' is as long as its share');
  await page.click('#folder-table tbody tr:nth-child(2) button.toggle');
  const opened = await folderRows();
  assert.deepEqual(opened.filter(row => row.kind === 'file').map(row => row.name).sort(), ['plain.pas', weird].sort());
  await page.click('#folder-table tbody tr:nth-child(2) button.toggle');
  assert.equal((await folderRows()).length, 2);
  await page.close();
});

test('a caption sorts its column, the other way, then as found', async () => {
  const {page} = await openReport();
  const found = (await rows(page)).map(pairName);
  const cases = [
    // caption, the order after one click, after two
    ['Length', [3, 0, 1, 2], [0, 1, 2, 3]],
    ['Source', [0, 1, 2, 3], [3, 2, 0, 1]],
    ['Dest tokens', [3, 0, 1, 2], [1, 2, 0, 3]],
    ['Similarity', [0, 2, 1, 3], [1, 3, 0, 2]],
  ];
  for (const [caption, up, down] of cases) {
    const button = `#pair-table thead tr.captions th:nth-child(${await captionIndex(page, caption) + 1}) button`;
    for (const order of [up, down, [0, 1, 2, 3]]) {
      await page.click(button);
      assert.deepEqual((await rows(page)).map(pairName), order.map(k => found[k]), caption);
    }
  }
  await page.close();
});

test('a filter keeps the rows that match it, as the desktop list reads it', async () => {
  const {page} = await openReport();
  const found = (await rows(page)).map(pairName);
  const cases = [
    // caption, filter, the rows kept
    ['Source', 'A.PAS', [0, 1]],
    ['Destination', '"q"', [3]],
    ['Length', '9', [0, 1, 2]],
    ['Length', '8-10', [0, 1, 2]],
    ['Length', '<8', [3]],
    ['Source from', '>4', [3]],
    ['Kind', 'sim', [0, 2]],
    ['Similarity', '89', [0, 2]],
    ['Renaming', 'total\u2192', [0]],
    ['Source tokens', 'no number', []],
  ];
  for (const [caption, filter, kept] of cases) {
    const input = `#pair-table thead tr.filters th:nth-child(${await captionIndex(page, caption) + 1}) input`;
    await page.type(input, filter);
    assert.deepEqual((await rows(page)).map(pairName), kept.map(k => found[k]), caption + ' ' + filter);
    assert.equal(await page.$eval('#pair-count', count => count.textContent), kept.length + ' of 4 pairs shown');
    await page.click('#clear-filters');
    assert.equal((await rows(page)).length, 4);
  }
  // Filters of two columns keep what both keep.
  await page.type(`#pair-table thead tr.filters th:nth-child(${await captionIndex(page, 'Source') + 1}) input`, 'b.pas');
  await page.type(`#pair-table thead tr.filters th:nth-child(${await captionIndex(page, 'Kind') + 1}) input`, 'exact');
  assert.deepEqual(await rows(page), []);
  await page.close();
});

// What a side of the opened pair shows: line numbers, marks and the texts of the tokens
// marked as differing, "line:text".
async function side(page, id) {
  return page.$eval('#' + id, box => ({
    head: box.querySelector('.side-head').textContent,
    lines: [...box.querySelectorAll('.line')].map(line => Number(line.dataset.line)),
    dupe: [...box.querySelectorAll('.line.dupe')].map(line => Number(line.dataset.line)),
    gap: [...box.querySelectorAll('.line.gap')].map(line => Number(line.dataset.line)),
    changed: [...box.querySelectorAll('mark.changed')].map(mark => mark.closest('.line').dataset.line + ':' + mark.textContent),
    keywords: [...box.querySelectorAll('.line .k')].map(k => k.textContent),
    comments: [...box.querySelectorAll('.line .c')].map(c => c.textContent),
    text: [...box.querySelectorAll('.line .tx')].map(line => line.textContent),
    elements: box.querySelectorAll('.tx b, .tx script').length,
  }));
}

test('an opened pair shows both blocks with their marked lines and changed tokens', async () => {
  const {page, errors} = await openReport();
  const found = (await rows(page)).map(pairName);
  await page.click(`#pair-table tbody tr.pair:nth-child(${found.indexOf('a.pas > b.pas 4') + 2})`);
  assert.equal(await page.$eval('#pair-title', title => title.textContent), 'Pair 1 of 4');
  assert.equal(await page.$eval('#pair-renaming', line => line.textContent), 'Renamed: Add\u2192Put, Total\u2192Sum');
  const source = await side(page, 'side-source');
  const dest = await side(page, 'side-dest');
  assert.equal(source.head, 'a.pas\u00a0(4-12)');
  assert.equal(dest.head, 'b.pas\u00a0(4-12)');
  for (const shownSide of [source, dest]) {
    // Two lines before the block; the file ends with it.
    assert.deepEqual(shownSide.lines, [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
    assert.deepEqual(shownSide.dupe, [4, 5, 6, 7, 8, 9, 11, 12]);
    assert.deepEqual(shownSide.gap, [10]);
    assert.ok(shownSide.keywords.includes('procedure') && shownSide.keywords.includes('begin'));
  }
  assert.deepEqual(source.changed, ['4:Add', '6:Total', '6:Total', '6:2', "7:'added'", '8:Total', '8:100',
    "9:'too much'", '9:Total', '11:Total']);
  assert.deepEqual(dest.changed, ['4:Put', '6:Sum', '6:Sum', '6:3', "7:'put'", '8:Sum', '8:250', "9:'over'", '9:Sum',
    '11:Sum']);
  assert.deepEqual(dest.comments, ['// three']);
  await page.screenshot({path: path.join(output, 'html-report.png'), fullPage: true});

  // The arrow keys go through the list, a pair at a time.
  await page.focus('#pair-list');
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.$eval('#pair-title', title => title.textContent), 'Pair 2 of 4');
  assert.deepEqual((await side(page, 'side-dest')).changed, [], 'an exact pair differs nowhere');
  assert.deepEqual(errors, []);
  await page.close();
});

test('names and text with markup and bytes that are not UTF-8 show as they are', async () => {
  // The page's address names the pair to open.
  const {page, errors} = await openReport('#pair-4');
  assert.equal(await page.$eval('#pair-title', title => title.textContent), 'Pair 4 of 4');
  const source = await side(page, 'side-source');
  const dest = await side(page, 'side-dest');
  assert.equal(source.head, 'sub/plain.pas\u00a0(5-11)');
  assert.equal(dest.head, 'sub/' + weird + '\u00a0(4-10)');
  for (const shownSide of [source, dest]) {
    assert.ok(shownSide.text.includes('  Msg := \'</script><b>bold & "q"</b> <!--\';'), 'markup shows as text');
    assert.equal(shownSide.elements, 0, 'no element came of the text');
    // Windows-1252: 0xE9 is é, 0x80 the euro sign.
    assert.ok(shownSide.text.includes('  Note(\'caf\u00e9 costs 5 \u20ac\', Msg);'));
    const long = shownSide.text.find(line => line.startsWith('  Long := '));
    assert.equal(long, '  Long := \'' + 'x'.repeat(10000 - 11) + ' \u2026 (cut, 12,013 bytes)');
  }
  assert.equal(await page.$eval('#pair-table tbody tr.pair:nth-child(5) td.name:nth-of-type(4)', cell => cell.title),
    'tree/sub/' + weird);
  assert.equal(await page.title(), 'Duplicated code: tree');
  assert.deepEqual(errors, []);
  await page.close();
});
