#!/usr/bin/env bash
# Builds the Debian packages libvexa0, libvexa-dev and vexa-demo from a clean
# release build (preset "package": build/package/) and checks them with
# lintian. The .deb files end up in build/package/debs/.
# Install them with: sudo apt-get install ./build/package/debs/*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
rm -rf build/package
cmake --preset package
cmake --build --preset package
cpack --config build/package/CPackConfig.cmake -B build/package/debs
lintian --fail-on error build/package/debs/*.deb
ls -l build/package/debs/*.deb
