#!/usr/bin/env bash
# Builds the Debian package from the build tree (CPack, as `--target deb`
# does, but into a temporary folder), unpacks it into a throw-away root and
# checks it: its control fields, its file list against deb_files.txt plus the
# resource store and the catalogs, the copyright file naming every bundled
# asset, the changelog, the installed game running headlessly from another
# folder with the installed assets, and what appstreamcli, desktop-file-validate
# and lintian say (any error fails).
#   deb_test.sh BUILD_DIR SOURCE_DIR VERSION
# Exit status 77 (skipped) when the packaging tools are missing.
set -uo pipefail
build=$1 src=$2 version=$3
here=$(cd "$(dirname "$0")" && pwd)

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog file gzip lintian appstreamcli desktop-file-validate; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: the Debian package test needs ${missing[*]} (scripts/deps.sh test installs them)"
  exit 77
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ventaloft-deb-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAILED: $*" >&2; fail=1; }

id=$(sed -n 's/^VENTALOFT_APPSTREAM_ID:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$id" ] || { echo "FAILED: no VENTALOFT_APPSTREAM_ID in $build/CMakeCache.txt" >&2; exit 1; }
arch=$(dpkg --print-architecture)

# The package.
if ! cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  echo "FAILED: cpack" >&2
  exit 1
fi
deb="$tmp/out/ventaloft_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$tmp/out" >&2; echo "FAILED: no $(basename "$deb")" >&2; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ventaloft ] || bad "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || bad "Version is '$(field Version)', expected $version"
[ "$(field Architecture)" = "$arch" ] || bad "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || bad "Section is '$(field Section)'"
depends=$(field Depends)
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
# Loaded at run time (named by hand), then found by dpkg-shlibdeps.
for dep in libsdl2-mixer-2.0-0 libgl1 libgl1-mesa-dri fonts-wqy-microhei \
           libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libmd0 libfontconfig1 libc6 libstdc++6; do
  grep -qxF "$dep" <<<"$depends_names" || bad "Depends lacks $dep: $depends"
done

