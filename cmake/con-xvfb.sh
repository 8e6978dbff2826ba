#!/bin/sh
# Runs a test program on a private Xvfb display (no window manager). Exits
# with 77, which ctest reports as skipped, only where Xvfb is not installed:
# an Xvfb that is there but does not start is a failure, or the X11 tests
# would vanish unnoticed on a loaded machine. Xvfb picks a free display
# itself (-displayfd), so runs in parallel do not collide.
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb no instalado: prueba omitida"; exit 77; }

# Seconds to wait for the display; a busy machine can take a long time.
espera=${ZORVEN_ESPERA_XVFB:-120}

dir=$(mktemp -d) || exit 1
fifo="$dir/pantalla"
mkfifo "$fifo" || { rm -rf "$dir"; exit 1; }
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$dir"' EXIT INT TERM

n=$(timeout "$espera" head -n 1 "$fifo")
if [ -z "$n" ]; then
  echo "Xvfb no arrancó en $espera s:"
  cat "$dir/xvfb.log"
  exit 1
fi

DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$@"
rc=$?
# A program that happens to end with 77 failed; it was not skipped.
[ "$rc" -eq 77 ] && rc=1
exit "$rc"
