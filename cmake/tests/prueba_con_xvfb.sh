#!/bin/sh
# con-xvfb.sh with stand-ins for Xvfb: skipped (77) only where Xvfb is
# missing; an Xvfb that does not start, or a test that fails, is a failure.
guion=$1
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT

# The tools the wrapper uses, without any Xvfb beside them.
mkdir "$dir/herramientas" "$dir/mudo" "$dir/bueno"
for h in sh mktemp mkfifo timeout head cat rm sleep; do
  ln -s "$(command -v "$h")" "$dir/herramientas/$h"
done
# An Xvfb that never gives a display, and one that gives display 99 at once.
printf '#!/bin/sh\nexec sleep 30\n' >"$dir/mudo/Xvfb"
printf '#!/bin/sh\necho 99 >&3\nexec sleep 30\n' >"$dir/bueno/Xvfb"
chmod +x "$dir/mudo/Xvfb" "$dir/bueno/Xvfb"

fallos=0
# caso NAME PATH EXIT OUTPUT COMMAND...
caso() {
  nombre=$1 camino=$2 estado=$3 esperado=$4
  shift 4
  salida=$(PATH="$camino" ZORVEN_ESPERA_XVFB=2 sh "$guion" "$@" 2>&1)
  rc=$?
  if [ "$rc" -ne "$estado" ] || [ "$salida" != "$esperado" ]; then
    echo "FALLA $nombre: estado $rc (esperado $estado), salida «$salida» (esperada «$esperado»)"
    fallos=$((fallos + 1))
  else
    echo "bien  $nombre"
  fi
}

h="$dir/herramientas"
caso "sin Xvfb se omite" "$h" 77 "Xvfb no instalado: prueba omitida" sh -c 'exit 0'
caso "Xvfb que no arranca falla" "$dir/mudo:$h" 1 "Xvfb no arrancó en 2 s:" sh -c 'exit 0'
caso "Xvfb que arranca da su pantalla" "$dir/bueno:$h" 0 ":99" sh -c 'echo "$DISPLAY"'
caso "una prueba que falla falla" "$dir/bueno:$h" 3 "" sh -c 'exit 3'
caso "una prueba que sale con 77 falla" "$dir/bueno:$h" 1 "" sh -c 'exit 77'
exit "$fallos"
