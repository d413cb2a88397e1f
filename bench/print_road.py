"""Measures the whole road of a receipt from the page: the shell under Xvfb
prints a 64 KiB receipt by print_raw_tcp, from the call to a loopback sink,
COUNT times in a row, against the bare program (bare_webkit) doing the same
with the engine's scheme handler, a plain parse of the JSON body and a socket
send, the two taken in turn over ROUNDS runs; prints the median and the mean
time of a call of each and their ratio. Then one receipt of LARGE_KIB
(12 MiB by default) through the shell: the peak resident memory of its main
process and of all its processes. Judges nothing; fails only when a road is
broken: a call refused, or the sink not getting each receipt whole."""

import argparse
import statistics
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "e2e"))
from harness import (LoopbackServer, Program, XServer,  # noqa: E402
                     close_like_a_window_manager, json_reply, private_home, wait_until)
from raw_sink import RawSink  # noqa: E402
from process_memory import all_processes_peak_mb, peak_rss_mb  # noqa: E402


def receipt(size):
    return bytes((i * 31 + 7) & 0xFF for i in range(size))


def print_receipts(command, x, server_args, wm_delete, data, count):
    """Times of `count` prints of `data` by the program, and the peaks of
    its main process and of all its processes once every receipt arrived."""
    with RawSink() as sink:
        plan = {"port": sink.port, "count": count, "bytes": list(data)}
        replies = {"/plan": json_reply(plan)}
        with private_home() as home, LoopbackServer(*server_args, None, replies) as server, \
                Program(command, x, home) as program:
            outcome = wait_until("the page's times or its error",
                                 lambda: server.report("times") or server.report("page_error"),
                                 timeout=300)
            if "times" not in outcome:
                raise RuntimeError(f"the page failed: {outcome}")

            wait_until("every receipt at the sink", lambda: len(sink.received()) >= count)
            received = sink.received()
            whole = sum(job == data for job in received)
            if whole != count or len(received) != count:
                raise RuntimeError(f"{whole} of {len(received)} receipts arrived whole, "
                                   f"{count} expected")
            peaks = (peak_rss_mb(program.process.pid),
                     all_processes_peak_mb(program.process.pid))
            close_like_a_window_manager(wm_delete, x, program.window())
            program.exit_code()
    return outcome["times"], peaks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True)
    parser.add_argument("--bare", nargs=2, metavar=("PROGRAM", "PAGE"), required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--wm-delete", required=True)
    parser.add_argument("--count", type=int, default=200)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--large-kib", type=int, default=12 * 1024)
    args = parser.parse_args()
    server_args = (args.port, (args.cert, args.key))
    programs = {"velmorant": [args.shell],
                "bare": [args.bare[0], args.bare[1], args.cert, "127.0.0.1"]}
    small = receipt(64 * 1024)
    times = {name: [] for name in programs}
    with XServer() as x:
        for _ in range(args.rounds):
            for name, command in programs.items():
                times[name] += print_receipts(command, x, server_args, args.wm_delete, small,
                                              args.count)[0]
        _, (main_peak, all_peak) = print_receipts(programs["velmorant"], x, server_args,
                                                  args.wm_delete, receipt(args.large_kib * 1024), 1)
    ours, bare = times["velmorant"], times["bare"]
    print(f"a 64 KiB receipt from the call to the sink, {args.count} calls in each of "
          f"{args.rounds} runs of each program, in turn")
    for name, values in (("velmorant", ours), ("bare", bare)):
        print(f"    {name:9} median {statistics.median(values):.2f} ms, "
              f"mean {statistics.mean(values):.2f} ms")
    print(f"    ratio of the means {statistics.mean(ours) / statistics.mean(bare):.2f}")
    print(f"a {args.large_kib} KiB receipt through the shell, every byte at the sink")
    print(f"    peak RSS of the main process {main_peak:.1f} MB, of all processes {all_peak:.1f} MB")


if __name__ == "__main__":
    main()
