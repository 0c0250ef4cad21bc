#!/usr/bin/env bash
# Formats C++ files with the checkout's .clang-format.
#   format.sh [files...]          formats the files (default: those the last
#                                 commit and the work tree add, change or move)
#   format.sh --check [files...]  changes nothing; lists the files that are
#                                 not formatted and fails when there are any
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
if [ $# -eq 0 ]; then
  base=HEAD~1
  if ! git rev-parse -q --verify "$base" >/dev/null; then
    # A clone without history cannot tell what the last commit changed.
    echo "format.sh: no parent commit here; nothing to check"
    exit 0
  fi
  mapfile -t files < <({ git diff --name-only --diff-filter=AMR "$base" -- '*.cpp' '*.h';
                         git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
else
  files=("$@")
fi
[ ${#files[@]} -gt 0 ] || exit 0

if [ $check = 0 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  if ! clang-format --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (scripts/format.sh $f)"
    bad=1
  fi
done
exit $bad
