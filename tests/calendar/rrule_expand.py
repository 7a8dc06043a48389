#!/usr/bin/env python3
"""Occurrence starts of repeat rules by python-dateutil's rrule, for comparison.

Reads one rule per line: name, then ';'-separated rrule sets, each of
'FREQ=...,INTERVAL=n,DTSTART=YYYYMMDD,BYWEEKDAY=FR(2)+MO,BYMONTHDAY=-1,COUNT=n,UNTIL=YYYYMMDD'.
Writes the name and the starts from WINDOW_START to WINDOW_END (inclusive) as YYYYMMDD.
"""
import sys
from datetime import datetime, timedelta

from dateutil import rrule

FREQS = {"DAILY": rrule.DAILY, "WEEKLY": rrule.WEEKLY, "MONTHLY": rrule.MONTHLY, "YEARLY": rrule.YEARLY}
DAYS = [rrule.MO, rrule.TU, rrule.WE, rrule.TH, rrule.FR, rrule.SA, rrule.SU]


def day(text):
    return datetime.strptime(text, "%Y%m%d")


def weekday(text):
    name, _, n = text.partition("(")
    wd = DAYS[["MO", "TU", "WE", "TH", "FR", "SA", "SU"].index(name)]
    return wd(int(n[:-1])) if n else wd


def rule_of(spec):
    fields = dict(part.split("=", 1) for part in spec.split(","))
    kwargs = {"dtstart": day(fields["DTSTART"]), "interval": int(fields.get("INTERVAL", "1"))}
    if "BYWEEKDAY" in fields:
        kwargs["byweekday"] = [weekday(w) for w in fields["BYWEEKDAY"].split("+")]
    if "BYMONTHDAY" in fields:
        kwargs["bymonthday"] = [int(d) for d in fields["BYMONTHDAY"].split("+")]
    if "COUNT" in fields:
        kwargs["count"] = int(fields["COUNT"])
    if "UNTIL" in fields:
        kwargs["until"] = day(fields["UNTIL"]) + timedelta(hours=23, minutes=59)
    return rrule.rrule(FREQS[fields["FREQ"]], **kwargs)


def main():
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        name, first, last, specs = line.split(" ", 3)
        union = rrule.rruleset()
        for spec in specs.split(";"):
            union.rrule(rule_of(spec))
        starts = union.between(day(first), day(last) + timedelta(hours=23, minutes=59), inc=True)
        print(name, " ".join(s.strftime("%Y%m%d") for s in starts))


if __name__ == "__main__":
    main()
