#!/usr/bin/python3
"""HTTPS stand-in for the outside services in tests (127.0.0.1 only).

Records every request (request line, header lines in order, body) in DIR/requests.jsonl and
answers from DIR/answers.json: a list of {"status", "headers": [[name, value]...], "body",
"body_b64", "delay"}; request N since the log was cleared gets answer N (the last one repeats). The port goes to DIR/port.
Hostile answers: "close" ends the connection without an answer; "stream": N sends N bytes made on
the fly; "gzip_bomb": N sends N zero bytes gzip-compressed; "length": false leaves out
Content-Length (the body ends when the connection closes).
"""
import base64
import http.server
import json
import os
import ssl
import sys
import threading
import time
import zlib

CHUNK = 1 << 20
_bombs = {}


def gzip_bomb(size):
    """size zero bytes, gzip-compressed (made once per size)."""
    if size not in _bombs:
        c = zlib.compressobj(9, zlib.DEFLATED, 31)
        zero = bytes(CHUNK)
        parts = []
        left = size
        while left > 0:
            parts.append(c.compress(zero[:min(left, CHUNK)]))
            left -= CHUNK
        parts.append(c.flush())
        _bombs[size] = b"".join(parts)
    return _bombs[size]


def main():
    cert, key, folder = sys.argv[1], sys.argv[2], sys.argv[3]
    lock = threading.Lock()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def handle_any(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length else b""
            with lock:
                log = os.path.join(folder, "requests.jsonl")
                try:
                    with open(log, encoding="utf-8") as f:
                        n = sum(1 for line in f if line.strip())
                except FileNotFoundError:
                    n = 0
                with open(log, "a", encoding="utf-8") as f:
                    f.write(json.dumps({"requestline": self.requestline,
                                        "headers": [[k, v] for k, v in self.headers.items()],
                                        "body": base64.b64encode(body).decode()}) + "\n")
                try:
                    with open(os.path.join(folder, "answers.json"), encoding="utf-8") as f:
                        answers = json.load(f)
                except FileNotFoundError:
                    answers = []
            answer = answers[min(n, len(answers) - 1)] if answers else {"status": 200, "body": ""}
            if answer.get("delay"):
                time.sleep(float(answer["delay"]))
            if answer.get("close"):
                self.close_connection = True
                return
            stream = int(answer.get("stream", 0))
            if answer.get("gzip_bomb"):
                data = gzip_bomb(int(answer["gzip_bomb"]))
            elif "body_b64" in answer:
                data = base64.b64decode(answer["body_b64"])
            else:
                data = answer.get("body", "").encode("utf-8")
            self.send_response(int(answer.get("status", 200)))
            for name, value in answer.get("headers", []):
                self.send_header(name, value.replace("{port}", str(self.server.server_port)))
            if answer.get("gzip_bomb"):
                self.send_header("Content-Encoding", "gzip")
            if answer.get("length", True):
                self.send_header("Content-Length", str(stream or len(data)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            try:
                if stream:
                    chunk = b"x" * CHUNK
                    left = stream
                    while left > 0:
                        self.wfile.write(chunk[:min(left, CHUNK)])
                        left -= CHUNK
                else:
                    self.wfile.write(data)
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass  # the client stopped reading

        do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    with open(os.path.join(folder, "port.tmp"), "w") as f:
        f.write(str(server.server_port))
    os.replace(os.path.join(folder, "port.tmp"), os.path.join(folder, "port"))
    server.serve_forever()


if __name__ == "__main__":
    main()
