"""A loopback HTTPS server for the update client's tests.

python3 https_test_server.py CERT KEY FOLDER
python3 https_test_server.py CERT KEY --run COMMAND...

Prints one line, "PORT SILENT_PORT", once both listen on 127.0.0.1: PORT
serves HTTPS, SILENT_PORT accepts connections and never answers (not even
the TLS handshake). Stops on SIGTERM. With --run, serves a temporary folder
while COMMAND runs, with VELMORANT_TEST_HTTPS_PORT,
VELMORANT_TEST_SILENT_PORT and VELMORANT_TEST_HTTPS_FOLDER in its
environment, and exits with its status.
Paths (any query is ignored):

  /file/NAME          200 with the bytes of FOLDER/NAME
  /big/NAME           200: '{"junk":"' + 64 MiB of 'a' + '",' + FOLDER/NAME
                      without its first byte, streamed in chunks
  /status/CODE        that status, a short body
  /redirect/N         302 to /redirect/N-1; /redirect/0 answers 200
  /releases/NAME      as the path written in FOLDER/route, else as /file/NAME
  /moved/PATH         302 to /PATH
  /to-http            302 to a plain-http address
  /say/CODE?LOCATION  status CODE with LOCATION (percent-decoded) as its
                      Location and "said" as its body (none for 304)
  /slow/NAME          as /file/NAME, after two seconds
  /wrong-then-stall   200, '{"version":x' and then nothing for an hour
  /headers            200, the request's header lines as the body
  /hang               reads the request, never answers
  /short              announces 100 bytes, sends 10 and closes
  /endless/PREFIX     200, then PREFIX repeated until the client goes
  /endless-value      200, '{"junk":"' and then 'a' until the client goes
  /raw/NAME           FOLDER/NAME sent as the whole response, status line
                      and headers included
"""

import os
import shutil
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import unquote

CERT, KEY = sys.argv[1], sys.argv[2]
RUN = sys.argv[3] == "--run"
FOLDER = Path(tempfile.mkdtemp() if RUN else sys.argv[3])
BIG_JUNK = 64 * 1024 * 1024
CHUNK = 64 * 1024


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *_):
        pass

    def send(self, status, body, headers=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def stream(self, chunks):
        self.send_response(200)
        self.send_header("Connection", "close")
        self.end_headers()
        try:
            for chunk in chunks:
                self.wfile.write(chunk)
        except OSError:
            pass
        self.close_connection = True

    def do_GET(self):
        self.serve(self.path)

    def serve(self, path):
        if path.startswith("/say/"):
            code, location = path[len("/say/"):].split("?", 1)
            body = b"" if code == "304" else b"said"
            self.send(int(code), body, [("Location", unquote(location))])
            return
        parts = path.split("?")[0].split("/", 2) + [""]
        kind, rest = parts[1].replace("-", "_"), unquote(parts[2])
        getattr(self, "serve_" + kind, self.serve_unknown)(rest)

    def serve_unknown(self, _):
        self.send(404, b"not found")

    def serve_releases(self, name):
        route = FOLDER / "route"
        self.serve(route.read_text() if route.exists() else "/file/" + name)

    def serve_file(self, name):
        self.send(200, (FOLDER / name).read_bytes())

    def serve_big(self, name):
        def chunks():
            yield b'{"junk":"'
            for _ in range(BIG_JUNK // CHUNK):
                yield b"a" * CHUNK
            yield b'",' + (FOLDER / name).read_bytes()[1:]
        self.stream(chunks())

    def serve_status(self, code):
        self.send(int(code), b"status body")

    def serve_redirect(self, count):
        if int(count) == 0:
            self.send(200, b"arrived")
        else:
            self.send(302, b"", [("Location", f"/redirect/{int(count) - 1}")])

    def serve_moved(self, path):
        self.send(302, b"", [("Location", "/" + path)])

    def serve_to_http(self, _):
        self.send(302, b"", [("Location", "http://127.0.0.1:9/plain")])

    def serve_headers(self, _):
        self.send(200, str(self.headers).encode())

    def serve_slow(self, name):
        time.sleep(2)
        self.serve_file(name)

    def serve_wrong_then_stall(self, _):
        self.send_response(200)
        self.send_header("Content-Length", "1000")
        self.end_headers()
        self.wfile.write(b'{"version":x')
        self.wfile.flush()
        time.sleep(3600)

    def serve_hang(self, _):
        time.sleep(3600)

    def serve_short(self, _):
        self.send_response(200)
        self.send_header("Content-Length", "100")
        self.end_headers()
        self.wfile.write(b"0123456789")
        self.close_connection = True

    def serve_endless(self, prefix):
        piece = prefix.encode() * max(1, CHUNK // max(1, len(prefix)))
        self.stream(iter(lambda: piece, None))

    def serve_endless_value(self, _):
        def chunks():
            yield b'{"junk":"'
            yield from iter(lambda: b"a" * CHUNK, None)
        self.stream(chunks())

    def serve_raw(self, name):
        self.wfile.write((FOLDER / name).read_bytes())
        self.close_connection = True


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.handle_error = lambda *_: None
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(CERT, KEY)
    server.socket = context.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(16)
    held = []
    threading.Thread(target=lambda: [held.append(silent.accept()) for _ in iter(int, 1)],
                     daemon=True).start()
    if RUN:
        threading.Thread(target=server.serve_forever, daemon=True).start()
        env = dict(os.environ, VELMORANT_TEST_HTTPS_PORT=str(server.server_address[1]),
                   VELMORANT_TEST_SILENT_PORT=str(silent.getsockname()[1]),
                   VELMORANT_TEST_HTTPS_FOLDER=str(FOLDER))
        status = subprocess.run(sys.argv[4:], env=env).returncode
        shutil.rmtree(FOLDER)
        sys.exit(status)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    print(server.server_address[1], silent.getsockname()[1], flush=True)
    server.serve_forever()


main()