# The file list: deb_files.txt, the resource store and the catalogs.
root="$tmp/root"
dpkg-deb -x "$deb" "$root" || { echo "FAILED: dpkg-deb -x" >&2; exit 1; }
{
  grep -v '^#' "$here/deb_files.txt" | sed '/^$/d; s/@ID@/'"$id"'/'
  (cd "$src/assets" && find . -type f ! -name README.md) | sed 's|^\./|usr/share/games/ventaloft/assets/|'
  for recipe in "$src"/tools/synth/recipes/*.txt; do
    echo "usr/share/games/ventaloft/assets/Music/$(basename "$recipe" .txt).wav"
  done
  for po in "$src"/po/*.po; do
    [ -e "$po" ] && echo "usr/share/locale/$(basename "$po" .po)/LC_MESSAGES/ventaloft.mo"
  done
} | sort >"$tmp/expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$tmp/got"
if ! diff -u "$tmp/expected" "$tmp/got" >"$tmp/list.diff"; then
  bad "the package's files differ from the expected list (- expected, + in the package):"
  grep '^[-+][^-+]' "$tmp/list.diff" >&2
fi

# Copyright: machine-readable, naming every bundled asset.
copyright="$root/usr/share/doc/ventaloft/copyright"
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  bad "the copyright file is not in the machine-readable format"
while read -r f; do
  rel=${f#usr/share/games/ventaloft/}
  case $rel in
    assets/Music/*.wav) name=${rel#assets/Music/}; source="tools/synth/recipes/${name%.wav}.txt" ;;
    *) source=$rel ;;
  esac
  grep -qxF -e "Files: $source" -e " $source" "$copyright" || bad "the copyright file does not name $source (for $f)"
done < <(grep '^usr/share/games/ventaloft/assets/' "$tmp/got")

# Changelog of a native package.
zcat "$root/usr/share/doc/ventaloft/changelog.gz" >"$tmp/changelog" || bad "changelog.gz does not unpack"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Source 2>&1)" = ventaloft ] || bad "the changelog is not ventaloft's"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version 2>&1)" = "$version" ] ||
  bad "the changelog's latest version is not $version"

# The installed game, started from elsewhere with its folders in the temporary one.
mkdir -p "$tmp/elsewhere" "$tmp/home"
printf 'expect-scene MenuScene\nframes 3\nscreenshot %s/menu.png\nquit\n' "$tmp" >"$tmp/check.script"
game=("$root/usr/games/ventaloft" --headless --data-dir "$tmp/data" --config-dir "$tmp/config"
      --script "$tmp/check.script")
if ! (cd "$tmp/elsewhere" && HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" XDG_CONFIG_HOME="$tmp/home/config" \
        "${game[@]}" >"$tmp/game.out" 2>&1); then
  cat "$tmp/game.out" >&2
  bad "the installed game did not run its script"
fi
grep -qF "assets $root/usr/share/games/ventaloft/assets," "$tmp/data/ventaloft.log" 2>/dev/null ||
  bad "the installed game did not use the installed assets: $(grep -o 'assets [^,]*' "$tmp/data/ventaloft.log" 2>/dev/null)"
grep -q 'missing sprite' "$tmp/data/ventaloft.log" 2>/dev/null && bad "$(grep 'missing sprite' "$tmp/data/ventaloft.log")"
file "$tmp/menu.png" 2>/dev/null | grep -q 'PNG image data, 1080 x 1920' || bad "the installed game took no screenshot"
[ -z "$(ls -A "$tmp/elsewhere")" ] || bad "the installed game wrote into the folder it was started from"

# Each installed catalog is found from /usr/games: the menu's start button
# reads the language's caption. One entry per catalog in po/.
declare -A start_caption=([en]=Play)
while read -r mo; do
  lang=${mo#usr/share/locale/}; lang=${lang%%/*}
  if [ -z "${start_caption[$lang]:-}" ]; then
    bad "no start caption for $lang in this test's table"
    continue
  fi
  printf 'expect-scene MenuScene\nframes 2\nexpect-text BtnStart/Text %s\nquit\n' "${start_caption[$lang]}" >"$tmp/$lang.script"
  (cd "$tmp/elsewhere" && HOME="$tmp/home" "$root/usr/games/ventaloft" --headless --lang "$lang" --data-dir "$tmp/data" \
     --config-dir "$tmp/config" --script "$tmp/$lang.script" >"$tmp/$lang.out" 2>&1) ||
    bad "the installed game in $lang: $(cat "$tmp/$lang.out")"
done < <(grep '^usr/share/locale/.*/LC_MESSAGES/ventaloft\.mo$' "$tmp/got")

# Each screenshot the metainfo names is a picture of docs/screenshots (the
# folder a maintainer publishes at VENTALOFT_SCREENSHOT_URL_BASE), of the size it gives.
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
shots=$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*' "$metainfo")
[ -n "$shots" ] || bad "the metainfo names no screenshot"
while read -r w h url; do
  png="$src/docs/screenshots/$(basename "$url")"
  file "$png" 2>/dev/null | grep -q "PNG image data, $w x $h," || bad "screenshot $url: no ${w}x$h picture $png"
done < <(sed 's/.*width="\([0-9]*\)" height="\([0-9]*\)">/\1 \2 /' <<<"$shots")

# The validators. appstreamcli fails on warnings too; validate-tree also
# checks that the metainfo's desktop entry and icon are in the package.
if ! appstreamcli validate --no-net --explain "$metainfo" >"$tmp/appstream.log" 2>&1; then
  cat "$tmp/appstream.log" >&2
  bad "appstreamcli validate"
fi
if ! appstreamcli validate-tree --no-net --explain "$root" >"$tmp/appstream.log" 2>&1; then
  cat "$tmp/appstream.log" >&2
  bad "appstreamcli validate-tree"
fi
if ! desktop-file-validate "$root/usr/share/applications/ventaloft.desktop" >"$tmp/desktop.log" 2>&1 ||
   grep -q 'error:' "$tmp/desktop.log"; then
  cat "$tmp/desktop.log" >&2
  bad "desktop-file-validate"
fi
cat "$tmp/desktop.log"
lintian --display-info --fail-on error "$deb" >"$tmp/lintian.log" 2>&1
lintian_status=$?
grep -v 'running with root privileges' "$tmp/lintian.log"
[ "$lintian_status" -eq 0 ] || bad "lintian (status $lintian_status)"

[ "$fail" -eq 0 ] && echo "the package $(basename "$deb") holds $(wc -l <"$tmp/got") files and passed every check"
exit "$fail"
