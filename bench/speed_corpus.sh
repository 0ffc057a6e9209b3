#!/usr/bin/env bash
# VelkSVG beside its peers on the speed corpus (../shared/speed-corpus), side by side in
# one run on this machine: the whole process of each renderer, load and render to PNG at
# the file's own size. File by file, every renderer runs once unrecorded (it must succeed
# to be timed), then VELK_BENCH_RUNS rounds in which each runs once, the order rotating
# from round to round, so that a drift of the machine hits all alike. A figure is the
# median wall time of its rounds; the ratio is velk / peer (below 1: velk is faster).
# The geometric mean of the ratios is taken per peer over the files both rendered.
#
# Peers, each when installed (`bash scripts/install-deps.sh --bench` installs them all):
#   librsvg  rsvg-convert (Debian's librsvg2-bin)
#   QtSvg    qtsvg-render, QSvgRenderer onto a QImage (bench/peers/qtsvg_render.cpp,
#            built from Debian's qt6-svg-dev)
#   resvg    @resvg/resvg-js under Node.js (bench/peers/resvg_render.cjs)
#
#   bash bench/speed_corpus.sh         # installs the peers, builds Release in build-release/
#   bash bench/speed_corpus.sh path/to/velk-render
#
# VELK_SPEED_CORPUS overrides the corpus folder, VELK_BENCH_BUILD_DIR the build folder,
# VELK_BENCH_RUNS the number of rounds (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=${VELK_SPEED_CORPUS:-$root/../shared/speed-corpus}
runs=${VELK_BENCH_RUNS:-5}
build=${VELK_BENCH_BUILD_DIR:-$root/build-release}
# shellcheck source=bench/lib.sh
source "$root/bench/lib.sh"

if [ ! -d "$corpus" ]; then
  echo "speed corpus not found at $corpus: nothing to time"
  exit 0
fi

bench_build "$build" velk-render
if [ $# -ge 1 ]; then
  velk=$1
else
  velk=$build/tools/velk-render/velk-render
fi
[ -x "$velk" ] || { echo "speed_corpus.sh: $velk is not an executable" >&2; exit 2; }

# Renderers: each name has a function run_<name> IN OUT.
run_velk() { "$velk" "$1" "$2"; }
run_librsvg() { rsvg-convert -o "$2" "$1"; }
run_QtSvg() { "$build/bench/qtsvg-render" "$1" "$2" ${velk_size:+"$velk_size"}; }
run_resvg() { node "$root/bench/peers/resvg_render.cjs" "$1" "$2"; }
names=(velk)
command -v rsvg-convert >/dev/null && names+=(librsvg)
[ -x "$build/bench/qtsvg-render" ] && names+=(QtSvg)
if command -v node >/dev/null && [ -d "$root/build-peers/node_modules/@resvg/resvg-js" ]; then
  export NODE_PATH=$root/build-peers/node_modules
  names+=(resvg)
fi
count=${#names[@]}
[ "$count" -gt 1 ] || echo "no peer is installed: timing velk alone"

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Wall seconds of one run, or "failed".
time_run() { # name in out
  local TIMEFORMAT=%R seconds
  if seconds=$({ time "run_$1" "$2" "$3" >/dev/null 2>"$out/error"; } 2>&1); then
    echo "$seconds"
  else
    echo failed
  fi
}

# Whether two sizes differ by more than 1 % in area (resvg rounds down where the others
# round, a pixel's difference).
other_area() { awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, "x"); split(b, y, "x"); r = (x[1] * x[2]) / (y[1] * y[2]); exit !(r > 1.01 || r < 0.99) }'; }

printf '%-26s' file
for ((k = 0; k < count; ++k)); do printf ' %9s' "${names[k]}"; done
for ((k = 1; k < count; ++k)); do printf ' %12s' "velk/${names[k]}"; done
printf '\n'

results=$out/results
: >"$results"
other_size=false
for svg in "$corpus"/*.svg; do
  name=$(basename "$svg" .svg)
  declare -a times=()
  for ((k = 0; k < count; ++k)); do
    ok[k]=$(time_run "${names[k]}" "$svg" "$out/$k.png")
    times[k]=""
    # A peer that drew another size did other work: its ratio is marked.
    size[k]=""
    [ "${ok[k]}" != failed ] && size[k]=$(png_size "$out/$k.png")
    # QtSvg draws at velk's size (see bench/peers/qtsvg_render.cpp).
    [ "$k" = 0 ] && velk_size=${size[0]}
  done
  for ((r = 0; r < runs; ++r)); do
    for ((j = 0; j < count; ++j)); do
      k=$(((r + j) % count))
      [ "${ok[k]}" = failed ] && continue
      times[k]+=" $(time_run "${names[k]}" "$svg" "$out/$k.png")"
    done
  done
  printf '%-26s' "$name"
  line=$name
  for ((k = 0; k < count; ++k)); do
    if [ "${ok[k]}" = failed ] || [[ ${times[k]} == *failed* ]]; then
      m=failed
    else
      # shellcheck disable=SC2086
      m=$(median ${times[k]})
    fi
    med[k]=$m
    printf ' %9s' "$m"
    line+=" $m"
  done
  for ((k = 1; k < count; ++k)); do
    if [ "${med[0]}" = failed ] || [ "${med[k]}" = failed ]; then
      printf ' %12s' -
    else
      mark=" "
      other_area "${size[k]}" "${size[0]}" && mark="*" && other_size=true
      printf ' %11.3f%s' "$(awk -v a="${med[0]}" -v b="${med[k]}" 'BEGIN { print a / b }')" "$mark"
    fi
  done
  printf '\n'
  echo "$line" >>"$results"
done

echo "median of $runs alternating rounds per file; ratio = velk / peer, below 1 means velk is faster"
$other_size && echo "*: the peer's image has another size than velk's"
awk -v names="${names[*]}" '
  BEGIN { n = split(names, name, " ") }
  {
    for (k = 2; k <= n; k++)
      if ($2 != "failed" && $(k + 1) != "failed") { sum[k] += log($2 / $(k + 1)); files[k]++; velk[k] += log($2); peer[k] += log($(k + 1)) }
  }
  END {
    for (k = 2; k <= n; k++)
      if (files[k])
        printf "geometric mean over the %d files both rendered: velk / %s = %.3f (velk %.3f s, %s %.3f s)\n",
          files[k], name[k], exp(sum[k] / files[k]), exp(velk[k] / files[k]), name[k], exp(peer[k] / files[k])
  }' "$results"
