#!/usr/bin/env bash
# Builds the web version (setting up its toolchain and libraries first when missing) and
# compresses what the page downloads. Prints the folder to serve.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup_web.sh >&2  # its progress lines; the folder is the only line printed
# shellcheck source=scripts/web_env.sh
source scripts/web_env.sh
cmake --preset web >/dev/null
cmake --build --preset web --target mzfootball >/dev/null
out=build/web/apps/mzfootball
for f in index.html mzfootball.js mzfootball.wasm mzfootball.data; do
  gzip -9 -k -f "$out/$f"
done
echo "$out"
