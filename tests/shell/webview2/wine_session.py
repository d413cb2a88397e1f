"""Windows programs under Wine on a test's X display, in a prefix of the
build tree private to these tests. Wine's desktop process keeps the display
of the session that started it, so each test starts its own session and
stops it at the end, before its X server goes."""

import os
import subprocess
import tempfile
from pathlib import Path

WINE_ENVIRONMENT = {"WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"}


class WineSession:
    def __init__(self, wine, prefix, display):
        self.wine = wine
        self.wineserver = str(Path(wine).with_name("wineserver"))
        self.environment = dict(os.environ, WINEPREFIX=prefix, DISPLAY=display,
                                **WINE_ENVIRONMENT)
        self.environment.pop("WAYLAND_DISPLAY", None)

    def stop(self):
        # Exits 1 when no server runs, which is as good as stopped.
        subprocess.run([self.wineserver, "-k"], env=self.environment, timeout=60)
        subprocess.run([self.wineserver, "-w"], env=self.environment, timeout=60)

    def __enter__(self):
        self.stop()
        return self

    def __exit__(self, *_):
        self.stop()


class WineProgram:
    """One Windows program of the session, its output kept in files: Wine's
    helper processes inherit its descriptors and outlive it."""

    def __init__(self, session, program, environment=None):
        self.command = [session.wine, program]
        self.environment = dict(session.environment, **(environment or {}))

    def __enter__(self):
        self.stderr = tempfile.TemporaryFile(mode="w+b")
        self.process = subprocess.Popen(self.command, env=self.environment,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr)
        return self

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.stderr.close()

    def running(self):
        return self.process.poll() is None

    def exit_code(self, timeout):
        return self.process.wait(timeout=timeout)

    def error_output(self):
        self.stderr.seek(0)
        return self.stderr.read().decode(errors="replace")
