#!/bin/sh
# Runs a test program on a private Xvfb display (no window manager). Exits
# with 77, which ctest reports as skipped, when Xvfb is missing or does not
# start. Xvfb picks a free display itself (-displayfd), so runs in parallel
# do not collide.
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb no instalado: prueba omitida"; exit 77; }

dir=$(mktemp -d) || exit 77
fifo="$dir/pantalla"
mkfifo "$fifo" || { rm -rf "$dir"; exit 77; }
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT INT TERM

n=$(timeout 10 head -n 1 "$fifo")
if [ -z "$n" ]; then
  echo "Xvfb no arrancó: prueba omitida"
  exit 77
fi

DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$@"
rc=$?
exit "$rc"
