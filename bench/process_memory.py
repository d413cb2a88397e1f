"""Peak resident memory of a program's processes, read from /proc: the main
process alone, and the main process with every process it started (the
engine's web and network processes, through their sandbox)."""

from pathlib import Path

from process_status import status_mib


def peak_rss_mb(pid):
    return status_mib(pid, "VmHWM")


def descendants(pid):
    children = {}
    for stat in Path("/proc").glob("[0-9]*/stat"):
        try:
            fields = stat.read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(stat.parent.name))
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def all_processes_peak_mb(pid):
    """The sum of each process's own peak: at least the peak of the whole."""
    total = peak_rss_mb(pid)
    for child in descendants(pid):
        try:
            total += peak_rss_mb(child)
        except (OSError, KeyError):
            pass
    return total
