#!/usr/bin/env bash
# pelmora-catalogue as a whole process beside `cat` of the files it reads, on a folder of a
# current client's shape (written by bench_catalogue_folder). Runs interleave the two and the
# medians are printed, in milliseconds, with their ratio.
#
#   bench/catalogue_vs_cat.sh BUILD_DIR [RUNS] [ARGS...]   (ARGS go to pelmora-catalogue)
set -euo pipefail
build=${1:?usage: catalogue_vs_cat.sh BUILD_DIR [RUNS] [ARGS...]}
runs=${2:-21}
shift $(($# > 1 ? 2 : 1))
folder=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$folder" "$out"' EXIT
"$build/bench/bench_catalogue_folder" "$folder"
read_files=("$folder"/tiledata.mul "$folder"/anim.idx "$folder"/anim[2-5].idx
            "$folder"/Bodyconv.def "$folder"/Body.def "$folder"/mobtypes.txt)
now() { date +%s%N; }
maker=() reading=()
for ((i = 0; i < runs; ++i)); do
  t0=$(now); cat "${read_files[@]}" >/dev/null; t1=$(now)
  "$build/tools/catalogue/pelmora-catalogue" --game "$folder" -o "$out/pelmora.dat" --force \
    "$@" >/dev/null
  t2=$(now)
  reading+=($(((t1 - t0) / 1000))) maker+=($(((t2 - t1) / 1000)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }
m=$(median "${maker[@]}") c=$(median "${reading[@]}")
awk -v m="$m" -v c="$c" -v runs="$runs" 'BEGIN {
  printf "runs %d  pelmora-catalogue %.2f ms  cat %.2f ms  ratio %.2f\n", runs, m / 1000, c / 1000, m / c }'
