#!/usr/bin/env bash
# Converts one 20-second 720x576 25 fps clip with 48 kHz stereo sound for
# four targets (DVD, MP4, AVI, FLV), once through our filter graph
# (ConversionGraph) and once with the ffmpeg tool at the same codec settings
# and thread count, checks both outputs with ffprobe and prints a table of
# wall times, sizes and peak resident memory (the latter where GNU time is
# installed as /usr/bin/time).
#
#   conversion-benchmark.sh [BIN_DIR]
#
# BIN_DIR holds ConversionGraph and the modules (default: build/bin).
# THREADS (default 0: each library picks) is given to our encoders and
# decoders and to ffmpeg as -threads and -filter_threads; RUNS (default 1)
# repeats each conversion and keeps the fastest run; TARGETS picks a subset.
#
# The input is MPEG-4 part 2 (quantiser 2, a key picture every second, no B
# pictures) with 16-bit PCM in AVI: the AVI splitter reads it, the MPEG-4
# decoder is cheap at this size, and PCM needs no audio decoder.

set -euo pipefail

BIN_DIR=${1:-build/bin}
THREADS=${THREADS:-0}
RUNS=${RUNS:-1}
TARGETS=${TARGETS:-"dvd mp4 avi flv"}
SECONDS_LONG=20
GRAPH="$BIN_DIR/ConversionGraph"

if [[ ! -x "$GRAPH" ]]; then
    echo "conversion benchmark: $GRAPH is missing (build first)" >&2
    exit 1
fi
for tool in ffmpeg ffprobe; do
    command -v "$tool" >/dev/null || { echo "conversion benchmark: $tool is missing" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/conversion-benchmark.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
INPUT="$WORK/input.avi"

# A moving pattern under fresh noise in every picture keeps the encoders busy.
ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=size=720x576:rate=25:duration=$SECONDS_LONG,noise=alls=12:allf=t" \
    -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)+0.05*(random(0)-0.5)|0.4*sin(2*PI*660*t)+0.05*(random(1)-0.5):s=48000:d=$SECONDS_LONG" \
    -c:v mpeg4 -vtag XVID -q:v 2 -g 25 -bf 0 -c:a pcm_s16le -f avi "$INPUT"

now() { date +%s.%N; }

# Seconds one run of a command takes; empty when it failed. The run's peak
# resident memory in MB goes to the file $log.rss, when it can be measured.
time_once() {
    local log=$1; shift
    local start end
    local measure=()
    rm -f "$log.rss" "$log.kb"
    [[ -x /usr/bin/time ]] && measure=(/usr/bin/time -f %M -o "$log.kb")
    start=$(now)
    "${measure[@]}" "$@" >"$log" 2>&1 || return 0
    end=$(now)
    [[ -s "$log.kb" ]] && echo $(($(tail -n 1 "$log.kb") / 1024)) >"$log.rss"
    echo "$end - $start" | bc -l
}

# The larger of the peak memory kept so far (MB, or "-") and the last run's.
peak() {
    local kept=$1 file=$2
    [[ -s "$file" ]] || { echo "$kept"; return; }
    local latest
    latest=$(cat "$file")
    if [[ "$kept" == "-" ]] || ((latest > kept)); then echo "$latest"; else echo "$kept"; fi
}

# The smaller of two times; empty once either is (a failed run).
fastest() {
    if [[ -z "$1" || -z "$2" ]]; then
        echo ""
    elif (($(echo "$2 < $1" | bc -l))); then
        echo "$2"
    else
        echo "$1"
    fi
}

probe() {
    ffprobe -v error -show_entries "$1" -of default=noprint_wrappers=1:nokey=1 ${3:+-select_streams "$3"} "$2" | head -n 1
}

# Empty when the file holds what the target asks for, else the reason.
check_output() {
    local file=$1 target=$2
    [[ -s "$file" ]] || { echo "no file"; return; }
    local expected
    expected=$("$GRAPH" --describe "$target")
    local vcodec acodec width height duration
    vcodec=$(probe stream=codec_name "$file" v:0)
    acodec=$(probe stream=codec_name "$file" a:0)
    width=$(probe stream=width "$file" v:0)
    height=$(probe stream=height "$file" v:0)
    duration=$(probe format=duration "$file")
    local got="$vcodec $acodec $width $height"
    read -r want_v want_a want_w want_h <<<"$expected"
    if [[ "$got" != "$want_v $want_a $want_w $want_h" ]]; then
        echo "ffprobe: $got, wanted $expected"
        return
    fi
    if [[ -z "$duration" ]] || (($(echo "d = $duration - $SECONDS_LONG; d > 0.5 || d < -0.5" | bc -l))); then
        echo "ffprobe: duration ${duration:-none}, wanted $SECONDS_LONG s"
    fi
}

extension() {
    case $1 in
        dvd) echo vob ;;
        *) echo "$1" ;;
    esac
}

ratio() { echo "scale=3; $1 / $2" | bc -l | sed 's/^\./0./'; }

printf '%-6s %10s %10s %7s %12s %12s %7s %9s %11s\n' target "ours (s)" "ffmpeg (s)" ratio "ours (B)" "ffmpeg (B)" ratio \
    "ours (MB)" "ffmpeg (MB)"
status=0
for target in $TARGETS; do
    ext=$(extension "$target")
    ours="$WORK/ours-$target.$ext"
    theirs="$WORK/ffmpeg-$target.$ext"
    read -r -a options <<<"$("$GRAPH" --ffmpeg-options "$target")"
    # The two sides take turns, so that a change in the machine's load
    # weighs on both alike.
    our_time=x
    their_time=x
    our_memory=-
    their_memory=-
    for ((run = 0; run < RUNS; run++)); do
        took=$(time_once "$WORK/ours-$target.log" "$GRAPH" "$INPUT" "$target" "$ours" "$THREADS")
        our_time=$([[ $our_time == x ]] && echo "$took" || fastest "$our_time" "$took")
        our_memory=$(peak "$our_memory" "$WORK/ours-$target.log.rss")
        took=$(time_once "$WORK/ffmpeg-$target.log" ffmpeg -hide_banner -nostdin -y -threads "$THREADS" \
            -i "$INPUT" -threads "$THREADS" -filter_threads "$THREADS" "${options[@]}" "$theirs")
        their_time=$([[ $their_time == x ]] && echo "$took" || fastest "$their_time" "$took")
        their_memory=$(peak "$their_memory" "$WORK/ffmpeg-$target.log.rss")
    done
    problem=""
    [[ -n "$our_time" ]] || problem="our conversion failed: $(tail -n 1 "$WORK/ours-$target.log")"
    [[ -n "$problem" || -n "$their_time" ]] || problem="ffmpeg failed: $(tail -n 1 "$WORK/ffmpeg-$target.log")"
    [[ -n "$problem" ]] || problem=$(check_output "$ours" "$target")
    [[ -n "$problem" ]] || { problem=$(check_output "$theirs" "$target"); [[ -z "$problem" ]] || problem="ffmpeg's $problem"; }
    if [[ -n "$problem" ]]; then
        printf '%-6s %s\n' "$target" "$problem"
        status=1
        continue
    fi
    our_size=$(stat -c %s "$ours")
    their_size=$(stat -c %s "$theirs")
    printf '%-6s %10.2f %10.2f %7s %12s %12s %7s %9s %11s\n' "$target" "$our_time" "$their_time" \
        "$(ratio "$our_time" "$their_time")" "$our_size" "$their_size" "$(ratio "$our_size" "$their_size")" \
        "$our_memory" "$their_memory"
done
exit $status
