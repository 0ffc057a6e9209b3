#!/usr/bin/env bash
# How VelkSVG scales with the number of elements: generated documents of 100 000,
# 200 000 and 400 000 elements of three kinds (plain 1x1 rects, small paths, rects with
# two classes each under a style sheet of class, ID and type rules), 2000 px square,
# written by velk_bench_element_scaling into the build folder. Per document:
#   - in process (bench/element_scaling.cpp): load ms (file to document, cascade
#     included), draw ms (onto an image of the document's size, as velk-render draws),
#     libxml2's bare parse ms of the same file with the library's parser options, their
#     ratio, and the heap a loaded document holds per element; medians of
#     VELK_BENCH_RUNS rounds in which load and parse alternate;
#   - whole process: velk-render against QtSvg's renderer (bench/peers/qtsvg_render.cpp),
#     wall seconds and peak resident memory from GNU time, medians of VELK_BENCH_RUNS
#     rounds in which each runs once, the order rotating from round to round; the
#     ratios velk / QtSvg (below 1: velk is faster or smaller).
# Per kind it ends with velk-render's growth 400k / 100k in time and memory (4 would be
# linear). VELK_BENCH_MILLION=1 adds 1 000 000 rects (slow; the aim is that they render
# within 2 GB).
#
#   bash bench/element_scaling.sh       # installs the peers, builds Release in build-release/
#
# VELK_BENCH_RUNS sets the rounds (default 3), VELK_BENCH_BUILD_DIR the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${VELK_BENCH_RUNS:-3}
build=${VELK_BENCH_BUILD_DIR:-$root/build-release}
million=${VELK_BENCH_MILLION:-0}
# shellcheck source=bench/lib.sh
source "$root/bench/lib.sh"

bench_build "$build" velk-render velk_bench_element_scaling
velk=$build/tools/velk-render/velk-render
program=$build/bench/velk_bench_element_scaling
qtsvg=$build/bench/qtsvg-render
[ -x /usr/bin/time ] || { echo "element_scaling.sh: GNU time (/usr/bin/time) is needed" >&2; exit 2; }
names=(velk)
if [ -x "$qtsvg" ]; then
  names+=(QtSvg)
else
  echo "QtSvg's peer is not built: timing velk alone"
fi
count=${#names[@]}
data=$build/element-scaling
mkdir -p "$data"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# "SECONDS KILOBYTES" (wall time, peak resident set) of one run of a command, or
# "failed failed".
measure() { # command...
  if /usr/bin/time -o "$out/time" -f '%e %M' "$@" >/dev/null 2>"$out/error"; then
    cat "$out/time"
  else
    echo failed failed
  fi
}

# Runs renderer K of names once on file $svg, adding its figures to times[K] and rss[K].
run() { # k
  local figures
  case ${names[$1]} in
    velk) figures=$(measure "$velk" "$svg" "$out/velk.png") ;;
    # At velk's size, as in speed_corpus.sh (the same here: the documents are in px).
    QtSvg) figures=$(measure "$qtsvg" "$svg" "$out/qtsvg.png" ${velk_size:+"$velk_size"}) ;;
  esac
  times[$1]+=" ${figures% *}"
  rss[$1]+=" ${figures#* }"
  if [ "$1" = 0 ] && [ -z "$velk_size" ] && [ "$figures" != "failed failed" ]; then
    velk_size=$(png_size "$out/velk.png")
  fi
}

# The median of the figures, or "failed" when a run failed.
median_of() { # figures
  # shellcheck disable=SC2086
  if [[ $1 == *failed* ]]; then echo failed; else median $1; fi
}

ratio() { # a b
  if [ "$1" = failed ] || [ "$2" = failed ]; then echo -; else awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; fi
}

megabytes() { # kilobytes
  if [ "$1" = failed ]; then echo failed; else awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; fi
}

