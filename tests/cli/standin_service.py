"""A small stand-in of the query service for the scripts that run violation-query-cli: each
plate's count page from COUNTS (by the plate after its province), on a loopback port."""
import http.server
import threading
import urllib.parse

# The count each plate's page shows, by the plate after its province ("A12341": "3").
COUNTS = {}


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


def start():
    """The running server; its port is server.server_port, server.shutdown() ends it."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Service)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server
