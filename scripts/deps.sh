#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the viewer need.
# Idempotent: quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools
  # Qt's own texts in the language in use
  qt6-translations-l10n
  libjpeg62-turbo-dev libgif-dev libicu-dev libxcb1-dev
  # colour management
  liblcms2-dev
  libgtest-dev googletest libbenchmark-dev
  # the format plug-ins
  libpng-dev libwebp-dev libtiff-dev libheif-dev libjxl-dev
  # whole-stream inflating for the PNG plug-in
  libdeflate-dev
  # AVIF sequences, which libheif reads as a still picture only
  libavif-dev
  # HEVC on several threads for libheif
  libde265-dev
  # fuzz targets (clang with libFuzzer, ASan and UBSan)
  clang libclang-rt-14-dev
  # viewer and whole-program tests on an X server
  xvfb xauth xdotool x11-utils imagemagick fonts-ipafont-gothic
  # system calls watched by a whole-program test (the settings read once)
  strace
  # a private session bus for the file-manager calls
  dbus-daemon
  # the window's texts read through accessibility (AT-SPI) by the
  # whole-program tests
  at-spi2-core python3-dbus
  # the shared MIME database and xdg-mime/xdg-open, which read the file
  # associations as desktops do
  shared-mime-info xdg-utils
  # the key-to-pixel sampler of bench/delete_vs_next.sh
  libx11-dev libxext-dev libxtst-dev libxdamage-dev
  # independent tools that make and check test fixtures
  libjpeg-turbo-progs python3-pil
  # writes the EXIF thumbnails of the thumbnail fixtures
  libimage-exiftool-perl
  webp libtiff-tools libheif-examples libavif-bin libjxl-tools apngdis
  # littleCMS's own converters and the profiles that colour fixtures are made with
  liblcms2-utils icc-profiles-free colord-data
  # the installed tree's validators, the icon's renderer and the manual's reader
  desktop-file-utils appstream librsvg2-bin man-db
  # the Debian package: cpack's dependency lookup (dpkg-shlibdeps)
  dpkg-dev
  # a Wayland session: Qt's Wayland platform and a headless compositor
  qt6-wayland weston
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO="sudo"
echo "deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
