#!/usr/bin/env bash
# Installs every Debian package needed to build, run and test Fennow.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ cmake ninja-build ccache pkg-config make git
  # Qt 6
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # headless display for tests that need a real X server
  xvfb xauth
  # named time zones for the time model's tests
  tzdata
  # media: FFmpeg (with libx264 inside libavcodec) and OpenCV's optical flow
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libavfilter-dev
  libopencv-core-dev libopencv-imgproc-dev libopencv-video-dev
  # movie frames inflate faster with libdeflate than with zlib
  libdeflate-dev
  # fonts used by labels and drawn pictures, the Home window and the symbols
  fonts-dejavu-core fonts-quicksand fonts-urw-base35 fonts-noto-color-emoji
  fonts-materialdesignicons-webfont
  # the desktop shell: X11 window hints, pointer events, shared-memory
  # pictures, the tray's selection, the session bus, update signatures
  libxcb1-dev libxcb-xinput-dev libxcb-shm0-dev libxcb-xfixes0-dev dbus-daemon libsodium-dev
  # end-to-end desktop tests drive the real app under Xvfb, under the common
  # window managers (marco reads the mouse settings of MATE's), with and
  # without a compositor, with a tray that starts after the app
  xdotool x11-utils openbox xfwm4 marco mate-settings-daemon-common xcompmgr trayer
  # fuzzing the saved household with libFuzzer
  clang libclang-rt-14-dev
)

# `--bench` adds what the benchmarks measure against and profile with.
if [ "${1:-}" = "--bench" ]; then
  PACKAGES+=(xpenguins linux-perf xcompmgr)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
