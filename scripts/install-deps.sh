#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and play, the web build and its
# browser tests included. Safe to run again: packages already present are left alone. The web build
# compiles SDL2 and Bullet from Debian's source packages, so a deb-src line for Debian's main archive is
# added when none is configured.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format
  libsdl2-dev libbullet-dev libopenal-dev libglm-dev nlohmann-json3-dev libstb-dev
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  fonts-dejavu-core sox vorbis-tools
  xvfb xauth libgl1-mesa-dri libegl1 libgles2 libgles-dev libgl-dev mesa-utils
  emscripten dpkg-dev python3-fonttools chromium
)
# Node.js and npm may come from elsewhere than Debian (a newer node brings its own npm).
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

has_sources() {
  grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

if [ ${#missing[@]} -eq 0 ] && has_sources; then
  echo "install-deps: every package is already installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO=(sudo -n)
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: these packages are missing and this user can neither install them nor use sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "install-deps: run 'apt-get install ${missing[*]}' as root, then try again" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! has_sources; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "install-deps: adding Debian's source packages ($codename main) for apt-get source"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" | "${SUDO[@]}" tee /etc/apt/sources.list.d/prairie-deb-src.sources >/dev/null
  "${SUDO[@]}" apt-get update
fi
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if ! "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  echo "install-deps: install failed; refreshing the package lists and trying once more" >&2
  "${SUDO[@]}" apt-get update
  "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
