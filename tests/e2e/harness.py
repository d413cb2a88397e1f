"""Pieces of the end-to-end tests: an X server, loopback servers that stand
in for the application host and collect what the pages report, and the
program itself. Each test starts and stops its own."""

import argparse
import json
import os
import re
import ssl
import subprocess
import tempfile
import threading
import time
from dataclasses import dataclass, field
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

SCREEN_WIDTH, SCREEN_HEIGHT = 1920, 1080
# Generous: the sanitizer build starts the web engine several times slower.
WAIT_SECONDS = 90


def wait_until(what, probe, timeout=WAIT_SECONDS):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise TimeoutError(f"timed out waiting for {what}")


class XServer:
    """Xvfb on a display number it picks itself among the free ones."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
             "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24"],
            pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = f":{number}"
        return self

    def __exit__(self, *_):
        self.process.terminate()
        self.process.wait(timeout=10)

    def run(self, *command):
        return self.run_bytes(*command).decode()

    def run_bytes(self, *command):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(command, env=env, capture_output=True).stdout


@dataclass
class Reply:
    status: int = 200
    body: bytes = b""
    content_type: str = "text/html; charset=utf-8"
    headers: dict = field(default_factory=dict)


def json_reply(value):
    """`value` as JSON, readable by a page of any origin."""
    return Reply(body=json.dumps(value).encode(), content_type="application/json",
                 headers={"Access-Control-Allow-Origin": "*"})


class LoopbackServer:
    """HTTP, or HTTPS with `tls` = (cert, key), on 127.0.0.1 and `port` (0: a
    free one). Answers GET with `replies` by path, else with the files of
    `site`; collects what the pages POST to /report, keyed by their "check";
    notes when it accepts each connection and every request it reads. With
    `hang`, reads each request and never answers it (until the server
    stops)."""

    def __init__(self, port=0, tls=None, site=None, replies=None, hang=False):
        self.reports, self.requests, self.connections = {}, [], []
        self.lock = threading.Lock()
        self.released = threading.Event()
        self.hang = hang
        outer = self

        class Handler(BaseHTTPRequestHandler):
            def log_message(self, *_):
                pass

            def answer(self, reply):
                self.send_response(reply.status)
                self.send_header("Content-Type", reply.content_type)
                self.send_header("Content-Length", str(len(reply.body)))
                for name, value in reply.headers.items():
                    self.send_header(name, value)
                self.end_headers()
                self.wfile.write(reply.body)

            def do_GET(self):
                if outer.note(self.command, self.path):
                    return
                path = self.path.split("?")[0]
                file = Path(site or "/nonexistent") / path.lstrip("/")
                if path in (replies or {}):
                    self.answer(replies[path])
                elif path != "/" and file.is_file():
                    self.answer(Reply(body=file.read_bytes()))
                else:
                    self.send_error(404)

            def do_POST(self):
                if outer.note(self.command, self.path):
                    return
                length = int(self.headers.get("Content-Length", 0))
                report = json.loads(self.rfile.read(length))
                with outer.lock:
                    outer.reports.setdefault(report.pop("check"), []).append(report)
                self.answer(Reply(status=204, headers={"Access-Control-Allow-Origin": "*"}))

        class Server(ThreadingHTTPServer):
            def get_request(self):
                connection = super().get_request()
                with outer.lock:
                    outer.connections.append(time.monotonic())
                return connection

        self.server = Server(("127.0.0.1", port), Handler)
        self.tls = tls is not None
        if tls:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(*tls)
            # The handshake happens on the connection's own thread.
            self.server.socket = context.wrap_socket(self.server.socket, server_side=True,
                                                     do_handshake_on_connect=False)

    @property
    def origin(self):
        scheme = "https" if self.tls else "http"
        return f"{scheme}://127.0.0.1:{self.server.server_address[1]}"

    def note(self, method, path):
        """Notes a request; true when it is to stay unanswered."""
        with self.lock:
            self.requests.append((time.monotonic(), method, path))
        if self.hang:
            self.released.wait()
        return self.hang

    def __enter__(self):
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *_):
        self.released.set()
        self.server.shutdown()
        self.server.server_close()

    def clear(self):
        with self.lock:
            self.reports.clear()
            self.requests.clear()
            self.connections.clear()

    def paths(self):
        with self.lock:
            return [f"{method} {path}" for _, method, path in self.requests]

    def report(self, check):
        """The latest report of `check`, or None."""
        with self.lock:
            return self.reports.get(check, [None])[-1]

    def reports_of(self, check):
        """Every report of `check` so far, oldest first."""
        with self.lock:
            return list(self.reports.get(check, []))

    def wait_for(self, check):
        return wait_until(f'the report "{check}"', lambda: self.report(check))

    def first_connection(self):
        with self.lock:
            return self.connections[0] if self.connections else None

    def wait_for_request(self, line):
        """The time at which the request `line` ("GET /path") was read."""
        def seen():
            with self.lock:
                return next((at for at, method, path in self.requests
                             if f"{method} {path}" == line), None)
        return wait_until(f'the request "{line}"', seen)


# The start-up failure of a program that its X server refused.
DISPLAY_REFUSED = "erreur au lancement de Velmorant: GTK cannot open a display"


class Program:
    """The program on the test's X server, with a home of its own so that
    its web data folder is the test's.

    Under heavy load the test's Xvfb now and then refuses a new client that
    it takes a moment later (plain X clients too, about 4 in 1,344): the
    program then stops before its window with the display message, a fault of
    the test bed, not of the program. That start, and only that one, is made
    once more while the Xvfb is alive; every other end stands."""

    def __init__(self, command, xserver, home):
        self.command = [command] if isinstance(command, str) else list(command)
        self.xserver = xserver
        self.home = Path(home)
        self.lock = threading.Lock()
        self.closing = False

    def __enter__(self):
        self._start()
        self.watcher = threading.Thread(target=self._start_again_if_display_refused,
                                        daemon=True)
        self.watcher.start()
        return self

    def __exit__(self, *_):
        with self.lock:
            self.closing = True
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
        self.watcher.join(timeout=10)
        self.stderr.close()

    def _start(self):
        env = dict(os.environ, DISPLAY=self.xserver.display, HOME=str(self.home),
                   XDG_DATA_HOME=str(self.home / "data"),
                   XDG_CONFIG_HOME=str(self.home / "config"), NO_AT_BRIDGE="1")
        self.stderr = tempfile.TemporaryFile(mode="w+")
        self.process = subprocess.Popen(self.command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr)

    def _display_refused(self):
        lines = self.error_output().strip().splitlines()
        return bool(lines) and lines[-1] == DISPLAY_REFUSED

    def _start_again_if_display_refused(self):
        self.process.wait()
        with self.lock:
            if (self.closing or not self._display_refused()
                    or self.xserver.process.poll() is not None):
                return
            self.stderr.close()
            self._start()

    def ended(self):
        """The exit status once the program has ended for good, else None."""
        with self.lock:
            if self.process.poll() is None:
                return None
        self.watcher.join(timeout=10)
        with self.lock:
            return self.process.poll()

    def window(self):
        """The id of the visible window titled "Velmorant"."""
        def search():
            if (code := self.ended()) is not None:
                raise RuntimeError(f"the program ended with {code}; "
                                   f"its standard error:\n{self.error_output()}")
            ids = self.xserver.run("xdotool", "search", "--onlyvisible", "--name", "^Velmorant$")
            return ids.split()[0] if ids.split() else None
        return wait_until("the window", search)

    def exit_code(self):
        self.watcher.join(timeout=WAIT_SECONDS)
        return self.process.wait(timeout=WAIT_SECONDS)

    def error_output(self):
        self.stderr.seek(0)
        return self.stderr.read()


def geometry(xserver, window):
    """Absolute position and inner size of a window as xwininfo reads them."""
    info = xserver.run("xwininfo", "-id", window)
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
            field("Width"), field("Height"))


def close_like_a_window_manager(wm_delete, xserver, window):
    subprocess.run([wm_delete, window], env=dict(os.environ, DISPLAY=xserver.display),
                   check=True)


class Checks:
    """Collects failed expectations so that one run reports all of them."""

    def __init__(self):
        self.failures = []

    def equal(self, what, seen, expected):
        if seen != expected:
            self.failures.append(f"{what}: expected {expected!r}, got {seen!r}")

    def true(self, what, condition):
        if not condition:
            self.failures.append(what)

    def finish(self):
        for failure in self.failures:
            print("FAILED:", failure)
        return 1 if self.failures else 0


def run_named_test(tests, options, required=(), port=True):
    """Runs the test named on the command line with the given --options
    (those in `required` must be given) and, with `port`, --port; returns the
    exit status."""
    parser = argparse.ArgumentParser()
    parser.add_argument("test", choices=tests)
    for option in options:
        parser.add_argument(option, required=option in required)
    if port:
        parser.add_argument("--port", type=int, required=True)
    args = parser.parse_args()
    checks = Checks()
    try:
        tests[args.test](args, checks)
    except Exception:
        checks.finish()
        raise
    return checks.finish()


def private_home():
    return tempfile.TemporaryDirectory(prefix="velmorant-e2e-")



def offline_mark(home):
    """The offline-ready mark of the program run with `home`."""
    return Path(home) / "config" / "net.orvek.quenda" / "offline-ready"
