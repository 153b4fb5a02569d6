#!/usr/bin/python3
"""Reference dates of the mini calendar tests (minical_reference.inc).

Run by hand (needs python3-dateutil; ncal from the package ncal, when
installed, cross-checks some Easter dates); the output is committed:

    python3 tests/controls/make_minical_reference.py > tests/controls/minical_reference.inc

- Easter Sunday of 1583 ... 4099 by dateutil.easter (EASTER_WESTERN), as
  month * 100 + day.
- ISO week numbers (datetime.date.isocalendar) of the first day of every
  month of 1900 ... 2100 and of the days 7, 14, ..., 35 after it.
- For every day of 2023 ... 2025 the day a month on, a month back, a year on
  and a year back (dateutil.relativedelta), as yyyymmdd.
"""
import datetime
import shutil
import subprocess

from dateutil.easter import EASTER_WESTERN, easter
from dateutil.relativedelta import relativedelta

EASTER_FIRST, EASTER_LAST = 1583, 4099
WEEKS_FIRST, WEEKS_LAST = 1900, 2100
STEPS_FIRST, STEPS_LAST = 2023, 2025


def ncal_cross_check():
    """ncal -e prints Easter as mm/dd/yy; compare a few years with dateutil."""
    if not shutil.which('ncal'):
        return
    for year in (1583, 1700, 1818, 1900, 1954, 2000, 2008, 2024, 2038, 2285, 3000, 4099):
        out = subprocess.run(['ncal', '-e', str(year)], capture_output=True, text=True, check=True).stdout.strip()
        month, day = int(out[0:2]), int(out[3:5])
        expected = easter(year, EASTER_WESTERN)
        assert (month, day) == (expected.month, expected.day), (year, out, expected)


def ymd(d):
    return d.year * 10000 + d.month * 100 + d.day


def rows(values, per_line):
    for i in range(0, len(values), per_line):
        yield '    ' + ', '.join(values[i:i + per_line]) + ','


def main():
    ncal_cross_check()
    print('// Written by make_minical_reference.py (python3-dateutil); do not edit.')
    print(f'constexpr int32_t kEasterFirstYear = {EASTER_FIRST};')
    print('constexpr int16_t kEasterMonthDay[] = {')
    dates = [easter(y, EASTER_WESTERN) for y in range(EASTER_FIRST, EASTER_LAST + 1)]
    print('\n'.join(rows([str(d.month * 100 + d.day) for d in dates], 16)))
    print('};')

    print(f'constexpr int32_t kWeeksFirstYear = {WEEKS_FIRST};')
    print(f'constexpr int32_t kWeeksLastYear = {WEEKS_LAST};')
    print('// Per month from January of the first year: the ISO weeks of day 1, 8, ..., 36.')
    print('constexpr uint8_t kIsoWeeks[][6] = {')
    weeks = []
    for year in range(WEEKS_FIRST, WEEKS_LAST + 1):
        for month in range(1, 13):
            first = datetime.date(year, month, 1)
            row = [str((first + datetime.timedelta(days=7 * k)).isocalendar()[1]) for k in range(6)]
            weeks.append('{' + ', '.join(row) + '}')
    print('\n'.join(rows(weeks, 6)))
    print('};')

    print(f'constexpr int32_t kStepsFirstYear = {STEPS_FIRST};')
    print('// Per day from January 1 of the first year: next month, previous month, next year, previous year.')
    print('constexpr int32_t kSteps[][4] = {')
    steps = []
    day = datetime.date(STEPS_FIRST, 1, 1)
    while day.year <= STEPS_LAST:
        after = [day + relativedelta(months=1), day + relativedelta(months=-1), day + relativedelta(years=1),
                 day + relativedelta(years=-1)]
        steps.append('{' + ', '.join(str(ymd(d)) for d in after) + '}')
        day += datetime.timedelta(days=1)
    print('\n'.join(rows(steps, 4)))
    print('};')


if __name__ == '__main__':
    main()
