# shellcheck shell=bash disable=SC2154
# Shell code shared by the benchmark scripts of this folder; sourced, not run. The
# sourcing script sets `root` (the source tree) first.

# Installs the peers (scripts/install-deps.sh --bench), configures a Release build in
# folder BUILD and builds TARGETS there, and QtSvg's peer qtsvg-render when QtSvg is
# installed.
bench_build() { # BUILD TARGET...
  local build=$1
  shift
  local targets=("$@")
  bash "$root/scripts/install-deps.sh" --bench
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELK_BUILD_TESTS=OFF -DVELK_BUILD_BENCH=ON >/dev/null
  ninja -C "$build" -t targets all 2>/dev/null | grep -q '^qtsvg-render:' && targets+=(qtsvg-render)
  cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
}

# The median of the numbers given.
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# "WIDTHxHEIGHT" of a PNG file, from its header.
png_size() { od -An -j16 -N8 -tu1 "$1" | awk '{ printf "%dx%d", (($1 * 256 + $2) * 256 + $3) * 256 + $4, (($5 * 256 + $6) * 256 + $7) * 256 + $8 }'; }
