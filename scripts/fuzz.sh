#!/usr/bin/env bash
# Fuzzes the IGB reader with libFuzzer (clang, ASan+UBSan, 32-bit) in
# build/Fuzz. Usage: fuzz.sh [seconds] [libFuzzer flags...] (default 600 s).
# The corpus grows in build/Fuzz/corpus from files written by the engine's
# own writer; a crash, leak or damaged pool heap stops the run with its input
# saved in build/Fuzz/artifacts (add it to tests/engine/core/io/fuzz_regressions/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
"$root/scripts/deps.sh"

# clang and its i386 run-time libraries (libFuzzer, sanitizers), only when missing.
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in clang libclang-rt-dev; do
  have_pkg "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${need[@]}" >/dev/null
fi

dir="$root/build/Fuzz"
# Every target is instrumented; only the harness links libFuzzer's main.
flags="-m32 -msse2 -mfpmath=sse -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DKORU2_FUZZ=ON -DKORU2_WERROR=OFF -DKORU2_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" --target igb_reader_fuzz
fuzzer="$dir/tools/fuzz/igb_reader_fuzz"

mkdir -p "$dir/corpus" "$dir/seeds" "$dir/artifacts"
IGB_FUZZ_WRITE_SEEDS="$dir/seeds" "$fuzzer"
seeds=("$dir/seeds")
regressions="$root/tests/engine/core/io/fuzz_regressions"
[ -d "$regressions" ] && seeds+=("$regressions")

status=0
ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$dir/artifacts/" "$@" "$dir/corpus" "${seeds[@]}" || status=$?
echo "corpus: $(find "$dir/corpus" -type f | wc -l) files, $(du -sh "$dir/corpus" | cut -f1)"
exit $status
