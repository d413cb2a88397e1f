"""velmorant.exe under Wine and Xvfb, its engine the tests' stand-in
(velmorant.exe beside the stand-in's WebView2Loader.dll), or Microsoft's
loader with no runtime installed. Usage:
stand_in_test.py <test> --wine W --prefix P --program EXE --real-program EXE
                 --assets PACKED.cpp --app-host HOST --screenshots DIR"""

import re
import sys
from contextlib import contextmanager
from pathlib import Path
from urllib.parse import quote

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "e2e"))
from engine_channel import EngineChannel  # noqa: E402
from harness import (SCREEN_HEIGHT, SCREEN_WIDTH, XServer, run_named_test,  # noqa: E402
                     wait_until)
from packed_assets import packed_files  # noqa: E402
from raw_sink import RawSink  # noqa: E402
from shell_e2e import ACL, DROPPED_LINE, NOT_AVAILABLE, REFUSED_READY, WRONG_KEY  # noqa: E402
from wine_session import WineProgram, WineSession  # noqa: E402

LOCAL_ORIGIN = "http://velmorant.localhost"
START_PAGE = LOCAL_ORIGIN + "/index.html"
ENDPOINT = LOCAL_ORIGIN + "/velmorant-ipc/invoke"
BROWSER_ARGUMENTS = ("--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
                     " --autoplay-policy=no-user-gesture-required")
CONTEXT_ALL, CONTEXT_DOCUMENT, CONTEXT_IMAGE, CONTEXT_FETCH = 0, 1, 3, 8
MOVE_FOCUS_PROGRAMMATIC = 0
BYTES_TYPE = "application/octet-stream"
# Names the start-up step that the stand-in fails; only the stand-in reads it.
FAIL_VARIABLE = "VELMORANT_STAND_IN_FAIL"
# A start failure ends the process through the fast-fail path; Wine's exit
# status is the low byte of the Windows one.
FAST_FAIL_STATUS = 0xC0000409 & 0xFF
# Generous: the program's own end, once asked to close.
EXIT_SECONDS = 60
Z85 = r"[0-9a-zA-Z.\-:+=^!/*?&<>()\[\]{}@%$#]{20}"


@contextmanager
def program_on_stand_in(args):
    """The program with the stand-in engine on a fresh X server, once the
    engine has started the navigation to its first page."""
    with XServer() as x, WineSession(args.wine, args.prefix, x.display) as session, \
            EngineChannel() as channel, \
            WineProgram(session, args.program, channel.environment()) as program:
        channel.accept(program)
        wait_until("the first navigation",
                   lambda: channel.ask("record").get("navigations_started"))
        yield x, channel, program


# What the stand-in records when the shell misuses it: a call off the
# window's thread, a deferral completed twice, work it could not post.
STAND_IN_FAULTS = ("wrong_thread", "repeated_completions", "lost_posts")


def close_and_wait(checks, channel, program):
    record = channel.ask("record")
    for fault in STAND_IN_FAULTS:
        checks.equal(f"no {fault} in the stand-in's record", record.get(fault), None)
    checks.equal("WM_CLOSE posted", channel.ask("close"), {"posted": True})
    checks.equal("exit status after closing", program.exit_code(EXIT_SECONDS), 0)


def invoke_key(record):
    scripts = record.get("scripts", [])
    found = re.search(r'const key = "([^"]*)";', scripts[0]) if scripts else None
    return found.group(1) if found else None


def header(answer, name):
    values = [value for key, value in answer.get("headers", []) if key.lower() == name.lower()]
    return values[0] if len(values) == 1 else values or None


def body_of(answer):
    return bytes.fromhex(answer.get("body", ""))


