# What the conversion benchmarks share, sourced by their scripts: the input
# clip, one measured run, the ffprobe check of an output, and the table of
# our conversion against the ffmpeg tool's.
#
# Each conversion runs in a process of its own under /usr/bin/time, which
# gives its wall time and its peak resident memory.

BENCH_SECONDS=20

# bench_require NAME PROGRAM: fails unless the program was built and the
# tools are there.
bench_require() {
    if [[ ! -x "$2" ]]; then
        echo "$1: $2 is missing (build first)" >&2
        exit 1
    fi
    for tool in ffmpeg ffprobe /usr/bin/time bc; do
        command -v "$tool" >/dev/null || { echo "$1: $tool is missing" >&2; exit 1; }
    done
}

# bench_make_clip FILE: a 20-second 720x576 25 fps clip with 48 kHz stereo
# sound. MPEG-4 part 2 (quantiser 2, a key picture every second, no B
# pictures) with 16-bit PCM in AVI: the AVI splitter reads it, the MPEG-4
# decoder is cheap at this size, and PCM needs no audio decoder. A moving
# pattern under fresh noise in every picture keeps the encoders busy.
bench_make_clip() {
    ffmpeg -hide_banner -loglevel error -nostdin -y \
        -f lavfi -i "testsrc2=size=720x576:rate=25:duration=$BENCH_SECONDS,noise=alls=12:allf=t" \
        -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)+0.05*(random(0)-0.5)|0.4*sin(2*PI*660*t)+0.05*(random(1)-0.5):s=48000:d=$BENCH_SECONDS" \
        -c:v mpeg4 -vtag XVID -q:v 2 -g 25 -bf 0 -c:a pcm_s16le -f avi "$1"
}

# bench_extension TARGET: the output file's extension.
bench_extension() {
    case $1 in
        dvd) echo vob ;;
        *) echo "$1" ;;
    esac
}

# bench_measure LOG COMMAND...: "SECONDS PEAK_KB" of one run, empty when
# the command failed; its output goes to LOG.
bench_measure() {
    local log=$1
    shift
    /usr/bin/time -f '%e %M' -o "$log.usage" "$@" >"$log" 2>&1 || return 0
    cat "$log.usage"
}

bench_probe() {
    ffprobe -v error -show_entries "$1" -of default=noprint_wrappers=1:nokey=1 ${3:+-select_streams "$3"} "$2" | head -n 1
}

# bench_check_output FILE "VCODEC ACODEC WIDTH HEIGHT": empty when ffprobe
# finds that and the clip's duration in the file, else the reason.
bench_check_output() {
    local file=$1 expected=$2
    [[ -s "$file" ]] || { echo "no file"; return; }
    local got duration
    got="$(bench_probe stream=codec_name "$file" v:0) $(bench_probe stream=codec_name "$file" a:0)"
    got+=" $(bench_probe stream=width "$file" v:0) $(bench_probe stream=height "$file" v:0)"
    if [[ "$got" != "$expected" ]]; then
        echo "ffprobe: $got, wanted $expected"
        return
    fi
    duration=$(bench_probe format=duration "$file")
    if [[ -z "$duration" ]] || (($(echo "d = $duration - $BENCH_SECONDS; d > 0.5 || d < -0.5" | bc -l))); then
        echo "ffprobe: duration ${duration:-none}, wanted $BENCH_SECONDS s"
    fi
}

bench_ratio() { echo "scale=3; $1 / $2" | bc -l | sed 's/^\./0./'; }

bench_mebibytes() { echo "scale=1; $1 / 1024" | bc -l | sed 's/^\./0./'; }

bench_print_header() {
    printf '%-6s %7s %9s %10s %6s %10s %10s %6s %9s %11s\n' target threads "ours (s)" "ffmpeg (s)" ratio \
        "ours (B)" "ffmpeg (B)" ratio "ours MiB" "ffmpeg MiB"
}

# The smaller time and the larger peak of two measurements; empty once
# either is (a failed run).
bench_combine() {
    if [[ -z "$1" || -z "$2" ]]; then
        echo ""
        return
    fi
    local time1 peak1 time2 peak2
    read -r time1 peak1 <<<"$1"
    read -r time2 peak2 <<<"$2"
    (($(echo "$time2 < $time1" | bc -l))) && time1=$time2
    ((peak2 > peak1)) && peak1=$peak2
    echo "$time1 $peak1"
}

# bench_compare ROW THREADS PROGRAM TARGET FFMPEG_INPUT OURS THEIRS
# Runs the array ours_command (which writes OURS) and the ffmpeg tool on
# FFMPEG_INPUT with PROGRAM's options for TARGET (writing THEIRS) RUNS
# times each, taking turns so that a change in the machine's load weighs on
# both alike; keeps the fastest time and the largest peak, checks both files
# and prints the row. Returns 1 when a side failed or a file is wrong.
bench_compare() {
    local row=$1 threads=$2 program=$3 target=$4 input=$5 ours=$6 theirs=$7
    local options expected
    read -r -a options <<<"$("$program" --ffmpeg-options "$target")"
    expected=$("$program" --describe "$target")
    local our_run=x their_run=x took run
    for ((run = 0; run < ${RUNS:-1}; run++)); do
        took=$(bench_measure "$ours.log" "${ours_command[@]}")
        our_run=$([[ $our_run == x ]] && echo "$took" || bench_combine "$our_run" "$took")
        took=$(bench_measure "$theirs.log" ffmpeg -hide_banner -nostdin -y -threads "$threads" -i "$input" \
            -threads "$threads" -filter_threads "$threads" "${options[@]}" "$theirs")
        their_run=$([[ $their_run == x ]] && echo "$took" || bench_combine "$their_run" "$took")
    done
    local problem=""
    [[ -n "$our_run" ]] || problem="our conversion failed: $(tail -n 1 "$ours.log")"
    [[ -n "$problem" || -n "$their_run" ]] || problem="ffmpeg failed: $(tail -n 1 "$theirs.log")"
    [[ -n "$problem" ]] || problem=$(bench_check_output "$ours" "$expected")
    [[ -n "$problem" ]] || { problem=$(bench_check_output "$theirs" "$expected"); [[ -z "$problem" ]] || problem="ffmpeg's $problem"; }
    if [[ -n "$problem" ]]; then
        printf '%-6s %7s %s\n' "$row" "$threads" "$problem"
        return 1
    fi
    local our_time our_peak their_time their_peak our_size their_size
    read -r our_time our_peak <<<"$our_run"
    read -r their_time their_peak <<<"$their_run"
    our_size=$(stat -c %s "$ours")
    their_size=$(stat -c %s "$theirs")
    printf '%-6s %7s %9.2f %10.2f %6s %10s %10s %6s %9s %11s\n' "$row" "$threads" "$our_time" "$their_time" \
        "$(bench_ratio "$our_time" "$their_time")" "$our_size" "$their_size" "$(bench_ratio "$our_size" "$their_size")" \
        "$(bench_mebibytes "$our_peak")" "$(bench_mebibytes "$their_peak")"
}
