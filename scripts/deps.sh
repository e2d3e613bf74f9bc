#!/usr/bin/env bash
# Installs every Debian package and npm module the build and the tests need.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake pkg-config git ca-certificates
  libwebkit2gtk-4.1-dev webkit2gtk-driver libgtk-3-dev
  libayatana-appindicator3-dev libnotify-dev
  libcups2-dev cups cups-client cups-filters cups-bsd
  libsqlite3-dev sqlite3 nlohmann-json3-dev libsodium-dev libargon2-dev
  libbrotli-dev libcurl4-openssl-dev libgtest-dev libgmock-dev
  libpoppler-glib-dev
  xvfb xauth dbus dbus-x11 dunst poppler-utils libharfbuzz-bin strace fonts-liberation2 fonts-noto-color-emoji system-config-printer
  openssl minisign xclip nodejs npm python3-cairo
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node and npm may come from outside Debian on a developer machine; keep those.
if command -v node >/dev/null && command -v npm >/dev/null; then
  filtered=()
  for p in "${missing[@]}"; do [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p"); done
  missing=("${filtered[@]+"${filtered[@]}"}")
fi
if ((${#missing[@]})); then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

if [ ! -d ui/node_modules ] || [ ui/package-lock.json -nt ui/node_modules/.package-lock.json ]; then
  (cd ui && npm ci --no-audit --no-fund)
fi
