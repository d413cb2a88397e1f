"""Measures an installation's download and digest check (everything before
the installer is written) against curl saving the same address to a file
followed by openssl's SHA-256 of that file, both from the same loopback
HTTPS server serving a 200 MiB installer (openssl s_server, which keeps up
with either client where a Python server would be the slowest part).
Prints the median wall time of each over several runs, taken in turn,
their ratio, and the probe's peak resident memory against the installer's
size. Not a test: it judges nothing."""

import argparse
import hashlib
import os
import socket
import statistics
import subprocess
import tempfile
import time
from contextlib import contextmanager
from pathlib import Path

SIZE = 200 * 1024 * 1024


@contextmanager
def https_server(cert, key, folder):
    """openssl s_server serving the files of `folder` on a free loopback
    port; yields its origin, stops it afterwards."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    server = subprocess.Popen(["openssl", "s_server", "-quiet", "-WWW", "-accept",
                               f"127.0.0.1:{port}", "-cert", cert, "-key", key],
                              cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(100):
            with socket.socket() as client:
                if client.connect_ex(("127.0.0.1", port)) == 0:
                    break
            time.sleep(0.05)
        yield f"https://127.0.0.1:{port}"
    finally:
        server.terminate()
        server.wait()


def timed(commands):
    started = time.perf_counter()
    outputs = [subprocess.run(c, check=True, capture_output=True, text=True).stdout
               for c in commands]
    return time.perf_counter() - started, outputs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        site = Path(folder) / "site"
        site.mkdir()
        installer = os.urandom(SIZE)
        (site / "installer.exe").write_bytes(installer)
        digest = hashlib.sha256(installer).hexdigest()
        del installer
        saved = Path(folder) / "saved.exe"
        with https_server(args.cert, args.key, site) as origin:
            url = origin + "/installer.exe"
            probe = [args.probe, url, args.cert, str(SIZE), digest]
            baseline = [["curl", "-sS", "--fail", "--cacert", args.cert, "-o", str(saved), url],
                        ["openssl", "dgst", "-sha256", str(saved)]]
            velmorant, reference, peaks = [], [], []
            for _ in range(args.rounds):
                seconds, outputs = timed([probe])
                velmorant.append(seconds)
                peaks.append(int(outputs[0]) / 1024)
                seconds, outputs = timed(baseline)
                reference.append(seconds)
                if digest not in outputs[1]:
                    raise RuntimeError("curl saved other bytes")
    ours, theirs = statistics.median(velmorant), statistics.median(reference)
    print(f"median of {args.rounds} runs, 200 MiB installer over loopback HTTPS")
    print(f"download + SHA-256 (s)      velmorant {ours:.3f}   curl + openssl {theirs:.3f}   "
          f"ratio {ours / theirs:.2f} (goal <= 1.15)")
    print(f"peak resident memory (MiB)  {max(peaks):.1f} for {SIZE / 2**20:.0f} MiB "
          f"(goal <= {SIZE / 2**20 + 32:.0f})")


if __name__ == "__main__":
    main()
