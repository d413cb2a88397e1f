"""End-to-end tests of the self-update under Xvfb: the real start page, the
real program, and a loopback stand-in of the application host that offers
version 0.4.0 with an "installer" that is a script recording its arguments.
Usage: update_e2e.py <test> --program P --port N --cert C --key K --site DIR
                     --wm-delete W --clipboard C --screenshots DIR"""

import hashlib
import json
import os
import stat
import sys
import tempfile
import threading
from pathlib import Path

from harness import Reply, run_named_test, wait_until
from start_page_e2e import check_entry_page, page_text, start_road

INSTALLER_PATH = "/releases/Velmorant-0.4.0.exe"
UPDATE_TEXT = "Installation de la version 0.4.0… l'application se relance toute seule."


class HeldReplies(dict):
    """Replies by path, of which the one at `held` waits until `release` is
    set before it is given."""

    def __init__(self, replies, held, release):
        super().__init__(replies)
        self.held, self.release = held, release

    def __getitem__(self, path):
        if path == self.held:
            self.release.wait()
        return super().__getitem__(path)


class UpdateRoad:
    """A private runtime folder, where the program puts the installer, and
    the recording script that the stand-in host offers as 0.4.0."""

    def __init__(self, folder, port):
        self.runtime = Path(folder) / "runtime"
        self.runtime.mkdir(mode=0o700)
        self.record = Path(folder) / "record"
        self.installer = self.runtime / "velmorant" / "Velmorant-update-0.4.0.exe"
        self.script = (f'#!/bin/sh\necho "$@" > "{self.record}.part"\n'
                       f'mv "{self.record}.part" "{self.record}"\n').encode()
        self.url = f"https://127.0.0.1:{port}{INSTALLER_PATH}"

    def replies(self, sha256, release):
        manifest = {"version": "0.4.0", "url": self.url, "sha256": sha256,
                    "size": len(self.script), "notes": "Corrections", "minVersion": None}
        offered = {"/releases/windows.json": Reply(body=json.dumps(manifest).encode(),
                                                   content_type="application/json"),
                   INSTALLER_PATH: Reply(body=self.script,
                                         content_type="application/octet-stream")}
        return lambda replies: HeldReplies({**replies, **offered}, INSTALLER_PATH, release)


def update_road(args, test):
    with tempfile.TemporaryDirectory(prefix="velmorant-update-") as folder:
        road = UpdateRoad(folder, args.port)
        os.environ["XDG_RUNTIME_DIR"] = str(road.runtime)
        start_road(args, lambda start: test(start, road))


def test_install(args, checks):
    """The update panel shows while the installer downloads; the script then
    runs with /P /UPDATE /R, the program ends with status 0, and the
    installer stays in the private folder with exactly the served bytes."""
    def road_test(start, road):
        release = threading.Event()
        sha256 = hashlib.sha256(road.script).hexdigest()
        with start.stand_in(probe_status=200, replies=road.replies(sha256, release)) as host, \
                start.program() as program:
            window = program.window()
            host.wait_for_request(f"GET {INSTALLER_PATH}")
            checks.true("the update panel's text while the installer downloads",
                        UPDATE_TEXT in page_text(start, window))
            release.set()
            checks.equal("exit status once the installer started", program.exit_code(), 0)
        checks.equal("the installer's arguments", wait_until(
            "the record", lambda: road.record.is_file() and road.record.read_text()),
            "/P /UPDATE /R\n")
        checks.equal("the installer file", road.installer.read_bytes(), road.script)
        checks.equal("its mode", stat.S_IMODE(road.installer.stat().st_mode), 0o700)
        checks.equal("the private folder's mode",
                     stat.S_IMODE(road.installer.parent.stat().st_mode), 0o700)
    update_road(args, road_test)


def test_wrong_digest(args, checks):
    """An installer whose digest is not the announced one opens the hosted
    application instead, and nothing is written."""
    def road_test(start, road):
        release = threading.Event()
        release.set()
        wrong = hashlib.sha256(road.script + b"\n").hexdigest()
        with start.stand_in(probe_status=200, replies=road.replies(wrong, release)) as host, \
                start.program() as program:
            check_entry_page(checks, start.reporter.wait_for("app"), "wrong digest")
            checks.true("the installer was asked for", f"GET {INSTALLER_PATH}" in host.paths())
            checks.true("no installer written", not any(road.runtime.rglob("*.exe")))
            checks.true("nothing ran", not road.record.exists())
            start.close(checks, program, "after the refused update")
    update_road(args, road_test)


TESTS = {"install": test_install, "wrong_digest": test_wrong_digest}


def main():
    options = ("--program", "--cert", "--key", "--site", "--wm-delete", "--clipboard",
               "--screenshots")
    return run_named_test(TESTS, options, required=options)


if __name__ == "__main__":
    sys.exit(main())
