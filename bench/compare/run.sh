#!/usr/bin/env bash
# Compares two generated trees of 100,000 files with our compare run and with
# `rsync -rt -n -i`, unchanged and with 1% of the files changed; checks that
# both find the same differences and prints the median times and the ratio.
# Then the memory a compare takes: two trees of 1,000,000 empty files in
# 10,000 folders, times and peak resident memory of ours and of rsync
# (LARGE_FILES=0 leaves this part out).
set -euo pipefail
build=$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)
ours="$build/bin/bench_compare"
runs=${RUNS:-5}
files=${FILES:-100000}
large_files=${LARGE_FILES:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# generate ROOT COUNT SIZED: COUNT files in folders of 100, two levels deep,
# their times a second apart; with SIZED 1 they hold 0-499 bytes, with 0
# nothing.
generate() {
  python3 - "$@" <<'PY'
import os, sys
root, n, sized = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1"
for i in range(n):
    d = os.path.join(root, "d%03d" % (i // 10000), "e%03d" % (i // 100 % 100))
    if i % 100 == 0:
        os.makedirs(d, exist_ok=True)
    p = os.path.join(d, "file %06d.txt" % i)
    with open(p, "w") as f:
        f.write("x" * (i % 500) if sized else "")
    os.utime(p, (1700000000 + i, 1700000000 + i))
PY
}

generate "$work/src" "$files" 1
cp -a "$work/src" "$work/dst"

# rsync lists the files it would send: ">f" lines of its itemised output.
peer_diffs() {
  rsync -rt -n -i "$work/src/" "$work/dst/" | sed -n 's/^>f[^ ]* //p' | LC_ALL=C sort
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

time_peer() {
  for _ in $(seq "$runs"); do
    s=$(date +%s.%N); rsync -rt -n -i "$work/src/" "$work/dst/" >/dev/null; e=$(date +%s.%N)
    awk -v s="$s" -v e="$e" 'BEGIN {printf "%.3f\n", e - s}'
  done | median
}

compare_case() {
  local label=$1
  "$ours" "$work/src" "$work/dst" 1 "$work/ours.txt" >/dev/null   # warm the cache
  local t_ours t_peer
  t_ours=$("$ours" "$work/src" "$work/dst" "$runs" "$work/ours.txt")
  t_peer=$(time_peer)
  LC_ALL=C sort -o "$work/ours.txt" "$work/ours.txt"
  peer_diffs > "$work/peer.txt"
  if ! cmp -s "$work/ours.txt" "$work/peer.txt"; then
    echo "$label: different results (ours $(wc -l < "$work/ours.txt"), rsync $(wc -l < "$work/peer.txt"))"
    diff "$work/ours.txt" "$work/peer.txt" | head -5
    return 1
  fi
  printf '%-14s %6d differences  ours %6.3f s  rsync %6.3f s  ratio %.2f\n' \
    "$label" "$(wc -l < "$work/ours.txt")" "$t_ours" "$t_peer" "$(awk -v a="$t_ours" -v b="$t_peer" 'BEGIN {print a / b}')"
}

compare_case "unchanged"

# 1%: a third grow, a third get a new time, a third are new on the left.
python3 - "$work/src" "$files" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for k, i in enumerate(range(0, n, 100)):
    d = os.path.join(root, "d%03d" % (i // 10000), "e%03d" % (i // 100 % 100))
    p = os.path.join(d, "file %06d.txt" % i)
    if k % 3 == 0:
        with open(p, "a") as f:
            f.write("more")
        os.utime(p, (1700000000 + i, 1700000000 + i))
    elif k % 3 == 1:
        os.utime(p, (1600000000 + i, 1600000000 + i))
    else:
        q = os.path.join(d, "new %06d.txt" % i)
        with open(q, "w") as f:
            f.write("new")
PY
compare_case "1% changed"

[ "$large_files" -gt 0 ] || exit 0

# LARGE_FILES empty files, and a copy.
rm -rf "$work/src" "$work/dst"
generate "$work/large" "$large_files" 0
cp -a "$work/large" "$work/large-copy"

# Seconds and peak resident KiB of one run of a command, as the kernel
# counts them for a finished child (for rsync, its largest process).
measure() {
  python3 -c '
import resource, subprocess, sys, time
start = time.monotonic()
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print("%.3f %d" % (time.monotonic() - start, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss))
' "$@"
}

# The median run of RUNS (by time), with its peak memory.
median_run() {
  for _ in $(seq "$runs"); do measure "$@"; done | sort -n | awk '{a[NR]=$0} END {print a[int((NR+1)/2)]}'
}

"$ours" "$work/large" "$work/large-copy" 1 "$work/ours.txt" >/dev/null   # warm the cache
read -r t_ours m_ours < <(median_run "$ours" "$work/large" "$work/large-copy" 1 "$work/ours.txt")
read -r t_peer m_peer < <(median_run rsync -rt -n -i "$work/large/" "$work/large-copy/")
if [ -s "$work/ours.txt" ]; then
  echo "$large_files files: ours finds differences in identical trees"; head -5 "$work/ours.txt"; exit 1
fi
printf '%-14s %7d files  ours %6.3f s %7.1f MB  rsync %6.3f s %7.1f MB  ratio %.2f\n' \
  "large" "$large_files" "$t_ours" "$(awk -v k="$m_ours" 'BEGIN {print k / 1024}')" \
  "$t_peer" "$(awk -v k="$m_peer" 'BEGIN {print k / 1024}')" "$(awk -v a="$t_ours" -v b="$t_peer" 'BEGIN {print a / b}')"
