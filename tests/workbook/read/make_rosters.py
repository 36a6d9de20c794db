#!/usr/bin/env python3
"""Rosters made the way users make them, for the workbook reader's tests.

    make_rosters.py OUT_DIR

writes OUT_DIR/roster_openpyxl.xlsx (openpyxl) and OUT_DIR/roster_libreoffice.xlsx (the same
workbook opened and saved again by LibreOffice, headless). Each has a title row merged over the
columns, the header row, numbers, dates, Chinese text, a rich-text cell and a second sheet. openpyxl
writes its strings inline; LibreOffice writes them shared. Needs openpyxl and soffice; exits 77 when either is missing.
"""
import datetime
import io
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

try:
    import openpyxl
    from openpyxl.styles import Font
except ImportError:
    print("openpyxl is missing", file=sys.stderr)
    sys.exit(77)

HEADER = ["序号", "部门", "车牌号", "车架号", "司机", "购置日期", "备注"]


def build_workbook():
    book = openpyxl.Workbook()
    roster = book.active
    roster.title = "车辆名单"
    roster["A1"] = "2024年公司车辆名单"
    roster.merge_cells("A1:G1")
    roster.append(HEADER)
    roster.append([1, "行政部", "京A12345", "LSVAB4186E2123456", "张三",
                   datetime.date(2019, 3, 15), None])
    roster["G3"] = "RICH-MARK"  # made rich text below
    roster.append([2, "销售部", "沪C88888", "LFV2A21K8D4123456", "李四",
                   datetime.datetime(2021, 7, 1, 8, 30), "已年检"])
    roster.append([3, "财务部", 12345, None, "王五", datetime.date(2020, 12, 31), 2.75])
    roster["F3"].number_format = "yyyy-mm-dd"
    roster["F4"].number_format = "yyyy-mm-dd hh:mm"
    roster["F5"].number_format = "yyyy/m/d"
    # A styled cell without a value: its row holds no text.
    roster["B7"].font = Font(bold=True)
    notes = book.create_sheet("说明")
    notes["A1"] = "仅供测试"
    notes["B3"] = 0.1
    return book


# Rich text as Excel writes it: runs with their fonts, and a phonetic run that is not shown.
RICH_RUNS = ('<r><t>备注：</t></r><r><rPr><b/><color rgb="FFFF0000"/></rPr><t>重要</t></r>'
             '<rPh sb="0" eb="2"><t>ビコウ</t></rPh>')


def with_rich_text(data):
    """The workbook with G3 as rich text, which openpyxl cannot write: its string item's text,
    inline (as openpyxl writes strings) or shared, becomes runs."""
    out = io.BytesIO()
    patched = 0
    with zipfile.ZipFile(io.BytesIO(data)) as source, \
            zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as target:
        for info in source.infolist():
            part = source.read(info.filename)
            if info.filename.endswith(".xml"):
                text = part.decode()
                patched += text.count("<t>RICH-MARK</t>")
                part = text.replace("<t>RICH-MARK</t>", RICH_RUNS).encode()
            target.writestr(info, part)
    assert patched == 1, patched
    return out.getvalue()


def main():
    out_dir = sys.argv[1]
    soffice = shutil.which("soffice")
    if soffice is None:
        print("soffice is missing", file=sys.stderr)
        return 77
    os.makedirs(out_dir, exist_ok=True)
    buffer = io.BytesIO()
    build_workbook().save(buffer)
    openpyxl_path = os.path.join(out_dir, "roster_openpyxl.xlsx")
    with open(openpyxl_path, "wb") as file:
        file.write(with_rich_text(buffer.getvalue()))
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "roster_libreoffice.xlsx")
        shutil.copy(openpyxl_path, source)
        converted = os.path.join(work, "out")
        subprocess.run([soffice, f"-env:UserInstallation=file://{work}/profile", "--headless",
                        "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", converted,
                        source], check=True, stdout=subprocess.DEVNULL, timeout=300)
        shutil.copy(os.path.join(converted, "roster_libreoffice.xlsx"), out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main())
