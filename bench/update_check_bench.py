"""Times one update check as a process of its own (update_check_once) against
curl fetching the same manifest with the same header from the same loopback
HTTPS server, taken in turn; prints the median of each and their ratio.
Usage: update_check_bench.py --once P --cert C --key K [--rounds N]"""

import argparse
import shutil
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

SERVER = Path(__file__).resolve().parent.parent / "tests" / "support" / "https_test_server.py"
MANIFEST = ('{"version":"0.4.0","url":"https://backend.test/setup.exe","sha256":"'
            + "a" * 64 + '","size":5,"notes":"Nouveautés"}')


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--once")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--rounds", type=int, default=50)
    args = parser.parse_args()
    folder = Path(tempfile.mkdtemp())
    (folder / "windows.json").write_text(MANIFEST, encoding="utf-8")
    server = subprocess.Popen(["python3", str(SERVER), args.cert, args.key, str(folder)],
                              stdout=subprocess.PIPE, text=True)
    try:
        host = "127.0.0.1:" + server.stdout.readline().split()[0]
        ours, curls = [], []
        for round_number in range(args.rounds):
            ours.append(timed([args.once, host, args.cert]))
            curls.append(timed(["curl", "-sf", "--cacert", args.cert, "-H",
                                "Cache-Control: no-cache", "-o", "/dev/null",
                                f"https://{host}/releases/windows.json?t={round_number}"]))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(folder)
    ours_median, curl_median = statistics.median(ours), statistics.median(curls)
    print(f"update check: median {ours_median * 1000:.1f} ms over {args.rounds} runs")
    print(f"curl:         median {curl_median * 1000:.1f} ms over {args.rounds} runs")
    print(f"ratio (goal <= 1.3): {ours_median / curl_median:.2f}")


main()
