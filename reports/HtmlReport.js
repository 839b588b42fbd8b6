// SPDX-License-Identifier: GPL-3.0-or-later
// The html report's tables and its comparison of a pair's two blocks, made from the data
// the page holds in script elements of type application/json: the report (figures,
// folders, files, pairs) and, for each file, the lines around its blocks. A file's lines
// are read and turned into elements only when one of its pairs is opened, and the list
// makes elements only for the rows in sight, so that a report of many thousands of pairs
// opens at once.
'use strict';
(function () {
  const report = JSON.parse(document.getElementById('tw-report').textContent);
  const files = report.files;     // [name, folder, code lines, duplicated lines, share]
  const folders = report.folders; // [name, parent, files, code lines, duplicated lines, share]
  const pairs = report.pairs;     // see the columns below
  const kindNames = ['exact', 'renamed', 'similar'];

  function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }
  function number(value) {
    return value.toLocaleString('en-US');
  }
  function fullName(file) {
    const name = files[file][0];
    if (!report.root || name.startsWith('/')) return name;
    return report.root.endsWith('/') ? report.root + name : report.root + '/' + name;
  }
  function compareText(a, b) {
    return a < b ? -1 : a > b ? 1 : 0;
  }
  function shareBar(share) {
    const cell = element('div', 'share');
    const bar = element('div', 'bar');
    const fill = element('div', 'fill');
    fill.style.width = Math.min(100, Math.max(0, parseFloat(share) || 0)) + '%';
    bar.appendChild(fill);
    cell.append(bar, element('span', '', share + ' %'));
    return cell;
  }

  // Folders by duplicated lines, each opening into the files that lie in it directly.
  function folderTable() {
    const box = document.getElementById('folder-table');
    box.replaceChildren();
    if (!folders.length) {
      box.appendChild(element('p', 'empty', 'No figures: the search read no file.'));
      return;
    }
    const inFolder = folders.map(() => []);
    files.forEach((file, index) => {
      if (file[1] >= 0 && file[1] < folders.length) inFolder[file[1]].push(index);
    });
    for (const list of inFolder)
      list.sort((a, b) => files[b][3] - files[a][3] || compareText(files[a][0], files[b][0]));
    const order = folders.map((_, index) => index)
      .sort((a, b) => folders[b][4] - folders[a][4] || compareText(folders[a][0], folders[b][0]));

    const table = element('table', 'folders');
    const head = table.createTHead().insertRow();
    for (const [caption, numeric] of [['Folder', false], ['Files', true], ['Code lines', true],
      ['Duplicated lines', true], ['Duplicated share', false]])
      head.appendChild(element('th', numeric ? 'num' : '', caption));
    const body = table.createTBody();

    function fileRow(index, folder) {
      const file = files[index];
      const row = element('tr', 'file');
      row.dataset.folder = folder;
      const name = element('td', 'name', file[0].slice(file[0].lastIndexOf('/') + 1));
      name.title = fullName(index);
      row.append(name, element('td', 'num'), element('td', 'num', number(file[2])),
        element('td', 'num', number(file[3])));
      const share = element('td');
      share.appendChild(shareBar(file[4]));
      row.appendChild(share);
      return row;
    }
    function folderRow(index) {
      const folder = folders[index];
      const row = element('tr', 'folder');
      row.dataset.index = index;
      const name = element('td', 'name');
      if (inFolder[index].length) {
        const toggle = element('button', 'toggle', '+');
        toggle.type = 'button';
        toggle.setAttribute('aria-expanded', 'false');
        toggle.title = 'Show the ' + number(inFolder[index].length) + ' files in this folder';
        toggle.addEventListener('click', () => {
          const open = toggle.getAttribute('aria-expanded') === 'true';
          toggle.setAttribute('aria-expanded', open ? 'false' : 'true');
          toggle.textContent = open ? '+' : '\u2212';
          if (open) {
            while (row.nextSibling && row.nextSibling.dataset.folder === String(index))
              row.nextSibling.remove();
          } else {
            const rows = document.createDocumentFragment();
            for (const file of inFolder[index]) rows.appendChild(fileRow(file, index));
            row.after(rows);
          }
        });
        name.appendChild(toggle);
      } else {
        name.appendChild(element('span', 'toggle-space'));
      }
      name.appendChild(document.createTextNode(folder[0] === '.' ? '. (all files)' : folder[0]));
      name.title = folder[0] === '.' ? report.root : (report.root ? report.root + '/' : '') + folder[0];
      row.append(name, element('td', 'num', number(folder[2])), element('td', 'num', number(folder[3])),
        element('td', 'num', number(folder[4])));
      const share = element('td');
      share.appendChild(shareBar(folder[5]));
      row.appendChild(share);
      return row;
    }

    const shownFirst = 100;
    for (const index of order.slice(0, shownFirst)) body.appendChild(folderRow(index));
    box.appendChild(table);
    if (order.length > shownFirst) {
      const more = element('button', '', 'Show all ' + number(order.length) + ' folders');
      more.type = 'button';
      more.addEventListener('click', () => {
        for (const index of order.slice(shownFirst)) body.appendChild(folderRow(index));
        more.remove();
      });
      box.appendChild(more);
    }
  }

  // The list's columns, in the order of the desktop's list and the csv report. A pair is
  // [checksum, occurrences, source file, first, last, dest file, first, last] and with
  // details [kind, similarity in percent, similarity, source tokens, dest tokens,
  // renaming, marks].
  const captions = report.columns;
  const columns = [
    {text: p => p[0], width: 88},
    {num: p => p[1], width: 92},
    {file: 2},
    {file: 5},
    {num: p => p[3], width: 64},
    {num: p => p[4], width: 64},
    {num: p => p[6], width: 92},
    {num: p => p[7], width: 92},
    {num: p => p[4] - p[3] + 1, width: 64},
  ];
  if (report.details) {
    columns.push(
      {text: p => kindNames[p[8]] || '', sort: p => p[8], width: 72},
      {num: p => p[11], width: 64},
      {num: p => p[12], width: 64},
      {num: p => p[9], sort: p => p[10], show: p => p[9] < 0 ? '' : p[9] + ' %', width: 80},
      {text: p => p[13], width: 160});
  }
  columns.forEach((column, index) => {
    column.caption = captions[index] || '';
    if (column.file !== undefined) column.text = p => files[p[column.file]][0];
    column.show = column.show || (column.num ? p => String(column.num(p)) : column.text);
  });
  const fileNamesLower = files.map(file => file[0].toLowerCase());

  // A filter on numbers as the desktop's list reads it: 55, 10-20, >50, <10; null for
  // any other text, which is then looked for in the column's text.
  function numberRange(text) {
    const whole = s => /^\s*[+-]?\d+\s*$/.test(s) ? parseInt(s, 10) : null;
    const filter = text.trim();
    if (filter.startsWith('>') || filter.startsWith('<')) {
      const bound = whole(filter.slice(1));
      if (bound === null) return null;
      return filter.startsWith('>') ? [bound + 1, Infinity] : [-Infinity, bound - 1];
    }
    const dash = filter.indexOf('-', 1);
    if (dash > 0) {
      const from = whole(filter.slice(0, dash));
      const to = whole(filter.slice(dash + 1));
      return from === null || to === null ? null : [from, to];
    }
    const value = whole(filter);
    return value === null ? null : [value, value];
  }
  function matcher(column, text) {
    if (column.num) {
      const range = numberRange(text);
      if (range) return p => { const value = column.num(p); return value >= range[0] && value <= range[1]; };
    }
    const needle = text.toLowerCase();
    if (column.file !== undefined) {
      const hit = fileNamesLower.map(name => name.includes(needle));
      return p => hit[p[column.file]];
    }
    return p => column.show(p).toLowerCase().includes(needle);
  }

  const list = document.getElementById('pair-list');
  const table = document.getElementById('pair-table');
  const body = table.tBodies[0];
  const count = document.getElementById('pair-count');
  const clear = document.getElementById('clear-filters');
  const filters = columns.map(() => '');
  const inputs = [];
  let sortColumn = -1;
  let sortDown = false;
  let view = pairs.map((_, index) => index);
  let selected = -1;
  let rowHeight = 22;

  function makeHeader() {
    const group = table.querySelector('colgroup');
    const captionRow = element('tr', 'captions');
    const filterRow = element('tr', 'filters');
    columns.forEach((column, index) => {
      const col = element('col');
      if (column.width) col.style.width = column.width + 'px';
      group.appendChild(col);
      const th = element('th', column.num ? 'num' : '');
      const sort = element('button', 'sort', column.caption);
      sort.type = 'button';
      sort.title = 'Sort by ' + column.caption;
      sort.addEventListener('click', () => sortBy(index));
      th.appendChild(sort);
      captionRow.appendChild(th);
      const cell = element('th');
      const input = element('input');
      input.type = 'text';
      input.spellcheck = false;
      input.placeholder = 'filter';
      input.title = column.num ? 'A number, a range (10-20) or a bound (>50, <10); other text is looked for'
        : 'Keeps the rows whose text contains this, letter case aside';
      input.setAttribute('aria-label', 'Filter ' + column.caption);
      input.addEventListener('input', () => {
        filters[index] = input.value;
        input.classList.toggle('active', input.value !== '');
        applyView();
      });
      inputs.push(input);
      cell.appendChild(input);
      filterRow.appendChild(cell);
    });
    table.tHead.append(captionRow, filterRow);
    // The filters stay in sight below the captions, however many lines these take.
    const below = captionRow.getBoundingClientRect().height + 'px';
    for (const th of filterRow.children) th.style.top = below;
    // The file names share what the other columns leave, at least 170 pixels each.
    table.style.minWidth = columns.reduce((sum, column) => sum + (column.width || 170), 0) + 'px';
  }

  function sortBy(index) {
    if (sortColumn !== index) {
      sortColumn = index;
      sortDown = false;
    } else if (!sortDown) {
      sortDown = true;
    } else {
      sortColumn = -1;
    }
    table.tHead.rows[0].querySelectorAll('th').forEach((th, k) => {
      th.classList.toggle('sorted', k === sortColumn);
      th.classList.toggle('down', k === sortColumn && sortDown);
      th.setAttribute('aria-sort', k !== sortColumn ? 'none' : sortDown ? 'descending' : 'ascending');
    });
    applyView();
  }

  // Filters, then sorts; rows that sort alike keep the order found.
  function applyView() {
    const active = [];
    filters.forEach((text, index) => { if (text !== '') active.push(matcher(columns[index], text)); });
    let rows = [];
    for (let index = 0; index < pairs.length; ++index) {
      const pair = pairs[index];
      if (active.every(match => match(pair))) rows.push(index);
    }
    if (sortColumn >= 0) {
      const column = columns[sortColumn];
      const value = column.sort || column.num;
      const keys = new Map();
      for (const index of rows) keys.set(index, value ? value(pairs[index]) : column.show(pairs[index]).toLowerCase());
      const direction = sortDown ? -1 : 1;
      rows.sort((a, b) => direction * compareText(keys.get(a), keys.get(b)) || a - b);
    }
    view = rows;
    const filtered = active.length > 0;
    clear.disabled = !filtered;
    count.textContent = !pairs.length ? 'No pairs found.'
      : filtered ? number(view.length) + ' of ' + number(pairs.length) + ' pairs shown'
      : number(pairs.length) + (pairs.length === 1 ? ' pair' : ' pairs');
    renderRows();
  }

  function spacer() {
    const row = element('tr', 'spacer');
    const cell = element('td');
    cell.colSpan = columns.length;
    row.appendChild(cell);
    return row;
  }
  const spaceAbove = spacer();
  const spaceBelow = spacer();

  function pairRow(index) {
    const pair = pairs[index];
    const row = element('tr', index === selected ? 'pair selected' : 'pair');
    row.dataset.pair = index;
    for (const column of columns) {
      let cell;
      if (column.file !== undefined) {
        cell = element('td', 'name');
        cell.appendChild(element('span', '', column.show(pair)));
        cell.title = fullName(pair[column.file]);
      } else {
        cell = element('td', column.num ? 'num' : '', column.show(pair));
        if (column.text) cell.title = cell.textContent;
      }
      row.appendChild(cell);
    }
    return row;
  }

  // Only the rows in sight (and a few more) are elements; the spacers stand for the rest.
  function renderRows() {
    const above = Math.max(0, list.scrollTop - table.tHead.offsetHeight);
    const first = Math.max(0, Math.min(view.length, Math.floor(above / rowHeight) - 10));
    // The list may grow up to most of the window's height as its rows are made.
    const sight = Math.max(list.clientHeight, window.innerHeight);
    const last = Math.min(view.length, first + Math.ceil(sight / rowHeight) + 20);
    spaceAbove.firstChild.style.height = first * rowHeight + 'px';
    spaceBelow.firstChild.style.height = (view.length - last) * rowHeight + 'px';
    const rows = document.createDocumentFragment();
    rows.appendChild(spaceAbove);
    for (let k = first; k < last; ++k) rows.appendChild(pairRow(view[k]));
    rows.appendChild(spaceBelow);
    body.replaceChildren(rows);
  }

  let renderPending = false;
  list.addEventListener('scroll', () => {
    if (renderPending) return;
    renderPending = true;
    requestAnimationFrame(() => { renderPending = false; renderRows(); });
  });
  body.addEventListener('click', event => {
    const row = event.target.closest('tr.pair');
    if (!row) return;
    select(Number(row.dataset.pair));
    const title = document.getElementById('pair-title');
    if (title.getBoundingClientRect().top > window.innerHeight - 80) title.scrollIntoView();
  });
  list.addEventListener('keydown', event => {
    if (event.target !== list || !view.length) return;
    const at = view.indexOf(selected);
    const page = Math.max(1, Math.floor(list.clientHeight / rowHeight) - 3);
    const moves = {ArrowDown: at + 1, ArrowUp: at - 1, PageDown: at + page, PageUp: at - page, Home: 0,
      End: view.length - 1};
    if (!(event.key in moves)) return;
    event.preventDefault();
    select(view[Math.max(0, Math.min(view.length - 1, at < 0 ? 0 : moves[event.key]))]);
  });
  clear.addEventListener('click', () => {
    inputs.forEach((input, index) => { input.value = ''; input.classList.remove('active'); filters[index] = ''; });
    applyView();
  });

  // Selects a pair, scrolls the list to it and shows it below.
  function select(index) {
    selected = index;
    const at = view.indexOf(index);
    if (at >= 0) {
      const top = table.tHead.offsetHeight + at * rowHeight;
      const sight = list.clientHeight - table.tHead.offsetHeight;
      if (top - table.tHead.offsetHeight < list.scrollTop) list.scrollTop = top - table.tHead.offsetHeight;
      else if (top + rowHeight > list.scrollTop + table.tHead.offsetHeight + sight)
        list.scrollTop = top + rowHeight - sight - table.tHead.offsetHeight;
    }
    renderRows();
    openPair(index);
  }

  // A Pascal line's pieces for highlighting, as [start, end, class], and the state it
  // leaves for the next line: 0 code, 1 in { }, 2 in (* *), 3 and 4 in such a directive,
  // 5 in a comment begun above the lines the page holds (it ends at whichever comes first).
  const keywords = new Set(('ABSTRACT AND ARRAY AS ASM BEGIN CASE CLASS CONST CONSTRUCTOR DESTRUCTOR ' +
    'DISPINTERFACE DIV DO DOWNTO DYNAMIC ELSE END EXCEPT EXPORTS FILE FINALIZATION FINALLY FOR FUNCTION ' +
    'GENERIC GOTO IF IMPLEMENTATION IN INHERITED INITIALIZATION INLINE INTERFACE IS LABEL LIBRARY MOD NIL NOT ' +
    'OBJECT OF ON OPERATOR OR OUT OVERLOAD OVERRIDE PACKED PRIVATE PROCEDURE PROGRAM PROPERTY PROTECTED PUBLIC ' +
    'PUBLISHED RAISE RECORD REINTRODUCE REPEAT RESOURCESTRING SET SHL SHR SPECIALIZE STATIC STRICT STRING THEN ' +
    'THREADVAR TO TRY TYPE UNIT UNTIL USES VAR VIRTUAL WHILE WITH XOR ABSOLUTE').split(' '));
  const word = /[A-Za-z_\u0080-\uffff][A-Za-z0-9_\u0080-\uffff]*/y;
  const decimal = /[0-9]+(\.[0-9]+)?([eE][+-]?[0-9]+)?/y;
  const prefixed = /\$[0-9A-Fa-f]+|%[01]+|&[0-7]+/y;
  function closing(text, state, from) {
    const brace = state === 1 || state === 3 || state === 5 ? text.indexOf('}', from) : -1;
    const star = state === 2 || state === 4 || state === 5 ? text.indexOf('*)', from) : -1;
    if (brace >= 0 && (star < 0 || brace < star)) return brace + 1;
    return star >= 0 ? star + 2 : -1;
  }
  function lex(text, state) {
    const pieces = [];
    let at = 0;
    const n = text.length;
    const comment = (start, open, kind) => {
      const end = closing(text, kind, open);
      const cls = kind === 3 || kind === 4 ? 'd' : 'c';
      if (end < 0) { pieces.push([start, n, cls]); at = n; return kind; }
      pieces.push([start, end, cls]);
      at = end;
      return 0;
    };
    if (state) state = comment(0, 0, state);
    while (at < n) {
      const c = text[at];
      if (c === ' ' || c === '\t') { ++at; continue; }
      const start = at;
      if (c === '/' && text[at + 1] === '/') { pieces.push([at, n, 'c']); break; }
      if (c === '{') { state = comment(at, at + 1, text[at + 1] === '$' ? 3 : 1); continue; }
      if (c === '(' && text[at + 1] === '*') { state = comment(at, at + 2, text[at + 2] === '$' ? 4 : 2); continue; }
      if (c === '\'' || c === '#') {
        while (at < n) {
          if (text[at] === '\'') {
            let end = at + 1;
            for (;;) {
              const quote = text.indexOf('\'', end);
              if (quote < 0) { end = n; break; }
              if (text[quote + 1] === '\'') { end = quote + 2; continue; }
              end = quote + 1;
              break;
            }
            at = end;
          } else if (text[at] === '#') {
            prefixed.lastIndex = at + 1;
            decimal.lastIndex = at + 1;
            const m = text[at + 1] === '$' ? prefixed.exec(text) : decimal.exec(text);
            at = m ? m.index + m[0].length : at + 1;
          } else {
            break;
          }
        }
        pieces.push([start, at, 's']);
        continue;
      }
      if (c >= '0' && c <= '9') {
        decimal.lastIndex = at;
        at += decimal.exec(text)[0].length;
        pieces.push([start, at, 'n']);
        continue;
      }
      if (c === '$' || c === '%' || c === '&') {
        prefixed.lastIndex = at;
        const m = prefixed.exec(text);
        if (m) { at += m[0].length; pieces.push([start, at, 'n']); continue; }
        if (c === '&') {
          word.lastIndex = at + 1;
          const name = word.exec(text);
          at = name ? at + 1 + name[0].length : at + 1;
          continue;
        }
      }
      word.lastIndex = at;
      const name = word.exec(text);
      if (name) {
        at += name[0].length;
        if (keywords.has(name[0].toUpperCase())) pieces.push([start, at, 'k']);
        continue;
      }
      ++at;
    }
    return {pieces, state};
  }

  // The text of a line with its highlighting, and each token that differs in a mark.
  function fillLine(target, text, pieces, marks) {
    const cuts = new Set([0, text.length]);
    for (const [start, end] of pieces) { cuts.add(start); cuts.add(end); }
    for (const [start, length] of marks) { cuts.add(start); cuts.add(Math.min(text.length, start + length)); }
    const points = [...cuts].filter(point => point <= text.length).sort((a, b) => a - b);
    let piece = 0;
    let mark = 0;
    let open = null;
    let openEnd = -1;
    for (let k = 0; k + 1 < points.length; ++k) {
      const from = points[k];
      const to = points[k + 1];
      if (open && from >= openEnd) open = null;
      while (mark < marks.length && marks[mark][0] + marks[mark][1] <= from) ++mark;
      if (!open && mark < marks.length && marks[mark][0] <= from) {
        open = element('mark', 'changed');
        openEnd = marks[mark][0] + marks[mark][1];
        ++mark;
        target.appendChild(open);
      }
      while (piece < pieces.length && pieces[piece][1] <= from) ++piece;
      const cls = piece < pieces.length && pieces[piece][0] <= from ? pieces[piece][2] : '';
      const chunk = text.slice(from, to);
      (open || target).appendChild(cls ? element('span', cls, chunk) : document.createTextNode(chunk));
    }
  }

  const fileLines = new Map();
  function stretchesOf(file) {
    if (!fileLines.has(file)) {
      const holder = document.getElementById('tw-file-' + file);
      fileLines.set(file, holder ? JSON.parse(holder.textContent) : []);
    }
    return fileLines.get(file);
  }

  // One side of a pair: its block with a few lines around it, the block's lines marked,
  // its gap lines and the tokens that differ in their own colours.
  function showSide(box, file, first, last, tokenMarks, gapLines) {
    const head = box.querySelector('.side-head');
    const code = box.querySelector('.code');
    const name = element('span', 'file');
    name.appendChild(element('span', '', files[file][0]));
    head.replaceChildren(name, element('span', 'lines', '\u00a0(' + first + '-' + last + ')'));
    head.title = fullName(file) + ' (' + first + '-' + last + ')';
    code.replaceChildren();
    code.scrollTop = 0;
    const stretch = stretchesOf(file).find(s => s[0] <= first && first < s[0] + s[2].length);
    if (!stretch) {
      code.appendChild(element('p', 'empty', 'The file no longer holds these lines.'));
      return;
    }
    const marksOf = new Map();
    for (let k = 0; k + 2 < tokenMarks.length; k += 3) {
      if (!marksOf.has(tokenMarks[k])) marksOf.set(tokenMarks[k], []);
      marksOf.get(tokenMarks[k]).push([tokenMarks[k + 1], tokenMarks[k + 2]]);
    }
    const gaps = new Set(gapLines);
    const cut = new Map(stretch[3] || []);
    const from = Math.max(stretch[0], first - report.context);
    const to = Math.min(stretch[0] + stretch[2].length - 1, last + report.context);
    let state = stretch[1] ? 5 : 0;
    const lines = document.createDocumentFragment();
    for (let at = stretch[0]; at <= to; ++at) {
      const text = stretch[2][at - stretch[0]];
      const lexed = lex(text, state);
      state = lexed.state;
      if (at < from) continue;
      const line = element('div', gaps.has(at) ? 'line gap' : at >= first && at <= last ? 'line dupe' : 'line');
      line.dataset.line = at;
      line.appendChild(element('span', 'ln', String(at)));
      const body = element('span', 'tx');
      fillLine(body, text, lexed.pieces, marksOf.get(at) || []);
      if (cut.has(at)) body.appendChild(element('span', 'cut', ' \u2026 (cut, ' + number(cut.get(at)) + ' bytes)'));
      line.appendChild(body);
      lines.appendChild(line);
    }
    code.appendChild(lines);
  }

  const pairSection = document.getElementById('pair');
  function openPair(index) {
    const pair = pairs[index];
    if (!pair) return;
    pairSection.hidden = false;
    document.getElementById('pair-title').textContent = 'Pair ' + number(index + 1) + ' of ' + number(pairs.length);
    const facts = [];
    if (report.details && pair[8] >= 0) facts.push(kindNames[pair[8]]);
    facts.push('length ' + number(pair[4] - pair[3] + 1) + ' lines', 'checksum ' + pair[0],
      number(pair[1]) + ' occurrences');
    if (report.details && pair[8] >= 0) {
      facts.push('tokens ' + number(pair[11]) + '/' + number(pair[12]));
      if (pair[8] === 2) facts.push('similarity ' + pair[9] + ' %');
    }
    document.getElementById('pair-info').textContent = facts.join(' \u00b7 ');
    const renaming = document.getElementById('pair-renaming');
    renaming.hidden = !(report.details && pair[13]);
    renaming.textContent = report.details && pair[13] ? 'Renamed: ' + pair[13] : '';
    const marks = report.details && pair[14] ? pair[14] : [[], [], [], []];
    showSide(document.getElementById('side-source'), pair[2], pair[3], pair[4], marks[0], marks[2]);
    showSide(document.getElementById('side-dest'), pair[5], pair[6], pair[7], marks[1], marks[3]);
    try {
      history.replaceState(null, '', '#pair-' + (index + 1));
    } catch (error) {
      // A page opened from a file may not change its address; the pair shows all the same.
    }
  }

  // Both blocks scroll together.
  const panes = [...document.querySelectorAll('#pair .code')];
  let following = false;
  for (const pane of panes) {
    pane.addEventListener('scroll', () => {
      if (following) { following = false; return; }
      for (const other of panes) {
        if (other !== pane && other.scrollTop !== pane.scrollTop) {
          following = true;
          other.scrollTop = pane.scrollTop;
        }
      }
    });
  }

  if (!report.details)
    for (const swatch of document.querySelectorAll('#pair .legend .gap, #pair .legend .changed'))
      swatch.parentNode.hidden = true;
  folderTable();
  makeHeader();
  applyView();
  const first = body.querySelector('tr.pair');
  if (first) {
    rowHeight = first.getBoundingClientRect().height || rowHeight;
    renderRows();
  }
  const wanted = /^#pair-(\d+)$/.exec(location.hash);
  if (wanted && pairs[Number(wanted[1]) - 1]) select(Number(wanted[1]) - 1);
})();
