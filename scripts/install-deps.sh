#!/usr/bin/env bash
# Installs everything VelkSVG needs to build, test and benchmark on Debian (12 or later).
# Idempotent: packages already present are left alone.
#
#   bash scripts/install-deps.sh           # the build, the tests and the benchmarks
#   bash scripts/install-deps.sh --bench   # also the peers the speed benchmark runs beside
#                                          # VelkSVG (librsvg, QtSvg, resvg); none of them
#                                          # is a dependency of the library
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake ninja-build pkg-config ccache
  clang libclang-rt-dev
  qt6-base-dev qt6-image-formats-plugins libxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-liberation2
  # the text tests: Latin, Devanagari and Malayalam (Noto), Arabic (Amiri)
  fonts-noto-core fonts-hosny-amiri
  # the widget programs: the X platform plugin, a virtual X server for their tests, and
  # Qt Designer's plugin interface for the widget box plugin
  qt6-qpa-plugins xvfb xauth qt6-tools-dev
)
bench=false
for arg in "$@"; do
  case $arg in
    --bench) bench=true ;;
    *) echo "install-deps.sh: unknown option $arg" >&2; exit 2 ;;
  esac
done
$bench && packages+=(librsvg2-bin qt6-svg-dev nodejs npm time)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A Node.js from outside Debian's packages serves as well.
if command -v node >/dev/null && command -v npm >/dev/null; then
  for i in "${!missing[@]}"; do
    case ${missing[i]} in nodejs|npm) unset 'missing[i]' ;; esac
  done
fi

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# resvg comes from the npm registry, into a folder of its own beside the builds.
if $bench && [ ! -d "$root/build-peers/node_modules/@resvg/resvg-js" ]; then
  npm install --silent --no-audit --no-fund --prefix "$root/build-peers" @resvg/resvg-js@2 ||
    echo "install-deps.sh: resvg could not be installed; the benchmark runs without it" >&2
fi
exit 0
