#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when they are missing,
# and unpacks the Firebird server binary that the tests start on 127.0.0.1 (the package's own
# install script would start a system service, which the tests must not depend on).
# Safe to run again: it only does what is still missing. Needs root (or sudo) on Debian 12.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-ibase qt6-charts-dev libqt6opengl6-dev
  firebird3.0-server-core firebird3.0-utils firebird-dev libfbclient2
  libxlsxwriter-dev libcurl4-openssl-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core poppler-utils xvfb xauth
  qt6-translations-l10n
  libreoffice-calc-nogui
)
server_dir="${BORDRO_FIREBIRD_SERVER_DIR:-/var/cache/bordro/firebird3.0-server}"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

lists_fresh=0
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Kuruluyor: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  lists_fresh=1
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ ! -x "$server_dir/usr/sbin/firebird" ]; then
  echo "Firebird sunucusu açılıyor: $server_dir"
  [ "$lists_fresh" -eq 1 ] || "${sudo_cmd[@]}" apt-get update -q
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get download firebird3.0-server >/dev/null)
  "${sudo_cmd[@]}" mkdir -p "$server_dir"
  "${sudo_cmd[@]}" dpkg-deb -x "$work"/firebird3.0-server_*.deb "$server_dir"
fi
