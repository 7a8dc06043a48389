#!/usr/bin/env python3
"""A scripted HTTP server for the network tests, on 127.0.0.1 only.

Usage: http_server.py SCRIPT_FILE LOG_FILE [CERT_FILE KEY_FILE]

Prints "PORT <http port> <https port>" on its first output line (https 0 without a
certificate). Every request is answered from SCRIPT_FILE, a JSON object read anew for each
request, whose keys are "<host><path>" (host without port, path with query), for example
"127.0.0.1/file.bin" or "www.one.invalid/cgi". Requests in the absolute form of a proxy
("GET http://host/path") are answered the same way, so the server is also the proxy for
names that resolve nowhere. A value is one answer or a list of answers taken in turn (the
last one repeats). An answer may hold:
  status       HTTP status (200)
  headers      extra response headers
  body         body text (sent as UTF-8)
  body64       body bytes in base64 (in place of body)
  delay        seconds to wait before answering
  refuse       close the connection without an answer
  drop_after   announce the whole body, send this many bytes, then close
  trickle      [bytes, seconds]: send the body in pieces of that size with pauses
  no_length    send no Content-Length (the body ends when the connection closes)
  redirect     a Location: the status becomes 302 unless given
  endless      send the body (or "x") over and over without a Content-Length until the
               client closes (at most ENDLESS_CAP bytes); then a line with the method
               "SENT" and "sent", the bytes written, is logged for that request
Unscripted paths answer 404. Each request is appended to LOG_FILE as one JSON line
(method, host, path, headers, body as text) before it is answered.
"""
import base64
import json
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

SCRIPT_FILE, LOG_FILE = sys.argv[1], sys.argv[2]
LOG_LOCK = threading.Lock()
TURNS = {}
ENDLESS_CAP = 64 << 20


def load_script():
    try:
        with open(SCRIPT_FILE, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def take_answer(key):
    entry = load_script().get(key)
    if entry is None:
        return {"status": 404, "body": "not found"}
    if isinstance(entry, dict):
        return entry
    with LOG_LOCK:
        turn = TURNS.get(key, 0)
        TURNS[key] = turn + 1
    return entry[min(turn, len(entry) - 1)]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def target(self):
        if self.path.startswith(("http://", "https://")):
            parts = urlsplit(self.path)
            path = parts.path or "/"
            if parts.query:
                path += "?" + parts.query
            return (parts.hostname or "").lower(), path
        host = (self.headers.get("Host") or "").rsplit(":", 1)[0].lower()
        return host, self.path

    def record(self, host, path, body):
        self.log_line({"method": self.command, "host": host, "path": path,
                       "headers": {k.lower(): v for k, v in self.headers.items()},
                       "body": body.decode("utf-8", "replace")})

    def log_line(self, entry):
        line = json.dumps(entry)
        with LOG_LOCK:
            with open(LOG_FILE, "a", encoding="utf-8") as f:
                f.write(line + "\n")

    def answer(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        host, path = self.target()
        self.record(host, path, body)
        spec = take_answer(host + path)
        time.sleep(spec.get("delay", 0))
        if spec.get("refuse"):
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        data = base64.b64decode(spec["body64"]) if "body64" in spec else spec.get("body", "").encode("utf-8")
        status = spec.get("status", 302 if "redirect" in spec else 200)
        self.send_response(status)
        for name, value in spec.get("headers", {}).items():
            self.send_header(name, value)
        if "redirect" in spec:
            self.send_header("Location", spec["redirect"])
        if not spec.get("no_length") and not spec.get("endless"):
            self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        if self.command == "HEAD":
            return
        if spec.get("endless"):
            self.send_endless(host, path, data or b"x")
            return
        if "drop_after" in spec:
            self.wfile.write(data[:spec["drop_after"]])
            self.wfile.flush()
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        piece, pause = spec.get("trickle", [len(data) or 1, 0])
        for start in range(0, len(data), piece):
            self.wfile.write(data[start:start + piece])
            self.wfile.flush()
            if pause and start + piece < len(data):
                time.sleep(pause)

    def send_endless(self, host, path, data):
        chunk = data * max(1, 65536 // len(data))
        sent = 0
        try:
            while sent < ENDLESS_CAP:
                self.wfile.write(chunk)
                sent += len(chunk)
        except OSError:
            pass
        self.log_line({"method": "SENT", "host": host, "path": path, "sent": sent})

    def handle_one_request(self):
        try:
            super().handle_one_request()
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            self.close_connection = True

    do_GET = do_POST = do_HEAD = answer


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def main():
    plain = Server(("127.0.0.1", 0), Handler)
    serve(plain)
    secure_port = 0
    if len(sys.argv) >= 5:
        secure = Server(("127.0.0.1", 0), Handler)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        secure.socket = context.wrap_socket(secure.socket, server_side=True)
        serve(secure)
        secure_port = secure.server_address[1]
    print("PORT", plain.server_address[1], secure_port, flush=True)
    sys.stdin.read()  # ends when the test closes our input


if __name__ == "__main__":
    main()
