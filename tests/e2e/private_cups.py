"""A CUPS spooler of the test's own: a cupsd with a private server root in a
temporary folder, reached through a local socket in that folder (the client
finds it through CUPS_SERVER), with raw queues that each send their jobs to a
loopback sink run here. Every job a sink receives is kept whole, in order.

As a module: `with PrivateCups(["zebra", ...], default="zebra") as cups:`.
As a program, for tests written in another language: it starts the spooler,
then either runs the command after --run with CUPS_SERVER and
VELMORANT_CUPS_JOBS (the sinks' folder) set, or prints one JSON line
{"server": ..., "jobs": ...} and keeps running until its standard input
closes. The sink of the i-th queue (0-based) writes job n (from 0) to
"<jobs>/<i>/<n>.bin", renamed into place once complete."""

import argparse
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # leave no cache folder in the source tree

from harness import WAIT_SECONDS, wait_until  # noqa: E402
from raw_sink import RawSink  # noqa: E402


def _configuration(root, running_as_root):
    account = "User lp\nGroup lp\n" if running_as_root else ""
    (root / "cups-files.conf").write_text(
        f"ServerRoot {root}/etc\nRequestRoot {root}/spool\nCacheDir {root}/cache\n"
        f"StateDir {root}/state\nTempDir {root}/spool/tmp\n"
        f"AccessLog {root}/log/access_log\nErrorLog {root}/log/error_log\n"
        f"PageLog {root}/log/page_log\n{account}SystemGroup root lpadmin\n"
        "FileDevice No\n")
    (root / "cupsd.conf").write_text(
        f"Listen {root}/cups.sock\nLogLevel warn\nBrowsing No\nWebInterface No\n"
        "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")


def _make_root(running_as_root):
    root = Path(tempfile.mkdtemp(prefix="velmorant-cups-"))
    root.chmod(0o755)
    for name in ("etc", "spool", "spool/tmp", "cache", "state", "log"):
        (root / name).mkdir()
    for name in ("raw.types", "raw.convs"):
        if Path("/etc/cups", name).exists():
            shutil.copy(Path("/etc/cups", name), root / "etc" / name)
    if running_as_root:
        lp = pwd.getpwnam("lp")
        for name in ("spool", "spool/tmp", "cache", "state", "log"):
            os.chown(root / name, lp.pw_uid, lp.pw_gid)
        (root / "spool").chmod(0o710)
        (root / "spool/tmp").chmod(0o1770)
    _configuration(root, running_as_root)
    return root


class PrivateCups:
    """A private cupsd with one raw queue per name of `queues`, each on a
    sink of its own. `default` becomes the server's default destination;
    the queues of `rejecting` take no jobs."""

    def __init__(self, queues, default=None, rejecting=(), jobs_folder=None):
        self.queue_names = list(queues)
        self.default = default
        self.rejecting = list(rejecting)
        self.jobs_folder = jobs_folder

    def __enter__(self):
        running_as_root = os.geteuid() == 0
        self.root = _make_root(running_as_root)
        self.server = str(self.root / "cups.sock")
        self.env = dict(os.environ, CUPS_SERVER=self.server)
        self.process = subprocess.Popen(
            ["cupsd", "-f", "-c", str(self.root / "cupsd.conf"),
             "-s", str(self.root / "cups-files.conf")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            wait_until("cupsd", self._answers)
            self.sinks = {}
            for index, name in enumerate(self.queue_names):
                self.sinks[name] = RawSink(folder=self._sink_folder(index))
                self.admin("-p", name, "-E", "-v",
                           f"socket://127.0.0.1:{self.sinks[name].port}", "-m", "raw")
            if self.default:
                self.admin("-d", self.default)
            for name in self.rejecting:
                self._run("cupsreject", name)
        except BaseException:
            self.__exit__()
            raise
        return self

    def _sink_folder(self, index):
        if not self.jobs_folder:
            return None
        folder = Path(self.jobs_folder) / str(index)
        folder.mkdir(parents=True)
        return folder

    def _answers(self):
        if self.process.poll() is not None:
            raise RuntimeError("cupsd ended: " + self.process.stderr.read().decode())
        return subprocess.run(["lpstat", "-r"], env=self.env, capture_output=True,
                              text=True).stdout.startswith("scheduler is running")

    def _run(self, *command):
        subprocess.run(command, env=self.env, check=True, capture_output=True)

    def admin(self, *arguments):
        self._run("lpadmin", *arguments)

    def jobs(self, queue, count):
        """The first `count` jobs that reached the sink of `queue`, waiting
        for them."""
        sink = self.sinks[queue]
        return wait_until(f"{count} jobs on {queue}",
                          lambda: len(sink.received()) >= count and sink.received())[:count]

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=WAIT_SECONDS)
        self.process.stderr.close()
        for sink in getattr(self, "sinks", {}).values():
            sink.close()
        shutil.rmtree(self.root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--queue", action="append", default=[])
    parser.add_argument("--default")
    parser.add_argument("--rejecting", action="append", default=[])
    parser.add_argument("--jobs", help="the sinks' folder (default: a temporary one)")
    parser.add_argument("--run", nargs=argparse.REMAINDER,
                        help="a command to run with CUPS_SERVER and VELMORANT_CUPS_JOBS set; "
                             "its status is the harness's")
    options = parser.parse_args()
    jobs = options.jobs or tempfile.mkdtemp(prefix="velmorant-cups-jobs-")
    try:
        with PrivateCups(options.queue, options.default, options.rejecting, jobs) as cups:
            if options.run:
                env = dict(cups.env, VELMORANT_CUPS_JOBS=jobs)
                return subprocess.run(options.run, env=env, check=False).returncode
            print(json.dumps({"server": cups.server, "jobs": jobs}), flush=True)
            sys.stdin.read()
            return 0
    finally:
        if not options.jobs:
            shutil.rmtree(jobs, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
