"""End-to-end tests of the real start page's road under Xvfb, against a
loopback stand-in of the application host. Usage:
start_page_e2e.py <test> --program P --port N --cert C --key K --site DIR
                  --wm-delete W --clipboard C --screenshots DIR"""

import os
import subprocess
import sys
import time
from pathlib import Path

import screen
from harness import (LoopbackServer, Program, Reply, XServer, close_like_a_window_manager,
                     offline_mark, private_home, run_named_test, wait_until)

PROBE = "GET /manifest.webmanifest"
ENTRY = "GET /app"
MANIFEST = "GET /releases/windows.json"
PROBE_DEADLINE = 6.0
UPDATE_DEADLINE = 8.0
# The page's text as a copy of all of it gives it: the image's alternative
# text, then the offline panel's heading, paragraph and button.
OFFLINE_TEXT = ("Velmorant\nConnexion impossible\nVelmorant n'a pas pu joindre le serveur."
                " La toute première ouverture nécessite une connexion Internet ; ensuite"
                " l'application fonctionne aussi hors ligne.\n\nRéessayer")
BUTTON = (0x00, 0x9E, 0x90)
ICON_SIZE = 72
SPINNER_SIZE = 34


class StartRoad:
    """A run of the program with a reporter that the hosted application's
    page reports to, on a port of its own, up for the whole test so that the
    page can report while the application host is down."""

    def __init__(self, args, xserver, home, reporter):
        self.args, self.xserver, self.home, self.reporter = args, xserver, home, reporter

    def stand_in(self, probe_status=500, hang=False, replies=dict):
        """The application host: the probe answered with `probe_status`, and
        the entry page, which the web view may keep in its cache; `replies`
        makes the mapping of paths to replies, given those two."""
        page = (Path(self.args.site) / "app.html").read_text(encoding="utf-8")
        entry = Reply(body=page.replace("@REPORT_ORIGIN@", self.reporter.origin).encode(),
                      headers={"Cache-Control": "max-age=86400"})
        return LoopbackServer(self.args.port, (self.args.cert, self.args.key),
                              replies=replies({"/manifest.webmanifest": Reply(status=probe_status),
                                               "/app": entry}), hang=hang)

    def program(self):
        return Program(self.args.program, self.xserver, self.home)

    def close(self, checks, program, what):
        close_like_a_window_manager(self.args.wm_delete, self.xserver, program.window())
        checks.equal(f"exit status {what}", program.exit_code(), 0)


def start_road(args, test):
    xserver, home = XServer(), private_home()
    reporter = LoopbackServer(tls=(args.cert, args.key))
    with xserver, home as folder, reporter:
        test(StartRoad(args, xserver, folder, reporter))


def is_button(band):
    return 90 <= band.width <= 200 and 25 <= band.height <= 60


def panel(shot):
    """"loading" or "offline", by what is drawn below the icon in the
    button's colour (the spinner's turning arc, or the button); None while
    neither is drawn."""
    bands = shot.bands(BUTTON)
    if not bands or (bands[0].width, bands[0].height) != (ICON_SIZE, ICON_SIZE):
        return None
    below = bands[1:]
    if len(below) == 1 and is_button(below[0]):
        return "offline"
    if below and below[-1].bottom - below[0].top < SPINNER_SIZE and \
            all(band.width <= SPINNER_SIZE for band in below):
        return "loading"
    return None


def panel_seen(road, window, name):
    """When the panel `name` is first drawn, and that picture."""
    def drawn():
        shot = screen.take(road.xserver, window)
        return (time.monotonic(), shot) if panel(shot) == name else None
    return wait_until(f"the {name} panel", drawn)


def keep(road, shot, name):
    folder = Path(road.args.screenshots)
    folder.mkdir(parents=True, exist_ok=True)
    shot.save_png(folder / f"{name}.png")


def page_text(road, window):
    """The page's visible text, as selecting all of it and copying gives it."""
    x = road.xserver
    x.run("xdotool", "mousemove", "--window", window, "10", "10", "click", "1")
    x.run("xdotool", "key", "ctrl+a", "ctrl+c")

    def copied():
        run = subprocess.run([road.args.clipboard], env=dict(os.environ, DISPLAY=x.display),
                             capture_output=True)
        return run.stdout.decode() if run.returncode == 0 else None
    return wait_until("the copied text", copied, 10)


def check_offline_panel(road, checks, window, name):
    """The offline panel is drawn, without the spinner, and the page's text
    is its texts; the picture is kept as `name`.png. Returns the button."""
    _, shot = panel_seen(road, window, "offline")
    keep(road, shot, name)
    checks.equal(f"{name}: the page's text", page_text(road, window), OFFLINE_TEXT)
    return shot.bands(BUTTON)[-1]


