#!/usr/bin/env bash
# Makes a short clip of a test picture and a tone, converts it with the
# convert example into a PSP file, a 3GPP phone file, an MPEG-2 program
# stream and a Flash video, and shows what ffprobe reads in each file.
# Usage: demo.sh BUILD_FOLDER
set -euo pipefail

build=${1:?the build folder}
convert=$build/bin/convert
out=$build/demo
mkdir -p "$out"

clip=$out/clip.avi
echo "== making $clip"
ffmpeg -hide_banner -loglevel error -nostdin -y \
  -f lavfi -i testsrc2=size=640x480:rate=25:duration=5 \
  -f lavfi -i sine=frequency=440:sample_rate=44100:duration=5 \
  -ac 2 -c:v mpeg4 -q:v 3 -c:a libmp3lame -b:a 128k "$clip"

# profile name|output file, named with the extension the container's writer gives it
targets=(
  "Sony PSP|psp.MP4"
  "Mobile Phone|phone.3gp"
  "Mpeg2 PS|mpeg2.mpg"
  "Flash Video|flash.flv"
)

for target in "${targets[@]}"; do
  profile=${target%%|*}
  file=$out/${target#*|}
  echo "== $profile: $file"
  "$convert" "$clip" "$file" --profile "$profile"
done

probe() {
  ffprobe -v error "$@"
}

echo
echo "The files are in $out:"
for target in "${targets[@]}"; do
  file=$out/${target#*|}
  format=$(probe -show_entries format=format_name -of default=nw=1:nk=1 "$file")
  duration=$(probe -show_entries format=duration -of default=nw=1:nk=1 "$file")
  video=$(probe -select_streams v:0 -show_entries stream=codec_name,width,height -of csv=p=0 "$file" |
    awk -F, 'NR == 1 {print $1 " " $2 "x" $3}')
  audio=$(probe -select_streams a:0 -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 "$file" |
    awk -F, 'NR == 1 {print $1 " " $2 " Hz " $3 " ch"}')
  printf '  %-10s %-22s %5.2f s  video %-22s audio %-22s %s bytes\n' "$(basename "$file")" "$format" \
    "$duration" "${video:-none}" "${audio:-none}" "$(stat -c %s "$file")"
done