declare -A describe=(
  [rect]='<rect x=".." y=".." width="1" height="1"/>'
  [path]='<path d="M x y h2v2h-2z"/> and four other small paths in turn'
  [styled]='<rect class="cA cB" .../> (every 100th with an id) under 50 class, 50 ID and 2 type rules'
)
commit=$(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)
git -C "$root" diff --quiet HEAD 2>/dev/null || commit+=" with changes not committed"
date_line="$(date -u '+%Y-%m-%d %H:%M UTC'), commit $commit"
# The machine's load, to judge the figures by: other processes share the cores.
echo "element scaling, $date_line; medians of $runs rounds; load average $(cut -d' ' -f1 /proc/loadavg) at the start"
for kind in rect path styled; do
  counts=(100000 200000 400000)
  [ "$kind" = rect ] && [ "$million" = 1 ] && counts+=(1000000)
  echo
  echo "$kind: ${describe[$kind]}"
  printf '| %8s | %8s | %8s | %8s | %10s | %6s | %7s | %7s | %10s | %7s | %8s | %10s |\n' elements \
    'load ms' 'draw ms' 'parse ms' 'load/parse' 'heap B' 'velk s' 'QtSvg s' 'time v/Q' 'velk MB' 'QtSvg MB' 'memory v/Q'
  printf '|%s|\n' '---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:'
  for n in "${counts[@]}"; do
    svg=$data/$kind-$n.svg
    # Written again when the program that writes it is newer.
    [ "$svg" -nt "$program" ] || "$program" write "$kind" "$n" "$svg"
    load=failed draw=failed parse=failed heap=failed
    # "load X ms, draw X ms, libxml2 parse X ms, X heap bytes per element (...)"
    if line=$("$program" time "$svg" "$n" "$runs" 2>"$out/error"); then
      read -r load draw parse heap <<<"$(echo "$line" | awk '{ print $2, $5, $9, $11 }')"
    else
      sed 's/^/  /' "$out/error" >&2
    fi
    times=() rss=() velk_size=""
    for ((k = 0; k < count; ++k)); do times[k]="" rss[k]=""; done
    for ((r = 0; r < runs; ++r)); do
      for ((j = 0; j < count; ++j)); do run $(((r + j) % count)); done
    done
    velk_s=$(median_of "${times[0]}")
    velk_mb=$(megabytes "$(median_of "${rss[0]}")")
    qt_s=failed qt_mb=failed
    if [ "$count" -gt 1 ]; then
      qt_s=$(median_of "${times[1]}")
      qt_mb=$(megabytes "$(median_of "${rss[1]}")")
    fi
    printf '| %8s | %8s | %8s | %8s | %10s | %6s | %7s | %7s | %10s | %7s | %8s | %10s |\n' "$n" \
      "$load" "$draw" "$parse" "$(ratio "$load" "$parse")" "$heap" "$velk_s" "$qt_s" "$(ratio "$velk_s" "$qt_s")" \
      "$velk_mb" "$qt_mb" "$(ratio "$velk_mb" "$qt_mb")"
    [ "$n" = 100000 ] && small_s=$velk_s small_mb=$velk_mb
    [ "$n" = 400000 ] && large_s=$velk_s large_mb=$velk_mb
    [ "$n" = 1000000 ] && million_mb=$velk_mb
  done
  echo "velk-render 400k / 100k: time $(ratio "$large_s" "$small_s"), memory $(ratio "$large_mb" "$small_mb") (aim: at most 4.4)"
  if [ "$kind" = rect ] && [ "$million" = 1 ]; then
    echo "velk-render, 1 000 000 rects: peak $million_mb MB (aim: within 2048 MB)"
  fi
done
echo
echo "load, draw, parse: in process; heap B: heap bytes per element of a loaded document"
echo "velk s, QtSvg s, MB: whole process (wall time, peak resident set); v/Q = velk / QtSvg"
echo "load average $(cut -d' ' -f1 /proc/loadavg) at the end"
