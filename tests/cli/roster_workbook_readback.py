#!/usr/bin/env python3
"""Rosters as offices make them, read by violation-query-cli, and the workbook it writes from the
records, read back as the office reads it.

The roster: an .xlsx written by openpyxl with a merged title row, a header 序号/部门/车牌号/车架号/
司机/购置日期/备注 (the plate in the third column), numbers, dates and plates written with a space,
a dash or in lower case; the same saved again by LibreOffice; and CSVs LibreOffice exports from it,
in UTF-8 and (as Excel on Chinese Windows saves "CSV") in GBK. Each is read as the same three plates
with their roster. Then two rounds, --export-xlsx, and the workbook read by openpyxl (sheets,
header, numbers as numbers, times as dates, the rise in red, frozen header, filters) and converted
to CSV by LibreOffice (every cell as shown). Exits 77 when openpyxl or LibreOffice is missing."""
import csv
import datetime
import io
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from standin_service import COUNTS, start

try:
    import openpyxl
except ImportError:
    print("openpyxl is not installed")
    sys.exit(77)
SOFFICE = shutil.which("soffice")
if SOFFICE is None:
    print("LibreOffice (soffice) is not installed")
    sys.exit(77)

HEADER = ["序号", "部门", "车牌号", "车架号", "司机", "购置日期", "备注"]
ROWS = [
    [1, "销售部", "京A12341", "LSVAB1234", "张三", datetime.date(2024, 3, 1), "每周一保养"],
    [2, "行政部", "川B 12342", "LSVAB2345", "李四", datetime.date(2023, 7, 15), None],
    [3, "行政部", "粤c-12343", "LSVAB3456", "王五", datetime.date(2025, 1, 2), 2.5],
]
PLATES = ["京A12341", "川B12342", "粤C12343"]
ROSTER = [HEADER[:2] + HEADER[3:]] + [
    ["1", "销售部", "LSVAB1234", "张三", "2024-03-01", "每周一保养"],
    ["2", "行政部", "LSVAB2345", "李四", "2023-07-15", ""],
    ["3", "行政部", "LSVAB3456", "王五", "2025-01-02", "2.5"],
]


def fail(message):
    sys.exit(message)


def soffice(folder, target, source):
    """LibreOffice headless converting `source` into `folder`/out; the files it wrote."""
    out = folder / "out"
    shutil.rmtree(out, ignore_errors=True)
    ran = subprocess.run([SOFFICE, "--headless", f"-env:UserInstallation=file://{folder}/profile",
                          "--convert-to", target, "--outdir", str(out), str(source)],
                         capture_output=True, timeout=180)
    files = sorted(out.iterdir()) if out.exists() else []
    if ran.returncode != 0 or not files:
        fail(f"soffice --convert-to {target} {source.name}: {ran.returncode} {ran.stderr!r}")
    return files


def make_rosters(folder):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "说明"
    sheet.append(["本工作簿由行政部维护"])
    sheet = book.create_sheet("车辆")
    sheet.append(["某某汽车租赁有限公司 车辆登记表"])
    sheet.merge_cells("A1:G1")
    sheet.append(HEADER)
    for row in ROWS:
        sheet.append(row)
    for cell in sheet["F"][2:]:
        cell.number_format = "yyyy-mm-dd"
    made = folder / "openpyxl.xlsx"
    book.save(made)
    saved = folder / "libreoffice.xlsx"
    shutil.copy(soffice(folder, "xlsx", made)[0], saved)
    # The sheet of the plates alone, as CSV: LibreOffice's own export, then the same in GBK.
    book.remove(book["说明"])
    single = folder / "single.xlsx"
    book.save(single)
    utf8 = folder / "utf8.csv"
    shutil.copy(soffice(folder, "csv:Text - txt - csv (StarCalc):44,34,76,1", single)[0], utf8)
    gbk = folder / "gbk.csv"
    gbk.write_bytes(utf8.read_bytes().decode("utf-8").encode("gbk"))
    return [made, saved, utf8, gbk]


def run(program, port, folder, roster, *arguments):
    command = [program, "--service", f"127.0.0.1:{port}", "--batch", roster.name, "--pause", "0",
               "--retries", "0", *arguments]
    return subprocess.run(command, cwd=folder, capture_output=True, timeout=60)


def read_roster(program, port, folder, roster):
    out = roster.name + ".results.csv"
    ran = run(program, port, folder, roster, "--out", out)
    if ran.returncode != 0:
        fail(f"{roster.name}: exit code {ran.returncode}: {ran.stderr.decode()!r}")
    said = ran.stderr.decode()
    if said.count("written with a space, a dash or lower-case letters") != 1 or \
            "2 plates" not in said:
        fail(f"{roster.name}: the loosely written plates not said once: {said!r}")
    rows = list(csv.reader(io.StringIO((folder / out).read_bytes().decode("utf-8-sig"))))
    if [r[0] + r[1] for r in rows[1:]] != PLATES:
        fail(f"{roster.name}: plates asked {rows[1:]!r}")
    return out


