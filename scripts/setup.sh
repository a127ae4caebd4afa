#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need, when missing,
# and the udev rule that lets an ordinary user open the USB device.
# Further packages a script needs may be named as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  libhidapi-dev libudev-dev libcjson-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation fonts-wqy-microhei
  iputils-ping xauth xvfb
  qt6-translations-l10n
  openbox wmctrl xdotool x11-utils weston qt6-wayland
  poppler-utils unzip
  "$@"
)

sudo=""
as_root() {
  if [[ $(id -u) -ne 0 && -z "$sudo" ]]; then
    command -v sudo >/dev/null || { echo "Run as root or install sudo to: $*" >&2; return 1; }
    sudo=sudo
  fi
  $sudo "$@"
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The USB rule, where udev runs (containers often have none: nothing to do).
rule=packaging/70-rvt48250c.rules
rules_dir=${UDEV_RULES_DIR:-/etc/udev/rules.d}
if [[ -d "$(dirname "$rules_dir")" ]] || command -v udevadm >/dev/null; then
  if ! cmp -s "$rule" "$rules_dir/$(basename "$rule")"; then
    echo "Installing the USB access rule in $rules_dir"
    as_root install -D -m 644 "$rule" "$rules_dir/$(basename "$rule")"
    if command -v udevadm >/dev/null; then
      as_root udevadm control --reload || echo "udev did not reload its rules; replug the device after the next start" >&2
    fi
    echo "Replug the device if it is plugged in."
  fi
fi