def wait_for_disk_cache(home):
    """Until the web view's disk cache holds an entry: the engine writes it a
    moment after the page has loaded, and closing before loses it."""
    cache = Path(home) / "data" / "net.orvek.quenda" / "cache" / "WebKitCache"
    wait_until("an entry in the disk cache", lambda: any(
        path.is_file() and path.name != "salt" and path.stat().st_size > 0
        for path in cache.rglob("*")))


def without_query(requests):
    return [request.split("?")[0] for request in requests]


def check_entry_page(checks, report, what):
    checks.equal(f"{what}: the entry page replaced the start page, and set the mark", report,
                 {"history": 1, "mark": {"resolved": None}})


def test_online(args, checks):
    """The host answers, with an error status even: the update check asks
    for the release manifest and is refused (the stand-in has none), and the
    entry page
    replaces the start page, long before the update check's deadline; that
    page may set the offline-ready mark."""
    def road_test(road):
        with road.stand_in(probe_status=500) as host, road.program() as program:
            check_entry_page(checks, road.reporter.wait_for("app"), "host up")
            checks.equal("requests", without_query(host.paths()[:3]), [PROBE, MANIFEST, ENTRY])
            waited = host.wait_for_request(ENTRY) - host.wait_for_request(PROBE)
            checks.true(f"the entry page asked for {waited:.1f} s after the probe, not after"
                        " the update check's deadline", waited < UPDATE_DEADLINE / 2)
            checks.equal("the offline-ready mark", offline_mark(road.home).read_bytes(), b"1")
            road.close(checks, program, "after opening online")
    start_road(args, road_test)


def test_offline(args, checks):
    """The host is down and the mark is not set: the offline panel shows;
    once the host is up, "Réessayer" probes again and opens the entry page."""
    def road_test(road):
        with road.program() as program:
            window = program.window()
            shape = check_offline_panel(road, checks, window, "offline_panel")
            with road.stand_in(probe_status=200) as host:
                road.xserver.run("xdotool", "mousemove", "--window", window,
                                 *map(str, shape.centre()), "click", "1")
                check_entry_page(checks, road.reporter.wait_for("app"), "after the retry")
                checks.equal("requests after the retry", without_query(host.paths()[:3]),
                             [PROBE, MANIFEST, ENTRY])
            road.close(checks, program, "after the retry")
    start_road(args, road_test)


def test_deadline(args, checks):
    """A host that takes the probe and never answers: the loading panel shows
    until the probe's deadline, then the offline panel."""
    def road_test(road):
        with road.stand_in(hang=True) as host, road.program() as program:
            window = program.window()
            host.wait_for_request(PROBE)
            _, shot = panel_seen(road, window, "loading")
            keep(road, shot, "probe_pending")
            shown, _ = panel_seen(road, window, "offline")
            waited = shown - host.first_connection()
            # The page's timer starts just before the connection; drawing
            # and a loaded machine may add to it.
            checks.true(f"the offline panel {waited:.1f} s after the probe's connection, about"
                        f" {PROBE_DEADLINE:.0f} s", PROBE_DEADLINE - 1 <= waited <= 20)
            checks.equal("requests", host.paths(), [PROBE])
            road.close(checks, program, "after the deadline")
    start_road(args, road_test)


def test_offline_ready(args, checks):
    """Once the entry page has set the offline-ready mark online, a start
    with the host down opens it, from the web view's cache; without the mark
    the offline panel shows and the cached entry page stays closed."""
    def road_test(road):
        with road.stand_in(probe_status=200), road.program() as program:
            check_entry_page(checks, road.reporter.wait_for("app"), "online")
            wait_for_disk_cache(road.home)
            road.close(checks, program, "online")
        checks.equal("the mark", offline_mark(road.home).read_bytes(), b"1")
        road.reporter.clear()
        with road.program() as program:
            check_entry_page(checks, road.reporter.wait_for("app"), "host down, mark set")
            road.close(checks, program, "host down, mark set")
        offline_mark(road.home).unlink()
        road.reporter.clear()
        with road.program() as program:
            check_offline_panel(road, checks, program.window(), "offline_panel_without_mark")
            time.sleep(1)
            checks.equal("the entry page without the mark", road.reporter.report("app"), None)
            road.close(checks, program, "host down, no mark")
    start_road(args, road_test)


TESTS = {"online": test_online, "offline": test_offline, "deadline": test_deadline,
         "offline_ready": test_offline_ready}


def main():
    options = ("--program", "--cert", "--key", "--site", "--wm-delete", "--clipboard", "--screenshots")
    return run_named_test(TESTS, options, required=options)


if __name__ == "__main__":
    sys.exit(main())
