"""The harness starts a program once more only when the test's X server
refused it: a stand-in program, told by a file what to do at each start,
records its starts.
Usage: harness_test.py"""

import sys
import tempfile
from pathlib import Path

from harness import DISPLAY_REFUSED, Checks, Program, XServer, wait_until

REPORT = "thread 'main' stopped at src/app/run_with_builder.cpp:36:9:\n"
OTHER_FAILURE = "erreur au lancement de Velmorant: autre chose"

# What each start does: print a fatal report with that message and end, or
# stay (None); and how many starts, with what end, the harness must give.
CASES = [
    ("refused once, then up", [DISPLAY_REFUSED, None], 2, None),
    ("refused twice", [DISPLAY_REFUSED, DISPLAY_REFUSED], 2, 134),
    ("another start-up failure", [OTHER_FAILURE, None], 1, 134),
]


def stand_in(folder, plan):
    script = Path(folder) / "program"
    starts = Path(folder) / "starts"
    lines = ["#!/bin/sh", f'echo x >> "{starts}"', f'n=$(wc -l < "{starts}")']
    for number, message in enumerate(plan, 1):
        if message:
            lines.append(f'[ "$n" = {number} ] && printf "%s%s\\n" "{REPORT}" "{message}" >&2 '
                         "&& exit 134")
    lines.append("exec sleep 600")
    script.write_text("\n".join(lines) + "\n")
    script.chmod(0o700)
    return script, starts


def run_case(checks, x, name, plan, starts_expected, end_expected):
    with tempfile.TemporaryDirectory(prefix="velmorant-harness-") as folder:
        script, starts = stand_in(folder, plan)
        with Program(str(script), x, folder) as program:
            if end_expected is None:
                wait_until("the second start", lambda: starts.exists()
                           and len(starts.read_text().split()) == starts_expected)
                checks.true(f"{name}: running", program.ended() is None)
            else:
                checks.equal(f"{name}: end", program.exit_code(), end_expected)
            checks.equal(f"{name}: starts", len(starts.read_text().split()), starts_expected)


def main():
    checks = Checks()
    with XServer() as x:
        for case in CASES:
            run_case(checks, x, *case)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
