#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed game
# headlessly with a short script: it must find its assets under the prefix.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/ventaloft share/applications/ventaloft.desktop share/man/man6/ventaloft.6 \
         share/icons/hicolor/scalable/apps/ventaloft.svg share/icons/hicolor/48x48/apps/ventaloft.png \
         share/icons/hicolor/256x256/apps/ventaloft.png share/ventaloft/assets/Music/button.wav \
         share/ventaloft/assets/Images/Obj/Star.svg share/locale/en/LC_MESSAGES/ventaloft.mo; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done

# Run from elsewhere, so only the prefix can supply the assets.
script="$prefix/check.txt"
printf 'expect-scene MenuScene\nframes 3\nquit\n' > "$script"
cd /
"$prefix/bin/ventaloft" --headless --data-dir "$prefix/data" --script "$script"
[ -f "$prefix/data/tSettingDataFeiJiFor888.tq" ] || { echo "the installed game wrote no settings file"; exit 1; }
# The installed game finds its English catalog under the prefix.
printf 'expect-text BtnStart/Text Play\nquit\n' > "$prefix/english.txt"
"$prefix/bin/ventaloft" --headless --lang en --data-dir "$prefix/data" --script "$prefix/english.txt"
echo "installed game ran from $prefix"

# Debian's games layout (as the package has it): games/ and share/games/ventaloft/.
mkdir -p "$prefix/games" "$prefix/share/games"
mv "$prefix/bin/ventaloft" "$prefix/games/ventaloft"
mv "$prefix/share/ventaloft" "$prefix/share/games/ventaloft"
"$prefix/games/ventaloft" --headless --data-dir "$prefix/data-games" --script "$script" 2>"$prefix/games.err" ||
  { cat "$prefix/games.err"; echo "the game in the games layout did not run"; exit 1; }
grep -qF "assets $prefix/share/games/ventaloft/assets," "$prefix/data-games/ventaloft.log" ||
  { echo "the game in the games layout did not use share/games/ventaloft/assets"; exit 1; }
echo "and from the games layout"
