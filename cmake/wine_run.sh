#!/bin/sh
# Runs one Windows program under Wine: wine_run.sh WINE PREFIX PROGRAM [ARGS...]
#
# The prefix is private to the build tree and made on first use. Wine's output
# goes to files and is replayed once the program has ended: the wineserver and
# Wine's helper processes that a run starts inherit its descriptors and outlive
# it, and on a pipe they would keep CTest waiting. The output of the stopped
# wineserver and helpers is discarded.
set -u
wine=$1
prefix=$2
shift 2

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No Mono or Gecko installer at prefix creation, no menu entries in $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# The same results with or without an X display: Wine's display-less driver.
unset DISPLAY WAYLAND_DISPLAY

logs=$(mktemp -d "${TMPDIR:-/tmp}/wine-run.XXXXXX")
"$wine" "$@" >"$logs/out" 2>"$logs/err" </dev/null
status=$?
cat "$logs/out"
cat "$logs/err" >&2
rm -rf "$logs"
exit "$status"
