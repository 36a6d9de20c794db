#!/usr/bin/env python3
"""Runs violation-query-cli over a list of Chinese plates against a small stand-in service and
reads its records back with Python's csv and json modules, as a spreadsheet or a script would:
the BOM, the header, every cell, the Chinese compared character for character; no cell that a
spreadsheet would run as a formula, and every count and change a plain number it can sum; two
rounds compared; files of 1.0.0 and of nine columns (changes written '+2) continued."""
import csv
import io
import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from standin_service import COUNTS, start

PLATES = ["京A12341", "川B12342", "粤C12343", "沪D12344"]
# The counts the service shows in each round: numbers, and texts that are none.
ROUNDS = [
    {"A12341": "1", "B12342": "12", "C12343": '3,"x"', "D12344": "=1+2"},
    {"A12341": "3", "B12342": " 02", "C12343": "4", "D12344": "\x1b[2J"},
]
# What each round records: count (None: failed), change (None: none).
EXPECTED = [
    [(1, None), (12, None), (None, None), (None, None)],
    [(3, 2), (2, -10), (4, None), (None, None)],
]
HEADER = ["province", "plate", "count", "outcome", "answered_at", "round", "previous_count",
          "previous_at", "change", "reason"]
# Why a check failed, as the records name it.
CAUSES = {"unreadable-page", "count-not-number", "refused", "no-such-host", "timed-out",
          "broken-exchange"}


def run(program, port, folder, *arguments):
    command = [program, "--service", f"127.0.0.1:{port}", "--batch", "list.txt", "--pause", "0",
               "--retries", "0", *arguments]
    return subprocess.run(command, cwd=folder, capture_output=True, timeout=60)


def csv_rows(path):
    raw = path.read_bytes()
    if not raw.startswith(b"\xef\xbb\xbf"):
        sys.exit(f"{path.name}: no UTF-8 BOM at the start of the CSV")
    rows = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline="")))
    if rows[0] != HEADER:
        sys.exit(f"{path.name}: header {rows[0]!r}")
    for row in rows[1:]:
        if len(row) != len(HEADER):
            sys.exit(f"{path.name}: a row of {len(row)} cells: {row!r}")
        for cell in row:
            if cell[:1] in ("=", "+", "-", "@", "\t", "\r") and not re.fullmatch(r"-?[0-9]+", cell):
                sys.exit(f"{path.name}: a cell a spreadsheet runs: {cell!r}")
        for number in (row[2], row[6], row[8]):
            if number and not re.fullmatch(r"-?[0-9]+", number):
                sys.exit(f"{path.name}: {number!r} is not a number a spreadsheet sums")
        # Records written before failures kept their reason have none.
        if row[9] and (row[3] != "failed" or row[9] not in CAUSES):
            sys.exit(f"{path.name}: the reason {row[9]!r} of a {row[3]} record")
    return rows[1:]


def check_stamp(stamp):
    # 2026-12-12T22:30:05+08:00
    if len(stamp) != 25 or stamp[10] != "T" or stamp[19] not in "+-":
        sys.exit(f"time {stamp!r}")


