"""Measures an installation's download, digest check and file write (all that
comes before the installer is started) by the project's road against a
single pass (libcurl with the SHA-256 updated in its write callback, then
the file written), both in install_download_probe, from the same loopback
HTTPS server serving a 200 MiB installer (openssl s_server, which keeps up
with either client where a Python server would be the slowest part). The two
are taken in turn; prints the median wall time of each over several runs,
their ratio, and the peak resident memory of each against the installer's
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


def timed(command, env):
    """Seconds that `command` takes and the peak memory in MiB it prints. The
    file it wrote is removed afterwards, so that each road writes into the
    same state of the system's file cache."""
    started = time.perf_counter()
    run = subprocess.run(command, capture_output=True, text=True, env=env)
    if run.returncode != 0:
        raise RuntimeError(f"{command[1]} failed: {run.stderr.strip()}")
    seconds = time.perf_counter() - started
    for written in Path(env["TMPDIR"]).glob("velmorant-*/*.exe"):
        written.unlink()
    return seconds, int(run.stdout) / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        site = Path(folder) / "site"
        site.mkdir()
        installer = os.urandom(SIZE)
        (site / "installer.exe").write_bytes(installer)
        digest = hashlib.sha256(installer).hexdigest()
        del installer
        # Both write into the folder that the program's temporary folder is
        # made in, and the run leaves nothing there.
        env = dict(os.environ, TMPDIR=folder)
        env.pop("XDG_RUNTIME_DIR", None)
        with https_server(args.cert, args.key, site) as origin:
            common = [origin + "/installer.exe", args.cert, str(SIZE), digest]
            roads = {"project": [args.probe, "project", *common],
                     "single pass": [args.probe, "single-pass", *common]}
            times = {name: [] for name in roads}
            peaks = {name: [] for name in roads}
            for _ in range(args.rounds):
                for name, command in roads.items():
                    seconds, peak = timed(command, env)
                    times[name].append(seconds)
                    peaks[name].append(peak)
    ours, single = statistics.median(times["project"]), statistics.median(times["single pass"])
    print(f"download + SHA-256 + file write of a 200 MiB installer over loopback HTTPS, "
          f"median of {args.rounds} runs each, in turn")
    print(f"    project {ours:.3f} s, single pass {single:.3f} s, ratio {ours / single:.2f}")
    print(f"    peak resident memory: project {max(peaks['project']):.1f} MiB, single pass "
          f"{max(peaks['single pass']):.1f} MiB, for {SIZE / 2**20:.0f} MiB")


if __name__ == "__main__":
    main()
