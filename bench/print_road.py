"""Measures the whole road of a receipt from the page: the shell under Xvfb
prints a 64 KiB receipt by print_raw_tcp, from invoke to a loopback sink,
COUNT times in a row; prints the median and the mean time of a call and
judges nothing. It fails only when the road is broken: a call refused, or
the sink not getting each receipt whole. --count 5 is the smoke run."""

import argparse
import json
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import (LoopbackServer, Program, Reply, XServer,  # noqa: E402
                     close_like_a_window_manager, private_home, wait_until)
from print_tcp_e2e import Sink  # noqa: E402

RECEIPT = bytes((i * 31 + 7) & 0xFF for i in range(64 * 1024))


def run(args):
    with Sink() as sink:
        plan = {"port": sink.port, "count": args.count, "bytes": list(RECEIPT)}
        replies = {"/plan": Reply(body=json.dumps(plan).encode(),
                                  content_type="application/json",
                                  headers={"Access-Control-Allow-Origin": "*"})}
        with XServer() as x, private_home() as home, \
                LoopbackServer(args.port, (args.cert, args.key), None, replies) as server, \
                Program(args.shell, x, home) as program:
            outcome = wait_until("the page's times or its error",
                                 lambda: server.report("times") or server.report("page_error"))
            if "times" not in outcome:
                raise RuntimeError(f"the page failed: {outcome}")

            def all_ended():
                with sink.lock:
                    return len(sink.received) >= args.count
            wait_until("every receipt at the sink", all_ended)
            with sink.lock:
                whole = sum(received == RECEIPT for received in sink.received)
            if whole != args.count or len(sink.received) != args.count:
                raise RuntimeError(f"{whole} of {len(sink.received)} receipts arrived whole, "
                                   f"{args.count} expected")
            close_like_a_window_manager(args.wm_delete, x, program.window())
            program.exit_code()
    return outcome["times"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--wm-delete", required=True)
    parser.add_argument("--count", type=int, default=200)
    args = parser.parse_args()
    times = run(args)
    print(f"(c) a 64 KiB receipt by print_raw_tcp from invoke to the sink, {args.count} calls")
    print(f"    median {statistics.median(times):.2f} ms, mean {statistics.mean(times):.2f} ms")


if __name__ == "__main__":
    main()
