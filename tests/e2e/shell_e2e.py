"""End-to-end tests of the program under Xvfb. Usage:
shell_e2e.py <test> --program P --probe P --port N --cert C --key K --site DIR --wm-delete W
             --drop-probe P --xdnd-drop D"""

import itertools
import os
import subprocess
import sys
from pathlib import Path

from harness import (SCREEN_HEIGHT, SCREEN_WIDTH, LoopbackServer, Program, Reply,
                     XServer, close_like_a_window_manager, geometry, json_reply, offline_mark,
                     private_home, run_named_test, wait_until)

ACL = "Command {} not allowed by ACL"
REFUSED_READY = "invalid args `ready` for command `set_offline_ready`: {}"
NOT_AVAILABLE = "Opération « {} » non disponible dans ce shell."
NOTHING_TO_FETCH = "Aucune donnée à récupérer sur ce canal."
DROPPED_LINE = "velmorant: bridge call dropped: wrong invoke key"
WRONG_KEY = "wrong-key-0123456789"

# The names that the pages of other origins call (site/calls.js), in order.
CALLED = ["app_version", "plugin:app|version", "plugin:window|title", "is_offline_ready",
          "set_offline_ready", "list_printers", "print_raw_printer", "print_raw_tcp",
          "check_update", "install_update", "nothing", "plugin:__channel__|fetch"]
# Their answers depend on the machine's printers and on whether the commands
# are registered yet; only the refusal text says that admission stopped them.
PRINTING = {"list_printers", "print_raw_printer", "print_raw_tcp"}
ADMITTED = "any answer but the refusal"


def settled_size(x, window, expected):
    """The inner size once it is `expected`, or as it is after a few seconds."""
    try:
        return wait_until("the size", lambda: geometry(x, window)[2:] == expected and expected, 5)
    except TimeoutError:
        return geometry(x, window)[2:]