def test_engine(args, checks):
    """What the shell asks of the engine at start, in the recorded values; a
    new window refused; closing ends the program with 0."""
    with program_on_stand_in(args) as (_, channel, program):
        record = channel.ask("record")
        for what, expected in [
            ("browser_folder", None),
            ("options", {"arguments": BROWSER_ARGUMENTS, "language": "", "target_version": "",
                         "single_sign_on": False, "extensions": False}),
            ("parent_is_window", True),
            ("external_drop", False),
            ("script_enabled", True),
            ("zoom_control_enabled", False),
            ("general_autofill_enabled", True),
            ("filters", [[f"{scheme}://velmorant.localhost{rest}", CONTEXT_ALL]
                         for scheme in ("http", "https") for rest in ("/*", ":*")]),
            ("resource_handlers", [True]),
            ("new_window_handlers", [True]),
            ("navigations", [START_PAGE]),
            ("navigation_handlers", [True]),
            ("focus_moves", [MOVE_FOCUS_PROGRAMMATIC]),
        ]:
            checks.equal(what, record.get(what), expected)
        checks.true(f"data folder under the local application data: {record.get('data_folder')}",
                    re.fullmatch(r"C:\\users\\[^\\]+\\AppData\\Local\\net\.orvek\.quenda",
                                 record.get("data_folder") or "", re.I))
        scripts = record.get("scripts", [])
        checks.equal("injected scripts", len(scripts), 1)
        checks.true("the bridge script names the Windows endpoint",
                    scripts and f'const endpoint = "{ENDPOINT}";' in scripts[0])
        checks.true(f"a Z85 invoke key in the script: {invoke_key(record)!r}",
                    re.fullmatch(Z85, invoke_key(record) or ""))
        client = channel.ask("window")["client"]
        checks.equal("the web view's bounds", record.get("bounds", [None])[-1], [0, 0, *client])
        checks.equal("a new window", channel.ask("new_window"),
                     {"raised": True, "handler_result": 0, "handled": True})
        print("engine methods the shell called that the stand-in leaves out:",
              channel.ask("record").get("not_implemented", []))
        close_and_wait(checks, channel, program)


def fetch(channel, path, context):
    return channel.ask("request", method="GET", uri=LOCAL_ORIGIN + path, headers=[],
                       context=context)


def check_served(checks, answer, what, content_type, expected):
    checks.equal(f"{what}: answered at once", answer.get("deferred"), False)
    checks.equal(f"{what}: status", answer.get("status"), 200)
    checks.equal(f"{what}: headers", answer.get("headers"), [["Content-Type", content_type]])
    checks.true(f"{what}: the packed bytes", body_of(answer) == expected)


def test_serving(args, checks):
    """The local origin's requests are answered from the packaged files with
    the status and Content-Type that the Linux road gives, no more; once the
    web view shows a page of another origin, that page gets none of them,
    but a top-level navigation back to the start page does."""
    files = packed_files(args.assets)
    with program_on_stand_in(args) as (_, channel, program):
        for path, context, key, content_type in [
            ("/index.html", CONTEXT_DOCUMENT, "/index.html", "text/html"),
            ("/icon.png", CONTEXT_IMAGE, "/icon.png", "image/png"),
            ("/", CONTEXT_FETCH, "/index.html", "text/html"),
            ("/caisse/ticket", CONTEXT_FETCH, "/index.html", "text/html"),
        ]:
            check_served(checks, fetch(channel, path, context), path, content_type, files[key])
        # The gate counts the host as the shell's under either scheme and on
        # any port: no such page may come from the network.
        for uri in ("http://velmorant.localhost:8080/", "https://velmorant.localhost/index.html"):
            answer = channel.ask("request", method="GET", uri=uri, headers=[],
                                 context=CONTEXT_DOCUMENT)
            checks.true(f"{uri} answered by the shell, never fetched: {answer}", "status" in answer)
        hosted = f"https://{args.app_host}/app"
        checks.equal("the page opens the application",
                     channel.ask("navigate", uri=hosted)["raised"], True)
        checks.equal("its document is the engine's to fetch",
                     channel.ask("request", method="GET", uri=hosted, context=CONTEXT_DOCUMENT),
                     {"raised": False})
        for path, context in [("/index.html", CONTEXT_FETCH), ("/icon.png", CONTEXT_IMAGE),
                              ("/index.html", CONTEXT_DOCUMENT)]:
            answer = fetch(channel, path, context)
            checks.equal(f"{path} ({context}) for the application's page",
                         (answer.get("status"), body_of(answer) in files.values()), (403, False))
        channel.ask("navigate", uri=START_PAGE)
        check_served(checks, fetch(channel, "/index.html", CONTEXT_DOCUMENT),
                     "a navigation back to the start page", "text/html", files["/index.html"])
        close_and_wait(checks, channel, program)


