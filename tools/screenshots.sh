#!/usr/bin/env bash
# Remakes the README's screenshots from headless snapshots of the built programs:
#   tools/screenshots.sh [BUILD_DIR]     (default: build)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$top/build}" && pwd)"
out="$top/docs/screenshots"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$build"/disk/*.AGI "$build"/disk/*.COM "$build"/disk/LOGO.BDL "$work"/
cd "$work"
"$build/glystart" --headless --snapshots "$work/snaps" \
  --keys 'Esc snap:maker-menu "c" Space Enter snap:maker-colours Space Esc "a" snap:maker-browse Right Enter snap:maker-analysis "y" snap:maker-review Enter Esc Esc "y"' \
  || true
"$build/glyviewr" --headless --snapshots "$work/snaps" \
  --keys 'Esc snap:viewer-menu "c" wait:1 snap:viewer-mode9 Space "e" wait:3 snap:viewer-mode12 Space "q"' \
  || true
mkdir -p "$out"
for name in maker-menu maker-colours maker-browse maker-analysis maker-review viewer-menu \
            viewer-mode9 viewer-mode12; do
  cp "$work/snaps/$name.png" "$out/$name.png"
done
# The web page, when it was built: the maker's menu in headless Chromium.
if [ -f "$build/web/glyforge.wasm.gz" ]; then
  /usr/bin/python3 "$top/tools/web_screenshot.py" "$build" "$out/web-page.png"
fi
echo "screenshots written to $out"
