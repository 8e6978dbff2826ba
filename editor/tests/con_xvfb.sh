#!/bin/sh
# Runs a test program on a private Xvfb display (no window manager). Exits
# with 77, which ctest reports as skipped, when Xvfb is not installed or does
# not start. Other test runs may start their own servers at the same time,
# so a display counts as ours only once its lock file names our server.
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb no instalado: prueba omitida"; exit 77; }

xvfb=
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; wait 2>/dev/null' EXIT INT TERM

n=58
while [ "$n" -le 158 ]; do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    i=0
    while kill -0 "$xvfb" 2>/dev/null && [ "$i" -lt 100 ]; do
      if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' < "/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb" ]; then
        DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$@"
        exit $?
      fi
      sleep 0.05
      i=$((i + 1))
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=
  fi
  n=$((n + 1))
done
echo "Xvfb no arrancó: prueba omitida"
exit 77