def call(channel, key, origin, name, body=b"{}", content_type="application/json"):
    """A bridge call as the bridge script sends it (the name encoded as by
    encodeURIComponent), from a page of `origin`."""
    headers = [["Origin", origin], ["Velmorant-Invoke-Key", key],
               ["Velmorant-Command", quote(name, safe="-_.!~*'()")],
               ["Content-Type", content_type]]
    return channel.ask("request", method="POST", uri=ENDPOINT, headers=headers,
                       body=body.hex(), context=CONTEXT_FETCH)


def outcome(answer):
    return (answer.get("status"), header(answer, "Content-Type"),
            header(answer, "Access-Control-Allow-Origin"), body_of(answer).decode())


def test_bridge(args, checks):
    """A page's calls get the answers that the Linux road gives them, through
    the same gate; a task command's answer comes from a worker thread back
    to the window's thread, through a deferral."""
    app_host = f"https://{args.app_host}"
    json_type, text_type = "application/json", "text/plain; charset=utf-8"
    with program_on_stand_in(args) as (_, channel, program), RawSink() as sink:
        key = invoke_key(channel.ask("record"))
        for what, origin, name, body, expected in [
            ("app_version", LOCAL_ORIGIN, "app_version", b"{}",
             (200, json_type, LOCAL_ORIGIN, '"0.3.0"')),
            ("raw bytes for a JSON argument", LOCAL_ORIGIN, "set_offline_ready", bytes([1, 2]),
             (400, text_type, LOCAL_ORIGIN, REFUSED_READY.format(
                 "command set_offline_ready expected a value for key ready"
                 " but the IPC call used a bytes payload"))),
            ("refused argument", LOCAL_ORIGIN, "set_offline_ready", b'{"ready":"true"}',
             (400, text_type, LOCAL_ORIGIN, REFUSED_READY.format(
                 'invalid type: string "true", expected a boolean'))),
            ("unknown command", LOCAL_ORIGIN, "nothing", b"{}",
             (400, text_type, LOCAL_ORIGIN, "Command nothing not found")),
            ("built-in operation", LOCAL_ORIGIN, "plugin:window|title", b"{}",
             (400, text_type, LOCAL_ORIGIN, NOT_AVAILABLE.format("plugin:window|title"))),
            ("application host", app_host, "app_version", b"{}",
             (200, json_type, app_host, '"0.3.0"')),
            ("foreign origin", "https://127.0.0.1:8443", "app_version", b"{}",
             (400, text_type, "https://127.0.0.1:8443", ACL.format("app_version"))),
            ("application host over http", f"http://{args.app_host}", "print_raw_tcp", b"{}",
             (400, text_type, f"http://{args.app_host}", ACL.format("print_raw_tcp"))),
        ]:
            content_type = json_type if body.startswith(b"{") else BYTES_TYPE
            checks.equal(what, outcome(call(channel, key, origin, name, body, content_type)),
                         expected)
        dropped = call(channel, WRONG_KEY, LOCAL_ORIGIN, "app_version")
        checks.equal("wrong key: dropped", (dropped.get("status"), body_of(dropped)), (403, b""))
        receipt = bytes([0x1B, 0x40]) + "Caisse 1 — é\n".encode() + bytes([0x1D, 0x56, 0x00])
        printed = call(channel, key, LOCAL_ORIGIN, "print_raw_tcp", json_body(sink, receipt))
        checks.equal("print_raw_tcp answer", outcome(printed),
                     (200, json_type, LOCAL_ORIGIN, "null"))
        checks.equal("print_raw_tcp answered through a deferral completed on the window's thread",
                     (printed.get("deferred"), printed.get("completed_on_window_thread")),
                     (True, True))
        checks.equal("bytes at the printer", wait_until("the job", sink.received, 30), [receipt])
        close_and_wait(checks, channel, program)
        errors = program.error_output()
        checks.equal(f"dropped-call lines in {errors!r}", errors.count(DROPPED_LINE), 1)
        checks.true("a dropped call's key is not logged", WRONG_KEY not in errors)


