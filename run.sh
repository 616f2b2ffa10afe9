#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo installation under demo/ and starts the
# program as the demo administrator. Extra arguments: batch code and its arguments.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
scripts/install-deps
scripts/build
demo="$root/demo"
if [ ! -f "$demo/datos/general.fdb" ]; then
  rm -rf "$demo/datos"
  build/make-databases "$demo"
fi
mkdir -p "$demo/xdg/Corvane"
conf="$demo/xdg/Corvane/Velmora2026.conf"
if [ ! -f "$conf" ]; then
  cat > "$conf" <<CONF
[General]
Directorio=$demo
ClaveAdministrador=masterkey
ClaveK1=7
ClaveK2=13
ClaveK3=21
CONF
fi
# Database location for the program: "conexion.cfg" in the application folder.
printf '%s\r\n' "$demo" > "$demo/conexion.cfg"
export XDG_CONFIG_DIRS="$demo/xdg${XDG_CONFIG_DIRS:+:$XDG_CONFIG_DIRS}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display: starting under xvfb-run." >&2
  exec xvfb-run -a -s "-screen 0 1600x1000x24" build/velmora ENTRADA ADMIN 01 masterkey "" "" "$@"
fi
exec build/velmora ENTRADA ADMIN 01 masterkey "" "" "$@"