def check_with_openpyxl(book_path, round_times):
    book = openpyxl.load_workbook(book_path)
    if book.sheetnames != ["最新", "全部记录"]:
        fail(f"sheets {book.sheetnames!r}")
    latest = book["最新"]
    header = [c.value for c in latest[1]]
    want = ["车牌"] + ROSTER[0] + ["违章数", "变化", "查询时间", "上次违章数", "上次查询时间"]
    if header != want:
        fail(f"最新 header {header!r}")
    rows = [[c for c in row] for row in latest.iter_rows(min_row=2)]
    if [r[0].value for r in rows] != PLATES:
        fail(f"最新 plates {[r[0].value for r in rows]!r}")
    at = len(ROSTER[0]) + 1
    for row, roster in zip(rows, ROSTER[1:]):
        if [c.value or "" for c in row[1:at]] != roster:
            fail(f"最新 roster {[c.value for c in row[1:at]]!r}")
    counts = [(r[at].value, r[at + 1].value, r[at + 3].value) for r in rows]
    if counts != [(3, 2, 1), (2, 0, 2), (4, 0, 4)]:
        fail(f"最新 counts {counts!r}")
    if any(type(v) is not int for v in (rows[0][at].value, rows[0][at + 1].value)):
        fail("最新 counts are not numbers")
    for row in rows:
        when = row[at + 2].value
        if not isinstance(when, datetime.datetime) or not \
                round_times[0] <= when.replace(tzinfo=None) <= round_times[1]:
            fail(f"最新 time {when!r}, not between {round_times!r}")
    red = [r[at].font.color.rgb if r[at].font.color else None for r in rows]
    if red != ["FFFF0000", None, None]:
        fail(f"the rise is not the only red count: {red!r}")
    if latest.freeze_panes != "A2" or not (latest.auto_filter.ref or "").startswith("A1:"):
        fail(f"frozen {latest.freeze_panes!r}, filter {latest.auto_filter.ref!r}")
    widths = {k: v.width for k, v in latest.column_dimensions.items()}
    if not widths.get("J", 0) > widths.get("B", 0):
        fail(f"column widths {widths!r}")
    records = list(book["全部记录"].iter_rows(min_row=2, values_only=True))
    if len(records) != 6 or [r[0] for r in records] != PLATES * 2:
        fail(f"全部记录 {records!r}")


def check_with_libreoffice(folder, book_path):
    files = soffice(folder, "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,"
                            "false,false,-1", book_path)
    sheets = {f.stem.split("-", 1)[1]: list(csv.reader(io.StringIO(f.read_text("utf-8"))))
              for f in files}
    if set(sheets) != {"最新", "全部记录"}:
        fail(f"LibreOffice's sheets {sorted(sheets)!r}")
    latest = sheets["最新"]
    if latest[0][0] != "车牌" or [r[0] for r in latest[1:]] != PLATES:
        fail(f"LibreOffice's 最新 {latest!r}")
    at = len(ROSTER[0]) + 1
    if [r[at:at + 2] for r in latest[1:]] != [["3", "2"], ["2", "0"], ["4", "0"]]:
        fail(f"LibreOffice's counts {latest!r}")
    if not latest[1][at + 2].startswith(str(datetime.date.today().year)):
        fail(f"LibreOffice's time {latest[1][at + 2]!r}")
    if len(sheets["全部记录"]) != 7:
        fail(f"LibreOffice's 全部记录 {sheets['全部记录']!r}")


def main():
    program = str(Path(sys.argv[1]).resolve())
    server = start()
    port = server.server_port
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        rosters = make_rosters(folder)
        COUNTS.update({"A12341": "1", "B12342": "2", "C12343": "4"})
        results = [read_roster(program, port, folder, roster) for roster in rosters]
        # A second round on the first roster: one count rose, one stayed.
        started = datetime.datetime.now().replace(microsecond=0)
        COUNTS.update({"A12341": "3"})
        ran = run(program, port, folder, rosters[0], "--out", results[0], "--new-round")
        if ran.returncode != 0:
            fail(f"second round: {ran.returncode} {ran.stderr.decode()!r}")
        book = folder / "fleet.xlsx"
        ran = run(program, port, folder, rosters[0], "--out", results[0], "--export-xlsx",
                  book.name)
        if ran.returncode != 0 or not book.exists():
            fail(f"--export-xlsx: {ran.returncode} {ran.stderr.decode()!r}")
        ended = datetime.datetime.now() + datetime.timedelta(seconds=1)
        check_with_openpyxl(book, (started - datetime.timedelta(minutes=5), ended))
        check_with_libreoffice(folder, book)
    server.shutdown()
    print("rosters from openpyxl, LibreOffice and its UTF-8 and GBK CSVs read; the workbook read "
          "back by openpyxl and LibreOffice")


if __name__ == "__main__":
    main()
