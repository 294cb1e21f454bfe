#!/usr/bin/env bash
# Converts one 20-second 720x576 25 fps clip with 48 kHz stereo sound for
# four targets (DVD, MP4, AVI, FLV), once through our filter graph
# (ConversionGraph) and once with the ffmpeg tool at the same codec settings
# and thread count, checks both outputs with ffprobe and prints a table of
# wall times, sizes and peak resident memory.
#
#   conversion-benchmark.sh [BIN_DIR]
#
# BIN_DIR holds ConversionGraph and the modules (default: build/bin).
# THREADS (default 0: each library picks) is given to our encoders and
# decoders and to ffmpeg as -threads and -filter_threads; RUNS (default 1)
# repeats each conversion and keeps the fastest run; TARGETS picks a subset.

set -euo pipefail

BIN_DIR=${1:-build/bin}
THREADS=${THREADS:-0}
TARGETS=${TARGETS:-"dvd mp4 avi flv"}
GRAPH="$BIN_DIR/ConversionGraph"

source "$(dirname "$0")/../ConversionCommon/conversion-comparison.sh"
bench_require "conversion benchmark" "$GRAPH"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/conversion-benchmark.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
INPUT="$WORK/input.avi"
bench_make_clip "$INPUT"

bench_print_header
status=0
for target in $TARGETS; do
    ext=$(bench_extension "$target")
    ours="$WORK/ours-$target.$ext"
    ours_command=("$GRAPH" "$INPUT" "$target" "$ours" "$THREADS")
    bench_compare "$target" "$THREADS" "$GRAPH" "$target" "$INPUT" "$ours" "$WORK/ffmpeg-$target.$ext" || status=1
done
exit $status
