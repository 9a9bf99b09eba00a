#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Idempotent: packages already present are left alone; sudo is used only when not root.
set -euo pipefail

packages=(
  cmake g++ make pkg-config ccache
  qt6-base-dev libgl-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev libexif-dev libcurl4-openssl-dev
  qt6-image-formats-plugins
  libgtest-dev libbenchmark-dev clang-format
  fonts-dejavu-core fonts-wqy-microhei qt6-translations-l10n parallel
  desktop-file-utils appstream shared-mime-info groff-base
  dpkg-dev file poppler-utils
)

# make fuzz also needs clang and libFuzzer.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libfuzzer-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# Offline, or without the right to install, say what is missing instead of apt's last error.
if ! { "${as_root[@]}" apt-get update -qq &&
       "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
  echo "These Debian packages are missing and could not be installed: ${missing[*]}" >&2
  echo "Install them (apt-get install ${missing[*]}) and run the command again." >&2
  exit 1
fi
