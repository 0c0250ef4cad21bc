#!/usr/bin/env bash
# Fuzzes one harness with libFuzzer (clang, ASan+UBSan, 32-bit) in build/Fuzz.
# Usage: fuzz.sh [harness] [seconds] [libFuzzer flags...]
#   harness: igb_reader_fuzz (default), ge_executor_fuzz, registry_text_fuzz, regex_fuzz,
#   driver_database_fuzz, tracker_stream_fuzz, packed_archive_fuzz, elf_fuzz, png_fuzz, act_fuzz,
#   tga_fuzz, dds_fuzz, scene_graph_fuzz, keyflow_stream_fuzz, ini_shader_fuzz, vorbis_fuzz, movie_fuzz,
#   kru_archive_fuzz, text_cells_fuzz, sprite_set_fuzz, game_text_fuzz, glyph_list_fuzz, pv_script_fuzz,
#   mp3_fuzz, save_load_fuzz, hub_save_fuzz, card_fuzz, extra_song_fuzz, adhoc_fuzz, dlc_package_fuzz,
#   staffroll_script_fuzz, edit_chart_fuzz, edit_script_fuzz, edit_song_record_fuzz,
#   kr1_edit_import_fuzz, room_script_fuzz, room_data_fuzz or room_save_fuzz;
#   seconds: 600.
# The corpus grows in build/Fuzz/corpus/<harness>, seeded with files the
# harness writes itself; a crash, leak or damaged pool heap stops the run
# with its input saved in build/Fuzz/artifacts (add it to the harness's
# regression folder under tests/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
harness=igb_reader_fuzz
case "${1:-}" in *_fuzz) harness=$1; shift ;; esac
seconds=${1:-600}
shift || true
"$root/scripts/deps.sh"
source "$root/scripts/lib/emulation.sh"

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

# Each harness: the variable that has it write its seeds, and its regression folder below tests/.
case $harness in
  igb_reader_fuzz)      seed_variable=IGB_FUZZ_WRITE_SEEDS      regressions=engine/core/io/fuzz_regressions ;;
  ge_executor_fuzz)     seed_variable=GE_FUZZ_WRITE_SEEDS       regressions=platform/ge/raster/fuzz_regressions ;;
  registry_text_fuzz)   seed_variable=REGISTRY_FUZZ_WRITE_SEEDS regressions=engine/core/services/registry_fuzz_regressions ;;
  regex_fuzz)           seed_variable=REGEX_FUZZ_WRITE_SEEDS    regressions=engine/core/services/regex_fuzz_regressions ;;
  driver_database_fuzz) seed_variable=DRIVERDB_FUZZ_WRITE_SEEDS regressions=engine/core/services/driver_database_fuzz_regressions ;;
  tracker_stream_fuzz)  seed_variable=TRACKER_FUZZ_WRITE_SEEDS  regressions=engine/core/services/tracker_fuzz_regressions ;;
  packed_archive_fuzz)  seed_variable=PACKED_FUZZ_WRITE_SEEDS   regressions=engine/core/io/packed_fuzz_regressions ;;
  elf_fuzz)             seed_variable=ELF_FUZZ_WRITE_SEEDS      regressions=engine/core/io/elf_fuzz_regressions ;;
  png_fuzz)             seed_variable=PNG_FUZZ_WRITE_SEEDS      regressions=engine/gfx/image/png_fuzz_regressions ;;
  act_fuzz)             seed_variable=ACT_FUZZ_WRITE_SEEDS      regressions=engine/gfx/image/act_fuzz_regressions ;;
  tga_fuzz)             seed_variable=TGA_FUZZ_WRITE_SEEDS      regressions=engine/gfx/image/tga_fuzz_regressions ;;
  dds_fuzz)             seed_variable=DDS_FUZZ_WRITE_SEEDS      regressions=engine/gfx/image/dds_fuzz_regressions ;;
  scene_graph_fuzz)     seed_variable=SCENE_FUZZ_WRITE_SEEDS    regressions=engine/sg/scene_fuzz_regressions ;;
  keyflow_stream_fuzz)  seed_variable=KEYFLOW_FUZZ_WRITE_SEEDS  regressions=engine/sg/keyflow_fuzz_regressions ;;
  ini_shader_fuzz)      seed_variable=INI_SHADER_FUZZ_WRITE_SEEDS regressions=engine/sg/ini_shader_fuzz_regressions ;;
  vorbis_fuzz)          seed_variable=VORBIS_FUZZ_WRITE_SEEDS   regressions=platform/kit/vorbis_fuzz_regressions ;;
  movie_fuzz)           seed_variable=MOVIE_FUZZ_WRITE_SEEDS    regressions=platform/kit/movie_fuzz_regressions ;;
  kru_archive_fuzz)     seed_variable=KRU_FUZZ_WRITE_SEEDS      regressions=platform/kit/kru_archive_fuzz_regressions ;;
  text_cells_fuzz)      seed_variable=TEXT_CELLS_FUZZ_WRITE_SEEDS regressions=game/app/files/text_cells_fuzz_regressions ;;
  sprite_set_fuzz)      seed_variable=SPRITE_SET_FUZZ_WRITE_SEEDS regressions=game/ui/sprite_set_fuzz_regressions ;;
  game_text_fuzz)       seed_variable=GAME_TEXT_FUZZ_WRITE_SEEDS regressions=game/ui/game_text_fuzz_regressions ;;
  glyph_list_fuzz)      seed_variable=GLYPH_LIST_FUZZ_WRITE_SEEDS regressions=game/ui/glyph_list_fuzz_regressions ;;
  pv_script_fuzz)       seed_variable=PV_SCRIPT_FUZZ_WRITE_SEEDS regressions=game/play/pv_script_fuzz_regressions ;;
  mp3_fuzz)             seed_variable=MP3_FUZZ_WRITE_SEEDS      regressions=game/app/sound/mp3_fuzz_regressions ;;
  save_load_fuzz)       seed_variable=SAVE_LOAD_FUZZ_WRITE_SEEDS regressions=game/app/save/save_load_fuzz_regressions ;;
  hub_save_fuzz)        seed_variable=HUB_SAVE_FUZZ_WRITE_SEEDS regressions=game/hub/hub_save_fuzz_regressions ;;
  card_fuzz)            seed_variable=CARD_FUZZ_WRITE_SEEDS     regressions=game/hub/cards/card_fuzz_regressions ;;
  extra_song_fuzz)      seed_variable=EXTRA_SONG_FUZZ_WRITE_SEEDS regressions=game/stage/extra_song_fuzz_regressions ;;
  adhoc_fuzz)           seed_variable=ADHOC_FUZZ_WRITE_SEEDS    regressions=game/app/system/adhoc_fuzz_regressions ;;
  dlc_package_fuzz)     seed_variable=DLC_PACKAGE_FUZZ_WRITE_SEEDS regressions=game/app/dlc_package_fuzz_regressions ;;
  staffroll_script_fuzz) seed_variable=STAFFROLL_FUZZ_WRITE_SEEDS regressions=game/staffroll/staffroll_fuzz_regressions ;;
  edit_chart_fuzz)      seed_variable=EDIT_CHART_FUZZ_WRITE_SEEDS regressions=game/app/edit_chart_fuzz_regressions ;;
  edit_script_fuzz)     seed_variable=EDIT_SCRIPT_FUZZ_WRITE_SEEDS regressions=game/app/edit_script_fuzz_regressions ;;
  edit_song_record_fuzz) seed_variable=EDIT_SONG_RECORD_FUZZ_WRITE_SEEDS regressions=game/app/edit_song_record_fuzz_regressions ;;
  kr1_edit_import_fuzz) seed_variable=KR1_EDIT_IMPORT_FUZZ_WRITE_SEEDS regressions=game/app/kr1_edit_import_fuzz_regressions ;;
  room_script_fuzz)     seed_variable=ROOM_SCRIPT_FUZZ_WRITE_SEEDS regressions=game/room/room_script_fuzz_regressions ;;
  room_data_fuzz)       seed_variable=ROOM_DATA_FUZZ_WRITE_SEEDS regressions=game/room/room_data_fuzz_regressions ;;
  room_save_fuzz)       seed_variable=ROOM_SAVE_FUZZ_WRITE_SEEDS regressions=game/room/room_save_fuzz_regressions ;;
  *) echo "fuzz.sh: unknown harness $harness" >&2; exit 2 ;;
