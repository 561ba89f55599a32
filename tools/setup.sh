#!/bin/sh
# Installs what is missing on Debian 12, builds, then starts Brelwick ("run") or runs every test ("test").
set -eu
cd "$(dirname "$0")/.."

PACKAGES="cmake ninja-build g++ pkg-config git ca-certificates \
  qt6-base-dev qt6-base-dev-tools libgl-dev libxkbcommon-dev \
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev \
  libhidapi-dev libhidapi-hidraw0 libudev-dev fonts-dejavu-core openssl \
  xvfb openbox x11-utils"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

jobs=$(nproc)
case "${1:-run}" in
  run)
    cmake --preset release
    cmake --build --preset release -j "$jobs"
    cd build/release/bin
    exec ./brelwick
    ;;
  test)
    cmake --preset test
    cmake --build --preset test -j "$jobs"
    exec ctest --preset test -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
