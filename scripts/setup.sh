#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the demo need.
# Idempotent: when everything is already installed it does nothing.
set -euo pipefail

packages=(
  g++ cmake ninja-build ccache pkg-config   # toolchain
  libgtest-dev libgmock-dev                  # unit tests
  libbenchmark-dev                           # benchmarks
  zlib1g-dev                                 # reference CRC-32 in tests
  libpng-dev libjpeg-dev                     # image files
  libfreetype-dev libfontconfig-dev fonts-dejavu-core  # text
  libpixman-1-dev                            # reference rasteriser in the graphics benchmarks
  libeigen3-dev libopenblas-dev              # references in the matrix benchmarks
  libgeographiclib-dev libproj-dev            # references in the geodesy benchmark
  libsqlite3-dev                              # reference in the geographic database benchmark
  libboost-dev                               # Boost.Geometry: reference in the polygon tests and benchmarks
  libgsl-dev                                 # GSL: reference in the curve-fit benchmarks
  libfftw3-dev                               # FFTW: reference in the transforms tests and benchmarks
  libxml2-dev                                # libxml2: parses the data table's XML in tests and benchmarks
  libcsv-dev                                 # libcsv: reads the report list's CSV in tests and benchmarks
  libnanoflann-dev                           # nanoflann KD-tree: reference in the clustering benchmark (optional)
  libx11-dev                                 # the X11 backend
  xvfb                                       # X server for the X11 backend's tests
  dpkg-dev file lintian                      # Debian packages: dpkg-shlibdeps, cpack's file type test, checks
  doxygen graphviz                           # API reference (target docs) with include graphs
  python3                                    # the layering, export and docs checks of the tests
)
# With --fuzz (called by scripts/fuzz.sh) also clang and libFuzzer; the
# normal build and CI need neither.
if [[ "${1:-}" == "--fuzz" ]]; then
  packages+=(clang libclang-rt-14-dev)       # Debian 12's clang 14 and its libFuzzer/sanitizer runtimes
fi

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
as_root=()
if [[ $(id -u) -ne 0 ]]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