esac
regressions="$root/tests/$regressions"

dir="$root/build/Fuzz"
# Every target is instrumented; only the harness links libFuzzer's main.
flags="-m32 -msse2 -mfpmath=sse -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DKORU2_FUZZ=ON -DKORU2_WERROR=OFF -DKORU2_BENCHMARKS=OFF >/dev/null
cmake --build "$dir" --target "$harness"
fuzzer="$dir/tools/fuzz/$harness"

koru2_sanitizer_env
leaks=$(koru2_detect_leaks)
export UBSAN_OPTIONS="$UBSAN_OPTIONS:halt_on_error=1"

# The 32-bit runtime lists no folder on a file system with 64-bit inode
# numbers ("Value too large"), and would then fuzz from nothing: the run's
# folders live on tmpfs, and the corpus is copied back afterwards.
corpus="$dir/corpus/$harness"
mkdir -p "$corpus" "$dir/artifacts"
work=$(mktemp -d /dev/shm/koru2-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$work/seeds"
cp -r "$corpus/." "$work/corpus/"
[ -d "$regressions" ] && cp -r "$regressions/." "$work/seeds/"
env "$seed_variable=$work/seeds" "$fuzzer"
inputs=$(find "$work/corpus" "$work/seeds" -type f | wc -l)

status=0
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 -detect_leaks="$leaks" \
  -artifact_prefix="$dir/artifacts/" "$@" "$work/corpus" "$work/seeds" 2>&1 | tee "$work/log" || status=$?
cp -r "$work/corpus/." "$corpus/"
loaded=$(sed -n 's/.*INFO: seed corpus: files: \([0-9]*\).*/\1/p' "$work/log" | head -1)
if [ "$inputs" -gt 0 ] && [ "${loaded:-0}" -eq 0 ]; then
  echo "fuzz.sh: the fuzzer loaded none of the $inputs input files" >&2
  exit 1
fi
echo "corpus: $(find "$corpus" -type f | wc -l) files, $(du -sh "$corpus" | cut -f1)"
exit $status