def json_body(sink, data):
    return ('{"host":"127.0.0.1","port":%d,"bytes":[%s]}'
            % (sink.port, ",".join(map(str, data)))).encode()


def centred(window, monitor):
    """How far the window is from the monitor's centre, on each axis."""
    return (abs((window[0] - monitor[0]) - (monitor[2] - window[2])) // 2,
            abs((window[1] - monitor[1]) - (monitor[3] - window[3])) // 2)


def test_window(args, checks):
    """The window as Win32 reports it: inner size, centring, minimum track
    size, title, icon, shown and focused; resizing keeps the minimum and
    moves the web view's bounds; a screenshot of the screen."""
    with program_on_stand_in(args) as (x, channel, program):
        facts = channel.ask("window")
        checks.equal("screen", facts["monitor"], [0, 0, SCREEN_WIDTH, SCREEN_HEIGHT])
        checks.equal("dpi", facts["dpi"], 96)
        checks.equal("inner size", facts["client"], [1280, 800])
        checks.true(f"centred on the screen: {facts['window']}",
                    max(centred(facts["window"], facts["monitor"])) <= 1)
        outer = facts["window"]
        frame = (outer[2] - outer[0] - 1280, outer[3] - outer[1] - 800)
        checks.equal("minimum track size", facts["min_track"], [900 + frame[0], 600 + frame[1]])
        checks.equal("title", facts["title"], "Velmorant")
        checks.true("an icon", facts["big_icon"] or facts["class_icon"])
        for what in ("visible", "foreground", "overlapped_window"):
            checks.true(what, facts[what])
        for asked, expected in [((500, 400), [900, 600]), ((850, 900), [900, 900]),
                                ((1000, 700), [1000, 700]), ((1600, 1000), [1600, 1000])]:
            width, height = asked
            resized = channel.ask("resize", width=width, height=height)
            checks.equal(f"inner size after asking for {asked}", resized["client"], expected)
            checks.equal(f"bounds after asking for {asked}",
                         channel.ask("record")["bounds"][-1], [0, 0, *expected])
        channel.ask("resize", width=1280, height=800)
        screenshot = Path(args.screenshots) / "velmorant-wine-stand-in.png"
        screenshot.parent.mkdir(parents=True, exist_ok=True)
        x.run("import", "-window", "root", str(screenshot))
        checks.true(f"a screenshot at {screenshot}", screenshot.is_file())
        print("screenshot:", screenshot)
        close_and_wait(checks, channel, program)


def check_fatal_stop(checks, what, program):
    status = program.exit_code(EXIT_SECONDS * 3)
    errors = program.error_output()
    checks.equal(f"{what}: exit status (standard error {errors!r})", status, FAST_FAIL_STATUS)
    found = re.search(r"erreur au lancement de Velmorant: (.+)", errors)
    checks.true(f"{what}: the start-up message and the system's text in {errors!r}",
                found and found.group(1).strip())
    print(f"{what}, standard error:", errors)


def test_engine_failures(args, checks):
    """A failure that the engine reports to a completion handler, of the
    environment or of the controller, stops the start-up."""
    for step in ("environment", "controller"):
        with XServer() as x, WineSession(args.wine, args.prefix, x.display) as session, \
                WineProgram(session, args.program, {FAIL_VARIABLE: step}) as program:
            check_fatal_stop(checks, f"{step} failed", program)


def test_no_runtime(args, checks):
    """Microsoft's loader with no WebView2 runtime: the start-up failure is a
    fatal stop, its message on the standard error stream."""
    with XServer() as x, WineSession(args.wine, args.prefix, x.display) as session, \
            WineProgram(session, args.real_program) as program:
        check_fatal_stop(checks, "no runtime", program)


TESTS = {"engine": test_engine, "serving": test_serving, "bridge": test_bridge,
         "window": test_window, "engine_failures": test_engine_failures,
         "no_runtime": test_no_runtime}


def main():
    options = ("--wine", "--prefix", "--program", "--real-program", "--assets", "--app-host",
               "--screenshots")
    return run_named_test(TESTS, options, required=options, port=False)


if __name__ == "__main__":
    sys.exit(main())
