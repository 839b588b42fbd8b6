# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an .xls file with xlrd and prints its sheets for the C++ tests.

Usage: read_xls.py FILE

Output, one item per line; every text is printed as the hex digits of its
UTF-8 bytes, so that any character survives the trip:
    sheets N
    name HEX                  (per sheet)
    rows N
    row CTYPE:HEX CTYPE:HEX ...   (one line per row, ragged: only cells present;
                                   a whole number as its digits)

Fails (exit status 2, reason on stderr) when xlrd reports any warning, or
when the EXTSST index does not point at the shared strings it lists; xlrd
itself ignores EXTSST, but Excel relies on it.
"""

import io
import struct
import sys

import xlrd
from xlrd import compdoc


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(2)


def hexs(text):
    return text.encode("utf-8").hex()


def text(ctype, value):
    """A cell as text: a whole number without ".0", as it was written."""
    if ctype == xlrd.XL_CELL_NUMBER and float(value).is_integer():
        return str(int(value))
    return str(value)


def global_records(stream):
    """(offset, id, length) of the workbook globals records, up to their EOF."""
    records = []
    pos = 0
    while pos + 4 <= len(stream):
        rid, length = struct.unpack_from("<HH", stream, pos)
        records.append((pos, rid, length))
        pos += 4 + length
        if rid == 0x000A:
            break
    return records


def check_extsst(stream, strings):
    records = global_records(stream)
    ids = [r[1] for r in records]
    if 0x00FC not in ids:
        if 0x00FF in ids:
            fail("EXTSST without SST")
        return
    ext = [r for r in records if r[1] == 0x00FF]
    if len(ext) != 1:
        fail("expected one EXTSST record, found %d" % len(ext))
    sst_at = ids.index(0x00FC)
    if ids.index(0x00FF) < sst_at:
        fail("EXTSST before SST")
    # The SST record and the CONTINUE records right after it.
    parts = {records[sst_at][0]: records[sst_at][2]}
    for pos, rid, length in records[sst_at + 1:]:
        if rid != 0x003C:
            break
        parts[pos] = length

    epos, _, elen = ext[0]
    body = stream[epos + 4:epos + 4 + elen]
    (dsst,) = struct.unpack_from("<H", body, 0)
    unique = len(strings)
    if dsst != max(unique // 128 + 1, 8):
        fail("EXTSST: %d strings per bucket for %d strings" % (dsst, unique))
    buckets = (unique + dsst - 1) // dsst
    if elen != 2 + 8 * buckets:
        fail("EXTSST: length %d for %d buckets" % (elen, buckets))
    for k in range(buckets):
        ib, cb, reserved = struct.unpack_from("<IHH", body, 2 + 8 * k)
        rec = ib - cb
        if rec not in parts or reserved != 0 or not 4 <= cb <= parts[rec] + 4 - 3:
            fail("EXTSST bucket %d: bad position %d/%d" % (k, ib, cb))
        expected = strings[k * dsst].encode("utf-16-le", "surrogatepass")
        cch, flags = struct.unpack_from("<HB", stream, ib)
        if cch * 2 != len(expected):
            fail("EXTSST bucket %d: string length %d, expected %d"
                 % (k, cch, len(expected) // 2))
        # Compare the part of the string that lies in this record.
        end = rec + 4 + parts[rec]
        width = 2 if flags & 1 else 1
        avail = min(cch, (end - ib - 3) // width)
        raw = stream[ib + 3:ib + 3 + avail * width]
        got = raw if width == 2 else raw.decode("latin-1").encode("utf-16-le")
        if got != expected[:len(got)]:
            fail("EXTSST bucket %d: points at the wrong string" % k)


def main():
    if len(sys.argv) != 2:
        fail("usage: read_xls.py FILE")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    log = io.StringIO()
    # on_demand keeps the shared strings available until all sheets are read.
    book = xlrd.open_workbook(file_contents=data, logfile=log, verbosity=0,
                              formatting_info=True, ragged_rows=True, on_demand=True)
    strings = list(book._sharedstrings or [])
    sheets = book.sheets()
    book.release_resources()
    doc = compdoc.CompDoc(data, logfile=log)
    stream = doc.get_named_stream("Workbook")
    if log.getvalue():
        fail("xlrd reported:\n" + log.getvalue())
    check_extsst(stream, strings)

    out = ["sheets %d" % len(sheets)]
    for sheet in sheets:
        out.append("name " + hexs(sheet.name))
        out.append("rows %d" % sheet.nrows)
        for r in range(sheet.nrows):
            cells = ["%d:%s" % (sheet.cell_type(r, c), hexs(text(sheet.cell_type(r, c), sheet.cell_value(r, c))))
                     for c in range(sheet.row_len(r))]
            out.append(" ".join(["row"] + cells))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
