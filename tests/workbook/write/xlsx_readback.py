#!/usr/bin/python3
"""The sample workbook as the spreadsheet programs read it back.

usage: xlsx_readback.py openpyxl|libreoffice SAMPLE_PROGRAM

Runs SAMPLE_PROGRAM to write the workbook, then reads it with openpyxl (values, their types,
fonts, the frozen header, the filter, the widths, every XML part well-formed) or converts every
sheet to CSV with LibreOffice and compares each cell's text. Exits 77 (skipped) when the reader
is not installed.
"""
import csv
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile
from datetime import datetime

SKIPPED = 77
HEADER = ["车牌", "司机", "违章数", "变化", "查询时间"]
ODD_TEXT = "Tom & <Jerry> \"Q\" 'R'"
# What sample_workbook.cpp writes, sheet by sheet, the header first; None is an empty cell.
SHEETS = {
    "最新": [
        HEADER,
        ["京A12345", "张三", 3, 1, datetime(2026, 12, 13, 6, 30)],
        ["沪B67890", ODD_TEXT, 0, -2.5, datetime(2024, 2, 29, 23, 59)],
        ["粤C1", "_x0041_ stays", 12345678.125, None, datetime(1900, 3, 1)],
    ],
    "全部记录": [
        HEADER,
        ["京A12345", "张三", 2, 0, datetime(2026, 12, 12, 6, 30)],
        ["京A12345", "张三", 3, 1, datetime(2026, 12, 13, 6, 30)],
        ["沪B67890", ODD_TEXT, 0.1, 0, datetime(2026, 1, 2, 3, 4)],
    ],
}
MARKED = {("最新", "D2"), ("全部记录", "D3"), ("全部记录", "E3"), ("全部记录", "A4")}
RED = "FFFF0000"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def check_parts(path):
    with zipfile.ZipFile(path) as archive:
        check(archive.testzip() is None, "an entry's CRC-32 differs")
        for name in archive.namelist():
            try:
                ET.fromstring(archive.read(name))
            except ET.ParseError as error:
                failures.append(f"{name} is not well-formed: {error}")


def check_openpyxl(path):
    try:
        import openpyxl
    except ImportError:
        print("openpyxl is not installed")
        sys.exit(SKIPPED)
    check_parts(path)
    book = openpyxl.load_workbook(path)
    check(book.sheetnames == list(SHEETS), f"sheet names {book.sheetnames}")
    for title, rows in SHEETS.items():
        sheet = book[title]
        check(sheet.freeze_panes == "A2", f"{title}: frozen at {sheet.freeze_panes}")
        check(sheet.auto_filter.ref == f"A1:E{len(rows)}", f"{title}: filter {sheet.auto_filter.ref}")
        check(sheet.max_row == len(rows), f"{title}: {sheet.max_row} rows")
        for r, row in enumerate(rows, start=1):
            for c, expected in enumerate(row, start=1):
                cell = sheet.cell(row=r, column=c)
                check(cell.value == expected and type(cell.value) is type(expected),
                      f"{title}!{cell.coordinate}: {cell.value!r} for {expected!r}")
                red = cell.font.color is not None and cell.font.color.rgb == RED
                check(red == ((title, cell.coordinate) in MARKED),
                      f"{title}!{cell.coordinate}: red is {red}")
                check(bool(cell.font.b) == (r == 1), f"{title}!{cell.coordinate}: bold is {cell.font.b}")
                if isinstance(expected, datetime):
                    check(cell.number_format == "yyyy-mm-dd hh:mm",
                          f"{title}!{cell.coordinate}: format {cell.number_format}")
        widths = sheet.column_dimensions
        check(widths["A"].width > widths["D"].width,
              f"{title}: plates {widths['A'].width} not wider than numbers {widths['D'].width}")


def shown(value):
    if value is None:
        return ""
    if isinstance(value, datetime):
        return value.strftime("%Y-%m-%d %H:%M")
    return str(value)


def check_libreoffice(path, folder):
    soffice = shutil.which("soffice") or ("/usr/bin/soffice" if os.path.exists("/usr/bin/soffice") else None)
    if soffice is None:
        print("LibreOffice is not installed")
        sys.exit(SKIPPED)
    profile = os.path.join(folder, "profile")
    # CSV options: comma, double quote, UTF-8, from line 1, cells as shown, every sheet to its own
    # file (the 12th token, -1).
    options = "44,34,76,1,,0,false,true,true,false,false,-1"
    subprocess.run([soffice, f"-env:UserInstallation=file://{profile}", "--headless",
                    "--convert-to", f"csv:Text - txt - csv (StarCalc):{options}",
                    "--outdir", folder, path], check=True, timeout=150,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stem = os.path.splitext(os.path.basename(path))[0]
    for title, rows in SHEETS.items():
        converted = os.path.join(folder, f"{stem}-{title}.csv")
        if not os.path.exists(converted):
            failures.append(f"no CSV of sheet {title}: {sorted(os.listdir(folder))}")
            continue
        with open(converted, encoding="utf-8", newline="") as text:
            read = list(csv.reader(text))
        check(read == [[shown(value) for value in row] for row in rows], f"{title}: read {read}")


def main():
    reader, program = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "sample.xlsx")
        subprocess.run([program, path], check=True, timeout=60)
        if reader == "openpyxl":
            check_openpyxl(path)
        else:
            check_libreoffice(path, folder)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