def test_window(args, checks):
    with XServer() as x, private_home() as home, Program(args.program, x, home) as program:
        window = program.window()
        checks.equal("title", x.run("xdotool", "getwindowname", window).strip(), "Velmorant")
        left, top, width, height = geometry(x, window)
        checks.equal("inner size", (width, height), (1280, 800))
        checks.equal("position", (left, top),
                     ((SCREEN_WIDTH - 1280) // 2, (SCREEN_HEIGHT - 800) // 2))
        checks.equal("focused window", x.run("xdotool", "getwindowfocus").strip(), window)
        hints = x.run("xprop", "-id", window, "WM_NORMAL_HINTS")
        checks.true(f"minimum size hint in {hints!r}",
                    "program specified minimum size: 900 by 600" in hints)
        for asked, expected in [((500, 400), (900, 600)), ((850, 900), (900, 900)),
                                ((1000, 700), (1000, 700)), ((2400, 1500), (2400, 1500))]:
            x.run("xdotool", "windowsize", window, *map(str, asked))
            checks.equal(f"size after asking for {asked}", settled_size(x, window, expected),
                         expected)


def app_host(args, replies=None):
    return LoopbackServer(args.port, (args.cert, args.key), args.site, replies)


def refused_everything():
    outcomes = {name: {"rejected": ACL.format(name)} for name in CALLED}
    outcomes["plugin:__channel__|fetch"] = {"rejected": NOTHING_TO_FETCH}
    return outcomes


def app_host_outcomes(offline_ready):
    """What a page of the application host gets: the granted commands and the
    operations of its table entry, nothing else."""
    outcomes = refused_everything()
    outcomes.update({
        "app_version": {"resolved": "0.3.0"},
        "plugin:app|version": {"resolved": "0.3.0"},
        "plugin:window|title": {"rejected": NOT_AVAILABLE.format("plugin:window|title")},
        "is_offline_ready": {"resolved": offline_ready},
        "set_offline_ready": {"resolved": None},
    })
    outcomes.update({name: ADMITTED for name in PRINTING})
    return outcomes


def seen_outcomes(report):
    """The page's scheme and origin, and its outcomes by name."""
    outcomes = {}
    for outcome in report["outcomes"]:
        name = outcome.pop("name")
        admitted = name in PRINTING and outcome != {"rejected": ACL.format(name)}
        outcomes[name] = ADMITTED if admitted else outcome
    return report["scheme"], report["origin"], outcomes


def test_bridge(args, checks):
    """The start page's calls skip the table but for "plugin:" names; pages of
    the application host get what their entries grant; pages of any other
    origin (another port, http, data:, about:blank) get nothing but the
    channel fetch, which no page is refused."""
    tls = (args.cert, args.key)
    with XServer() as x, private_home() as home, \
            LoopbackServer(tls=tls, site=args.site) as other_port, \
            LoopbackServer(site=args.site) as http:
        answer = json_reply({"other_port": other_port.origin, "http": http.origin})
        with app_host(args, {"/origins": answer}) as server, \
                Program(args.program, x, home) as program:
            checks.equal("bridge object", server.wait_for("bridge"), {"type": "function"})
            for check, expected in [
                ("app_version", {"resolved": "0.3.0"}),
                ("refused_argument", {"rejected": REFUSED_READY.format(
                    'invalid type: string "true", expected a boolean')}),
                ("bytes", {"rejected": REFUSED_READY.format(
                    "command set_offline_ready expected a value for key ready"
                    " but the IPC call used a bytes payload")}),
                ("unknown", {"rejected": "Command nothing not found"}),
                ("dot_names", {"outcomes": [{"rejected": f"Command {name} not found"}
                                            for name in (".", "..", "a/../app_version")]}),
                ("unreadable_payload", {"resolved": "0.3.0"}),
                ("plugin", {"rejected": NOT_AVAILABLE.format("plugin:window|title")}),
                ("wrong_key", {"resolved": [403, ""]}),
            ]:
                checks.equal(check, server.wait_for(check), expected)
            for check, scheme, origin, expected in [
                ("remote_app_frame", "https:", server.origin, app_host_outcomes(False)),
                ("remote_other_port", "https:", other_port.origin, refused_everything()),
                ("remote_http", "http:", http.origin, refused_everything()),
                ("data_frame", "data:", "null", refused_everything()),
                ("about_blank", "about:", "null", refused_everything()),
                ("remote_top", "https:", server.origin, app_host_outcomes(True)),
            ]:
                checks.equal(check, seen_outcomes(server.wait_for(check)),
                             (scheme, origin, expected))
            checks.equal("offline-ready mark set by the application host's page",
                         offline_mark(home).read_bytes(), b"1")
            checks.equal("page errors", server.report("page_error"), None)
            close_like_a_window_manager(args.wm_delete, x, program.window())
            checks.equal("exit status", program.exit_code(), 0)
            errors = program.error_output()
            checks.equal("dropped-call lines", errors.count(DROPPED_LINE), 1)
            checks.true("a dropped call's key is not logged", WRONG_KEY not in errors)


def test_close(args, checks):
    """Closing ends the run with status 0; the web data of one run is there in
    the next."""
    with XServer() as x, private_home() as home, \
            app_host(args) as server:
        for run in (1, 2):
            server.clear()
            with Program(args.program, x, home) as program:
                checks.equal(f"stored runs seen by run {run}", server.wait_for("runs"),
                             {"value": run})
                close_like_a_window_manager(args.wm_delete, x, program.window())
                checks.equal(f"exit status of run {run}", program.exit_code(), 0)
        profile = Path(home) / "data" / "net.orvek.quenda"
        checks.true(f"cookies kept in {profile}", (profile / "cookies.sqlite").is_file())


def test_no_display(args, checks):
    """Without a display the application cannot be built: a fatal stop with
    the start-up message on the standard error stream, no window."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    with private_home() as home:
        env.update(HOME=home, XDG_DATA_HOME=home, XDG_CONFIG_HOME=home)
        run = subprocess.run([args.program], env=env, capture_output=True, text=True, timeout=60)
    checks.true(f"a failure status, not {run.returncode}", run.returncode != 0)
    checks.true(f"the start-up message in {run.stderr!r}",
                "erreur au lancement de Velmorant: GTK cannot open a display" in run.stderr)


def test_probe(args, checks):
    """What a call carries reaches the shell as sent; answers made on other
    threads reach their calls; one that comes after its page has gone harms
    nothing; a task still running when the window closes keeps what it uses;
    the context's default icon is the window's."""
    with XServer() as x, private_home() as home, \
            app_host(args) as server, \
            Program(args.probe, x, home) as program:
        checks.equal("echoes", server.wait_for("echoes"), {"resolved": [
            {"json": {}},
            {"json": {"texte": "« Caisse 1 » é…", "n": -1, "x": 1.5}},
            {"bytes": [2, 3]},
            {"bytes": [2, 1, 4, 3]},
            {"bytes": [8, 7]},
            {"bytes": []},
        ]})
        delays = [(i * 7) % 13 for i in range(40)]
        checks.equal("answers from threads", server.wait_for("from_threads"), {"resolved": delays})
        checks.equal("a call after the late answer", server.wait_for("after_late_answer"),
                     {"resolved": 0})
        checks.equal("page errors", server.report("page_error"), None)
        server.wait_for("slow_called")
        close_like_a_window_manager(args.wm_delete, x, program.window())
        checks.equal("exit status", program.exit_code(), 0)
        written = program.error_output()
        checks.true(f"the slow task's line in {written!r}",
                    "slow task ended after its application: net.orvek.quenda, state held\n"
                    in written)
        checks.true(f"no sanitizer report in {written!r}",
                    "Sanitizer" not in written and "runtime error" not in written)


# What a page opened by a drop says, wherever it comes from.
OPENED_BY_DROP = b"""<!doctype html><script>fetch("%s/report", { method: "POST",
  body: JSON.stringify({ check: "opened_by_drop", href: location.href }) });</script>"""


def drop_from_outside(args, xserver, window, uri):
    """Drops `uri` on the window from another program; what it answered."""
    run = subprocess.run([args.xdnd_drop, window, uri], capture_output=True, text=True,
                         env=dict(os.environ, DISPLAY=xserver.display), timeout=180)
    return run.returncode, run.stdout.splitlines(), run.stderr


def beats_on(server, first, after):
    """The beats of the page that sent `first`, numbered above `after`."""
    return [beat for beat in server.reports_of("beat")
            if beat["load"] == first["load"] and beat["n"] > after]


def move_until(x, server, check, point):
    """Moves the pointer to and fro at `point` until the page reports `check`."""
    offsets = itertools.cycle((0, 4))

    def moved_and_reported():
        x.run("xdotool", "mousemove", str(point[0] + next(offsets)), str(point[1]))
        return server.report(check)
    return wait_until(f'the report "{check}"', moved_and_reported)


def drag_article_to_basket(x, window, server):
    """Drags the page's article onto its basket with the pointer, as a person
    would."""
    left, top, _, _ = geometry(x, window)
    article, basket = (left + 120, top + 100), (left + 480, top + 100)
    x.run("xdotool", "mousemove", "--sync", *map(str, article))
    x.run("xdotool", "mousedown", "1")
    move_until(x, server, "drag_start", (article[0] + 20, article[1]))
    move_until(x, server, "over_basket", basket)
    x.run("xdotool", "mouseup", "1")
    server.wait_for("drop")


def test_drop(args, checks):
    """A file or a link dropped from another program is refused without its
    data being read, and the page stays the one it was; the page's own drag
    and drop still works."""
    opened = OPENED_BY_DROP % f"https://127.0.0.1:{args.port}".encode()
    with XServer() as x, private_home() as home, \
            app_host(args, {"/ticket.html": Reply(body=opened)}) as server:
        ticket = Path(home) / "ticket.html"
        ticket.write_bytes(opened)
        with Program(args.drop_probe, x, home) as program:
            first = server.wait_for("beat")
            window = program.window()
            for what, uri in [("file", ticket.as_uri()),
                              ("link", server.origin + "/ticket.html")]:
                status, answers, errors = drop_from_outside(args, x, window, uri)
                checks.equal(f"{what}: drag ended ({errors})", status, 0)
                checks.equal(f"{what}: the window's answers", answers,
                             ["status=refused", "finished=refused"])
                last = server.report("beat")["n"]
                wait_until(f"the page's beats after the {what}, or another page",
                           lambda: server.report("opened_by_drop")
                           or len(beats_on(server, first, last)) >= 5)
                checks.equal(f"page opened by the {what}", server.report("opened_by_drop"),
                             None)
            drag_article_to_basket(x, window, server)
            checks.equal("drops that reached the page", server.reports_of("drop"),
                         [{"text": "article-42"}])
            checks.equal("the page's address", server.report("beat")["href"], first["href"])
            checks.equal("the page's load", server.report("beat")["load"], first["load"])
            close_like_a_window_manager(args.wm_delete, x, window)
            checks.equal("exit status", program.exit_code(), 0)


TESTS = {"window": test_window, "bridge": test_bridge, "close": test_close,
         "probe": test_probe, "no_display": test_no_display, "drop": test_drop}


def main():
    return run_named_test(
        TESTS, ("--program", "--probe", "--cert", "--key", "--site", "--wm-delete",
                "--drop-probe", "--xdnd-drop"))


if __name__ == "__main__":
    sys.exit(main())