def check_rounds(records):
    """records: per record (plate, count, outcome, round, previous_count, change), both rounds."""
    got = [[(r[0], r[1]) for r in records[i * 4:(i + 1) * 4]] for i in range(2)]
    want = [[(p, c[0]) for p, c in zip(PLATES, rnd)] for rnd in EXPECTED]
    if got != want:
        sys.exit(f"counts {got!r}, expected {want!r}")
    for index, record in enumerate(records):
        count, change = EXPECTED[index // 4][index % 4]
        if record[2] != ("found" if count is not None else "failed"):
            sys.exit(f"outcome of {record!r}")
        if record[5] != change:
            sys.exit(f"change of {record!r}, expected {change!r}")
    if len({r[3] for r in records[:4]}) != 1 or records[0][3] == records[4][3]:
        sys.exit(f"rounds {[r[3] for r in records]!r}")


def two_rounds_csv(program, port, folder):
    for number, counts in enumerate(ROUNDS):
        COUNTS.update({p[1:]: counts[p[1:]] for p in PLATES})
        ran = run(program, port, folder, "--out", "out.csv", *(["--new-round"] if number else []))
        if ran.returncode != 6:
            sys.exit(f"round {number + 1}: exit code {ran.returncode}: {ran.stderr!r}")
    rows = csv_rows(folder / "out.csv")
    records = []
    for row in rows:
        check_stamp(row[4])
        check_stamp(row[5])
        if row[3] == "failed" and row[9] != "count-not-number":
            sys.exit(f"a count that is no number failed for {row[9]!r}")
        records.append((row[0] + row[1], int(row[2]) if row[2] else None, row[3], row[5],
                        row[6], int(row[8]) if row[8] else None))
    check_rounds(records)


def two_rounds_json(program, port, folder):
    for number, counts in enumerate(ROUNDS):
        COUNTS.update({p[1:]: counts[p[1:]] for p in PLATES})
        ran = run(program, port, folder, "--out", "out.jsonl", "--format", "jsonl",
                  *(["--new-round"] if number else []))
        if ran.returncode != 6:
            sys.exit(f"JSON round {number + 1}: exit code {ran.returncode}: {ran.stderr!r}")
    records = []
    for line in (folder / "out.jsonl").read_text(encoding="utf-8").splitlines():
        o = json.loads(line)
        if not (o["count"] is None or type(o["count"]) is int):
            sys.exit(f"count {o['count']!r} is not a number or null")
        records.append((o["province"] + o["plate"], o["count"], o["outcome"], o["round"],
                        o["previous_count"], o["change"]))
    check_rounds(records)


def first_release_continued(program, port, folder):
    old = ("province,plate,count,outcome,answered_at\r\n"
           "京,A12341,1,found,2026-10-01T09:00:00+08:00\r\n"
           "川,B12342,,failed,2026-10-01T09:00:01+08:00\r\n")
    (folder / "old.csv").write_bytes(b"\xef\xbb\xbf" + old.encode("utf-8"))
    (folder / "two.txt").write_bytes("京A12341\n川B12342\n".encode("utf-8"))
    COUNTS.update({"B12342": "5"})
    ran = subprocess.run([program, "--service", f"127.0.0.1:{port}", "--batch", "two.txt",
                          "--out", "old.csv", "--pause", "0"], cwd=folder, capture_output=True,
                         timeout=60)
    if ran.returncode != 0:
        sys.exit(f"1.0.0 file: exit code {ran.returncode}: {ran.stderr!r}")
    rows = csv_rows(folder / "old.csv")
    if [(r[0] + r[1], r[2], r[3]) for r in rows] != [("京A12341", "1", "found"),
                                                      ("川B12342", "", "failed"),
                                                      ("川B12342", "5", "found")]:
        sys.exit(f"1.0.0 file continued: {rows!r}")


def nine_columns_continued(program, port, folder):
    """A file written before failures kept their reason, its changes guarded as text."""
    header = ",".join(HEADER[:9])
    old = (header + "\r\n"
           "京,A12341,3,found,2026-11-01T09:00:01+08:00,2026-11-01T09:00:00+08:00,1,"
           "2026-10-01T09:00:00+08:00,'+2\r\n"
           "川,B12342,,failed,2026-11-01T09:00:02+08:00,2026-11-01T09:00:00+08:00,,,\r\n")
    (folder / "nine.csv").write_bytes(b"\xef\xbb\xbf" + old.encode("utf-8"))
    (folder / "two.txt").write_bytes("京A12341\n川B12342\n".encode("utf-8"))
    COUNTS.update({"A12341": "4", "B12342": "5"})
    ran = subprocess.run([program, "--service", f"127.0.0.1:{port}", "--batch", "two.txt",
                          "--out", "nine.csv", "--pause", "0", "--new-round"], cwd=folder,
                         capture_output=True, timeout=60)
    if ran.returncode != 0:
        sys.exit(f"nine columns: exit code {ran.returncode}: {ran.stderr!r}")
    rows = [r for r in csv.reader(io.StringIO(
        (folder / "nine.csv").read_bytes().decode("utf-8-sig"), newline=""))]
    if rows[0] != HEADER or any(len(r) != len(HEADER) for r in rows):
        sys.exit(f"nine columns upgraded: {rows!r}")
    if rows[1][8] != "'+2" or [(r[2], r[6], r[8]) for r in rows[3:]] != [("4", "3", "1"),
                                                                          ("5", "", "")]:
        sys.exit(f"nine columns continued: {rows!r}")


def main():
    program = str(Path(sys.argv[1]).resolve())
    server = start()
    port = server.server_port
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        # The list in GBK, as a Windows editor saves it.
        (folder / "list.txt").write_bytes("\r\n".join(PLATES).encode("gbk"))
        two_rounds_csv(program, port, folder)
        two_rounds_json(program, port, folder)
        first_release_continued(program, port, folder)
        nine_columns_continued(program, port, folder)
    server.shutdown()
    print("two rounds read back by csv and json, and files of 1.0.0 and of nine columns continued")


if __name__ == "__main__":
    main()
