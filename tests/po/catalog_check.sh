#!/usr/bin/env bash
# The translation catalogs are complete: the texts marked in the sources today
# are the ones in po/ventaloft.pot, and every po/<lang>.po translates each of
# them, none fuzzy (msgfmt --statistics), and passes msgfmt --check.
#
# usage: catalog_check.sh SOURCE_DIR XGETTEXT "XGETTEXT ARGS (;-separated)" "DIRS (;-separated)"
set -euo pipefail
src=$1 xgettext=$2 args=$3 dirs=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake "-DXGETTEXT=$xgettext" "-DSOURCE_DIR=$src" "-DOUTPUT=$tmp/fresh.pot" "-DARGS=$args" "-DDIRS=$dirs" \
  -P "$src/cmake/ExtractTexts.cmake"

ids() { msgcat --no-wrap --sort-output "$1" | sed -n 's/^msgid "\(..*\)"$/\1/p'; }
if ! diff <(ids "$src/po/ventaloft.pot") <(ids "$tmp/fresh.pot") >"$tmp/diff"; then
  echo "po/ventaloft.pot is not the texts marked in the sources (cmake --build build --target po-update):"
  cat "$tmp/diff"
  exit 1
fi

status=0
for po in "$src"/po/*.po; do
  lang=$(basename "$po" .po)
  msgfmt --check -o /dev/null "$po"
  msgmerge --quiet --no-fuzzy-matching -o "$tmp/$lang.po" "$po" "$tmp/fresh.pot"
  stats=$(LC_ALL=C msgfmt --statistics -o /dev/null "$tmp/$lang.po" 2>&1)
  echo "$lang: $stats"
  if grep -Eq "untranslated|fuzzy" <<<"$stats"; then
    echo "$lang: texts without a translation:"
    msgattrib --untranslated --no-wrap "$tmp/$lang.po" | sed -n 's/^msgid "\(..*\)"$/  \1/p'
    msgattrib --only-fuzzy --no-wrap "$tmp/$lang.po" | sed -n 's/^msgid "\(..*\)"$/  fuzzy: \1/p'
    status=1
  fi
done
exit $status
