#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on the embedded database. When the
# settings' database (by default ./DATA/PERSONEL.GDB) does not exist yet, it is created with the
# sample institution (figures labelled as sample data) and, beside it, the sample accounting database
# with the cash definitions, so a newcomer sees a working month and its payment order at once.
# Arguments are passed to `bordro`. On a machine without a display the windows run on a virtual
# one (Xvfb).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target bordro
bordro="$root/build/release/src/cli/bordro"
"$bordro" sample --keep-existing --with-accounting
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Ekran bulunamadı: pencereler sanal bir ekranda (Xvfb) açılıyor; bitirmek için Ctrl+C."
  exec xvfb-run -a "$bordro"
fi
exec "$bordro" "$@"
