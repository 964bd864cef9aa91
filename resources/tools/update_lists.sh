#!/usr/bin/env bash
# Regenerates lists 2000 and 2001 of every language module from ICU.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
c++ -std=c++20 "$here/langlist.cpp" $(pkg-config --cflags --libs icu-uc icu-i18n) -o "$tmp/langlist"
for res in "$here"/../??/taverin.res; do
  ll=$(basename "$(dirname "$res")")
  "$tmp/langlist" "$ll" > "$tmp/lists"
  python3 - "$res" "$tmp/lists" <<'PY'
import re, sys
res, lists = sys.argv[1], sys.argv[2]
text = open(res, encoding="utf-8").read()
new = open(lists, encoding="utf-8").read()
for lid in ("2000", "2001"):
    body = re.search(r"\[list %s\]\n(.*?)(?:\n\n|\Z)" % lid, new, re.S).group(1)
    text = re.sub(r"(\[list %s\]\n).*?(?=\n\n|\n#|\Z)" % lid,
                  lambda m: m.group(1) + body, text, count=1, flags=re.S)
open(res, "w", encoding="utf-8").write(text)
PY
done
