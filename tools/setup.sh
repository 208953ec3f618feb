#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, and any named as arguments.
# Does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config python3
  libsdl2-dev libbullet-dev libopenal-dev nlohmann-json3-dev libglm-dev
  libstb-dev zlib1g-dev libgles-dev libegl-dev libgl1-mesa-dri
  fonts-dejavu-core libasound2-dev libgif-dev libgtest-dev libgmock-dev libbenchmark-dev time
  libimgui-dev clang libclang-rt-14-dev
)
PACKAGES+=("$@")  # a caller's own extra packages (tools/web/setup.sh)

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}" >&2
if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
