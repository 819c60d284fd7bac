#!/bin/sh
# Re-makes content/levels/daily/levels.json and checks it.
#   tools/daily_level_generator/make_levels.sh BUILD_DIR
set -e
build=${1:?build directory}
here=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$here/content/levels/daily"
"$build/tools/daily_level_generator/daily_level_generator" --seed 2027 --out "$here/content/levels/daily/levels.json"
"$build/tools/daily_level_checker/daily_level_checker" --content "$here/content"
