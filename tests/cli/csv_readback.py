#!/usr/bin/env python3
"""Runs violation-query-cli over a list of Chinese plates against a small stand-in service and
reads its CSV back with Python's csv module, as a spreadsheet would: the BOM, the header, every
field, the Chinese compared character for character."""
import csv
import http.server
import io
import subprocess
import sys
import tempfile
import threading
import urllib.parse
from pathlib import Path

# A count with a comma and a quote shows that quoting survives a real reader.
COUNTS = {"A12341": "1", "B12342": "12", "C12343": '3,"x"'}
PLATES = ["京A12341", "川B12342", "粤C12343"]


class Service(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers["Content-Length"]))
        fields = urllib.parse.parse_qs(body.decode("ascii"), encoding="gbk")
        count = COUNTS[fields["txtVehicleNo"][0]]
        page = ("<div>您查询的 ... 共有 <font color='red'><font color=red>" + count +
                "</font></font> 条违章！</div>").encode("gbk")
        self.send_response(200)
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)

    def log_message(self, *args):
        pass


def main():
    program = str(Path(sys.argv[1]).resolve())
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        # The list in GBK, as a Windows editor saves it.
        (folder / "list.txt").write_bytes("\r\n".join(PLATES).encode("gbk"))
        run = subprocess.run([program, "--service", f"127.0.0.1:{server.server_port}",
                              "--batch", "list.txt", "--out", "out.csv", "--pause", "0"],
                             cwd=folder, capture_output=True, timeout=60)
        server.shutdown()
        if run.returncode != 0:
            sys.exit(f"exit code {run.returncode}: {run.stderr.decode(errors='replace')}")
        raw = (folder / "out.csv").read_bytes()
        if not raw.startswith(b"\xef\xbb\xbf"):
            sys.exit("no UTF-8 BOM at the start of the CSV")
        rows = list(csv.reader(io.StringIO(raw.decode("utf-8-sig"), newline="")))
    expected_header = ["province", "plate", "count", "outcome", "answered_at"]
    if rows[0] != expected_header:
        sys.exit(f"header {rows[0]!r}")
    got = [(r[0], r[1], r[2], r[3]) for r in rows[1:]]
    want = [(p[0], p[1:], COUNTS[p[1:]], "found") for p in PLATES]
    if got != want:
        sys.exit(f"rows {got!r}, expected {want!r}")
    for row in rows[1:]:
        # 2026-12-12T22:30:05+08:00
        stamp = row[4]
        if len(stamp) != 25 or stamp[10] != "T" or stamp[19] not in "+-":
            sys.exit(f"answered_at {stamp!r}")
    print(f"{len(got)} records read back with their Chinese")


if __name__ == "__main__":
    main()
