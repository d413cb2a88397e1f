"""The figures that Linux gives of a running process in /proc/<pid>/status."""

from pathlib import Path


def status_mib(pid, field):
    """The process's `field` (a size in KiB there, such as VmRSS or VmHWM),
    in MiB; KeyError when the process has no such line."""
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        if line.startswith(field + ":"):
            return int(line.split()[1]) / 1024
    raise KeyError(field)
