"""Measures the shell against a bare GTK + WebKitGTK program under Xvfb:
process start to the moment the first page sends its first bridge call, the
median round trip of 1000 sequential calls (timed in 10 batches of 100, since
the page's clock counts whole milliseconds), the peak RSS of the main process
and the sum of the peaks of all its processes. Each figure is the median of
21 runs of each program by default, taken in turn; --rounds 1 is the smoke
run that shows the benchmark still works."""

import argparse
import statistics
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import (LoopbackServer, Program, XServer, close_like_a_window_manager,  # noqa: E402
                     private_home)
from process_memory import all_processes_peak_mb, peak_rss_mb  # noqa: E402


def measure(command, x, server, wm_delete, version):
    server.clear()
    with private_home() as home:
        started = time.time() * 1000
        with Program(command, x, home) as program:
            first = server.wait_for("first_call")
            if first.get("answer") != version:
                raise RuntimeError(f"unexpected first answer {first}")
            round_trips = server.wait_for("round_trips")
            rss = peak_rss_mb(program.process.pid)
            rss_all = all_processes_peak_mb(program.process.pid)
            close_like_a_window_manager(wm_delete, x, program.window())
            program.exit_code()
    return {"start": (first["at"] - started) / 1000, "round_trip": round_trips["median"],
            "rss": rss, "rss_all": rss_all}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell")
    parser.add_argument("--bare", nargs=2, metavar=("PROGRAM", "PAGE"))
    parser.add_argument("--port", type=int)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--wm-delete")
    parser.add_argument("--version", help="what app_version answers")
    parser.add_argument("--rounds", type=int, default=21)
    args = parser.parse_args()
    bare = [args.bare[0], args.bare[1], args.cert, "127.0.0.1"]
    runs = {"velmorant": [], "bare": []}
    with XServer() as x, LoopbackServer(args.port, tls=(args.cert, args.key)) as server:
        for _ in range(args.rounds):
            for name, command in (("velmorant", [args.shell]), ("bare", bare)):
                runs[name].append(measure(command, x, server, args.wm_delete, args.version))
    rows = [("start to first bridge call (s)", "start", "{:.3f}"),
            ("median round trip (ms)", "round_trip", "{:.3f}"),
            ("peak RSS of the main process (MB)", "rss", "{:.1f}"),
            ("peak RSS of all processes (MB)", "rss_all", "{:.1f}")]
    print(f"{'median of ' + str(args.rounds) + ' runs':36} {'velmorant':>10} {'bare':>10} {'ratio':>7}")
    for label, key, form in rows:
        shell = statistics.median(r[key] for r in runs["velmorant"])
        base = statistics.median(r[key] for r in runs["bare"])
        print(f"{label:36} {form.format(shell):>10} {form.format(base):>10} {shell / base:>7.2f}")


if __name__ == "__main__":
    main()
