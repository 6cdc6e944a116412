#!/usr/bin/env bash
# Installs what is missing, builds the program and runs it on the embedded database (created in
# the settings' folder, by default ./DATA/PERSONEL.GDB, on the first run).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target bordro
"$root/build/release/src/cli/bordro" init --keep-existing
exec "$root/build/release/src/cli/bordro" "$@"
