#!/usr/bin/env python3
"""Loopback stand-ins for the family's REST server and the account service, for the end-to-end roads.

Listens on 127.0.0.1 at an OS-chosen port, writes "http://127.0.0.1:<port>" to the file given as the first
argument once it listens, and logs one line per request (method and path, never a body) to stderr. A password
login succeeds for any user whose password is "e2e-pass"; the stored token it hands out is then accepted. The
password "e2e-server-error" is answered with HTTP 501, as a server that fails on its side.
"""
import json
import sys
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlparse

PASSWORD = "e2e-pass"
SERVER_ERROR_PASSWORD = "e2e-server-error"
TOKEN = "e2e-token-5f1c"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def reply(self, status, payload):
        body = json.dumps(payload).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        try:
            return json.loads(raw or b"{}")
        except ValueError:
            return {}

    def do_POST(self):
        path = urlparse(self.path).path
        request = self.body()
        if path == "/api/client-authenticate":
            if request.get("password") == SERVER_ERROR_PASSWORD:
                self.reply(501, {"error": "not implemented"})
            elif request.get("password") == PASSWORD:
                self.reply(200, {"code": 0, "id": "u-e2e", "idToken": TOKEN, "agreeGDPR": False})
            else:
                self.reply(200, {"code": 31007})
            return
        self.reply(200, {"code": 0})

    def do_GET(self):
        path = urlparse(self.path).path
        if path == "/api/check-authenticate":
            if self.headers.get("Authorization") == "Bearer " + TOKEN:
                self.reply(200, {"id": "u-e2e", "idToken": TOKEN})
            else:
                self.reply(401, {"code": 401})
            return
        if path == "/api/client-config/hasConfig":
            self.reply(200, {"code": 0, "hasConfig": False})
            return
        self.reply(200, {"code": 0})

    def log_message(self, fmt, *args):
        sys.stderr.write("fake: %s %s\n" % (self.command, urlparse(self.path).path))


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(sys.argv[1], "w") as out:
        out.write("http://127.0.0.1:%d" % server.server_address[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
