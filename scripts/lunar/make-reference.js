#!/usr/bin/env node
// Writes tests/fixtures/calendar/lunar_month_starts.txt, the list the calendar's test checks
// every day of the table against. It does not read the table or its generator: it asks
// the package's own converter, day by day, for the lunar date of every solar day and
// keeps the days that begin a lunar month.
//
//   cd scripts/lunar && npm ci && node make-reference.js
//
// Line format: lunar year, month, leap (1) or regular (0), solar date of its first day.
// The last line "END <date>" is the last solar day of the published data.
'use strict';

const fs = require('fs');
const path = require('path');

const KoreanLunarCalendar = require('korean-lunar-calendar').default || require('korean-lunar-calendar');
const cal = new KoreanLunarCalendar();

const p = (n, w) => String(n).padStart(w, '0');
const fmt = (d) => `${p(d.getUTCFullYear(), 4)}.${p(d.getUTCMonth() + 1, 2)}.${p(d.getUTCDate(), 2)}`;

// From the start of the lunar month holding solar 1901.01.01 to the end of the data.
let day = new Date(Date.UTC(1900, 11, 1));
const last = new Date(Date.UTC(2050, 11, 31));
const lines = [];
let seenStart = false;
for (; day <= last; day = new Date(day.getTime() + 86400000)) {
  if (!cal.setSolarDate(day.getUTCFullYear(), day.getUTCMonth() + 1, day.getUTCDate()))
    throw new Error('refused ' + fmt(day));
  const l = cal.getLunarCalendar();
  if (l.day === 1) {
    seenStart = true;
    lines.push(`${p(l.year, 4)} ${p(l.month, 2)} ${l.intercalation ? 1 : 0} ${fmt(day)}`);
  } else if (!seenStart && day.getUTCFullYear() === 1901) {
    throw new Error('start the walk earlier');
  }
}
lines.push(`END ${fmt(last)}`);
if (cal.setSolarDate(2051, 1, 1)) throw new Error('the data go on past 2050');

const target = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'calendar', 'lunar_month_starts.txt');
fs.mkdirSync(path.dirname(target), { recursive: true });
fs.writeFileSync(target, lines.join('\n') + '\n');
console.log(`wrote ${lines.length - 1} month starts to ${path.relative(process.cwd(), target)}`);
