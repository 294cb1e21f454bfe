#!/usr/bin/env bash
# Queues conversions as jobs of the batch encoder (BatchConversion: AddJob,
# Start, wait for the stop callback) and runs the ffmpeg tool at the same
# codec settings and thread count, checks both outputs with ffprobe and
# prints a table of wall times, sizes and peak resident memory. The jobs:
# one 20-second 720x576 25 fps clip with 48 kHz stereo sound converted for
# DVD, MP4, AVI and FLV, and the title of a DVD-Video disc authored from
# the clip with dvdauthor converted for MP4 (row "title"; ffmpeg reads the
# title's VOB file).
#
#   batch-conversion-benchmark.sh [BIN_DIR]
#
# BIN_DIR holds BatchConversion and the modules (default: build/bin).
# THREADS (default "1 0") lists the thread counts to run each conversion
# at, 0 letting each library pick; each is given to our encoders and
# decoders and to ffmpeg as -threads and -filter_threads. RUNS (default 1)
# repeats each conversion and keeps the fastest run; TARGETS picks a subset
# of "dvd mp4 avi flv title".

set -euo pipefail

BIN_DIR=${1:-build/bin}
THREADS=${THREADS:-"1 0"}
TARGETS=${TARGETS:-"dvd mp4 avi flv title"}
BATCH="$BIN_DIR/BatchConversion"
TITLE_TARGET=mp4

source "$(dirname "$0")/../ConversionCommon/conversion-comparison.sh"
bench_require "batch conversion benchmark" "$BATCH"
command -v dvdauthor >/dev/null || { echo "batch conversion benchmark: dvdauthor is missing" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/batch-conversion-benchmark.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
INPUT="$WORK/input.avi"
bench_make_clip "$INPUT"

# A PAL disc of one 4:3 title: MPEG-2 and AC-3 as DVD authoring tools write them.
DISC="$WORK/disc"
author_disc() {
    ffmpeg -hide_banner -loglevel error -nostdin -y -i "$INPUT" -target pal-dvd -aspect 4:3 "$WORK/title.mpg" &&
        VIDEO_FORMAT=PAL dvdauthor -o "$DISC" -t "$WORK/title.mpg" &&
        VIDEO_FORMAT=PAL dvdauthor -o "$DISC" -T
}
if [[ " $TARGETS " == *" title "* ]] && ! author_disc >"$WORK/authoring.log" 2>&1; then
    echo "batch conversion benchmark: authoring the disc failed: $(tail -n 1 "$WORK/authoring.log")" >&2
    exit 1
fi

bench_print_header
status=0
for target in $TARGETS; do
    for threads in $THREADS; do
        if [[ $target == title ]]; then
            ext=$(bench_extension "$TITLE_TARGET")
            ours="$WORK/ours-title-$threads.$ext"
            ours_command=("$BATCH" "$DISC" "$TITLE_TARGET" "$ours" "$threads" 0)
            bench_compare title "$threads" "$BATCH" "$TITLE_TARGET" "$DISC/VIDEO_TS/VTS_01_1.VOB" "$ours" \
                "$WORK/ffmpeg-title-$threads.$ext" || status=1
        else
            ext=$(bench_extension "$target")
            ours="$WORK/ours-$target-$threads.$ext"
            ours_command=("$BATCH" "$INPUT" "$target" "$ours" "$threads")
            bench_compare "$target" "$threads" "$BATCH" "$target" "$INPUT" "$ours" \
                "$WORK/ffmpeg-$target-$threads.$ext" || status=1
        fi
    done
done
exit $status
