"""End-to-end tests of the bridge under abuse: pages that post what no
bridge script sends, bodies too large or malformed, printing from hosted
pages and framing of the start page. Usage:
bridge_abuse_e2e.py <test> --program P --port N --cert C --key K --site DIR
                    --print-ports FIRST-LAST"""

import os
import sys
import time

from harness import (LoopbackServer, Program, XServer, json_reply, offline_mark, private_home,
                     run_named_test)
from process_status import status_mib
from raw_sink import RawSink, unused_port

LIMIT = 64 * 1024 * 1024
TOO_LARGE = "Données de l'appel trop volumineuses : 64 Mio au plus"
HOSTED_PORT = ("Port d'imprimante {} refusé : une page du site n'imprime que sur les ports "
               "{} à {}")


def memory(program, field):
    """A figure of the program's own process, in MiB."""
    return status_mib(program.process.pid, field)


# A loopback address of these tests alone, so that the printing ports are
# free on it whatever else listens on them.
PRINTER_HOST = "127.0.93.18"


def run_plan(args, plan):
    return LoopbackServer(args.port, (args.cert, args.key), args.site, {"/plan": json_reply(plan)})


def test_dropped(args, checks):
    """A foreign frame that posts a thousand bodies of 1 MiB without a key
    leaves the program's memory where it was while the frame stays open; a
    call with a wrong key never settles in the page."""
    # The sanitizer build keeps freed memory in a quarantine of up to 256 MiB,
    # which the program no longer holds: keep it small for this measure.
    if "ASAN_OPTIONS" in os.environ:
        os.environ["ASAN_OPTIONS"] += ":quarantine_size_mb=16"
    with XServer() as x, private_home() as home, \
            LoopbackServer(tls=(args.cert, args.key), site=args.site) as foreign:
        plan = {"test": "dropped", "foreign": foreign.origin, "count": 1000, "size": 1 << 20}
        with run_plan(args, plan) as server, Program(args.program, x, home) as program:
            program.window()
            time.sleep(2)
            before = memory(program, "VmRSS")
            sent = server.wait_for("flood_sent")
            time.sleep(2)
            after = memory(program, "VmRSS")
            print(f"program memory: {before:.0f} MiB before, {after:.0f} MiB after, "
                  f"peak {memory(program, 'VmHWM'):.0f} MiB; posts: {sent}")
            checks.true(f"memory grew by {after - before:.0f} MiB", after - before < 200)
            checks.equal("the invoke of a dropped call", server.wait_for("dropped_invoke"),
                         {"outcome": "pending"})
            checks.equal("page errors", server.report("page_error"), None)
            checks.true("the program lives", program.ended() is None)


def test_bodies(args, checks):
    """A large receipt is read while the window keeps answering; bodies above
    the limit and arrays of bare commas are refused; the program lives."""
    plan = {"test": "bodies", "closed": unused_port(), "limit": LIMIT,
            "receipt": 15_000_000, "commas": 60_000_000}
    with XServer() as x, private_home() as home, run_plan(args, plan) as server, \
            Program(args.program, x, home) as program:
        server.wait_for("ready")
        checks.equal("app_version", server.wait_for("app_version"), {"resolved": "0.3.0"})
        large = server.wait_for("large_receipt")
        print(f"large receipt: answered in {large['ms']:.0f} ms; {large['pings']} pings, "
              f"longest {large['longest']:.0f} ms; program peak "
              f"{memory(program, 'VmHWM'):.0f} MiB")
        checks.equal("large receipt", large["outcome"], {"rejected": (
            f"Imprimante injoignable (127.0.0.1:{plan['closed']}) : "
            "Connection refused (os error 111)")})
        # The longest wait includes the engine's own handing of the body to
        # the shell, ahead of any call queued behind it, which the shell
        # cannot shorten: it is printed, not judged.
        checks.true(f"app_version answered during the large call ({large})",
                    large["pings"] > 5)
        checks.equal("bytes above the limit", server.wait_for("over_limit_bytes"),
                     {"rejected": TOO_LARGE})
        checks.equal("JSON above the limit", server.wait_for("over_limit_json"),
                     {"rejected": TOO_LARGE})
        for check in ("commas_in_place", "commas_task"):
            outcome = server.wait_for(check)
            checks.true(f"{check}: {str(outcome)[:300]}", outcome.get("rejected", "").startswith(
                "invalid JSON arguments: expected value at line 1 column "))
        checks.equal("alive", server.wait_for("alive"), {"resolved": "0.3.0"})
        checks.equal("page errors", server.report("page_error"), None)
        checks.true("the program lives", program.ended() is None)


def test_hosted_ports(args, checks):
    """A page of the application host prints on the hosted printing ports
    only, and is refused another before any connection; the start page
    prints on any port."""
    first, _ = map(int, args.print_ports.split("-"))
    with RawSink(PRINTER_HOST, first) as inside, RawSink(PRINTER_HOST) as outside:
        plan = {"test": "hosted_ports", "host": PRINTER_HOST, "inside": inside.port,
                "outside": outside.port}
        with XServer() as x, private_home() as home, run_plan(args, plan) as server, \
                Program(args.program, x, home):
            checks.equal("start page, any port", server.wait_for("local_any_port"),
                         {"resolved": None})
            checks.equal("hosted page, printing port", server.wait_for("hosted_inside"),
                         {"resolved": None})
            refused = HOSTED_PORT.format(outside.port, *args.print_ports.split("-"))
            checks.equal("hosted page, other port", server.wait_for("hosted_outside"),
                         {"rejected": refused})
            checks.equal("page errors", server.report("page_error"), None)
        checks.equal("what the printing port got", inside.received(), [b"HOST"])
        checks.equal("what the other port got", outside.received(), [b"LOC"])


def test_framing(args, checks):
    """A page of another origin that frames the start page gets nothing of
    its local rights."""
    with XServer() as x, private_home() as home, \
            LoopbackServer(tls=(args.cert, args.key), site=args.site) as foreign:
        with run_plan(args, {"test": "framing", "foreign": foreign.origin}) as server, \
                Program(args.program, x, home):
            foreign.wait_for("framed")
            time.sleep(5)
            checks.equal("the framed start page's call", server.report("framed_local"), None)
            checks.true("no offline-ready mark", not offline_mark(home).exists())
            checks.equal("page errors", server.report("page_error"), None)


if __name__ == "__main__":
    sys.exit(run_named_test(
        {"dropped": test_dropped, "bodies": test_bodies, "hosted_ports": test_hosted_ports,
         "framing": test_framing},
        ["--program", "--cert", "--key", "--site", "--print-ports"],
        required=["--program", "--cert", "--key", "--site"]))
