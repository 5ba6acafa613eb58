#!/bin/sh
# Builds the Debian package from a built tree, unpacks it into a scratch root
# and starts the unpacked program the way an installed one starts: its folder
# read-only, HOME a fresh folder. The first start must copy the settings into
# the per-user folder and write nothing beside the program; a second start keeps them.
#
#   test_package.sh <build folder> <version>
set -eu

build=$1
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/voxa-package.XXXXXX")
cleanup() {
    chmod -R u+w "$scratch" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$scratch"/out/voxa_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no voxa_${version}_*.deb made"
echo "package: $(basename "$deb"), $(wc -c <"$deb") bytes"

echo "== control fields"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = voxa ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version)"
[ "$(field Maintainer)" = "Korimo VOXA team" ] || fail "Maintainer is $(field Maintainer)"
depends=$(field Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6charts6 libqt6printsupport6 libqt6network6 libqt6sql6-sqlite libsodium23 \
    libqt6keychain1 fonts-noto-cjk; do
    echo "$depends" | grep -Eq "(^|, )$p( |,|$)" || fail "Depends lacks $p"
done

echo "== contents"
root="$scratch/root"
dpkg -x "$deb" "$root"
for f in VOXA korimo-size libvoxa_output.so System.ini update-key.pub package.txt data/KRVData.db \
    Language/English.xml Language/Japanese.xml Language/English.bmp HELP/English img/Splash.bmp; do
    [ -e "$root/opt/voxa/$f" ] || fail "opt/voxa/$f missing"
done
[ "$(readlink "$root/usr/bin/voxa")" = ../../opt/voxa/VOXA ] || fail "usr/bin/voxa is no link to the program"
[ -x "$root/usr/bin/korimo-size" ] || fail "usr/bin/korimo-size missing"
[ -f "$root/usr/share/applications/voxa.desktop" ] || fail "no desktop entry"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/voxa.svg" ] || fail "no icon"
if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$root/usr/share/applications/voxa.desktop" || fail "desktop entry not valid"
fi
unwanted=$(find "$root" \( -name 'test_*' -o -name 'bench_*' -o -name 'krv-*' -o -name 'fuzz_*' \) -print)
[ -z "$unwanted" ] || fail "tests or tools packaged: $unwanted"
[ ! -e "$root/opt/voxa/History.ini" ] && [ ! -e "$root/opt/voxa/ChartTime.bmp" ] ||
    fail "a working file of the build tree was packaged"

echo "== first start, program folder read-only"
chmod -R a-w "$root/opt/voxa"
before=$(cd "$root/opt/voxa" && find . | sort | md5sum)
home="$scratch/home"
mkdir "$home"
start() {
    env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
        timeout 90 "$root/usr/bin/voxa" --quit-when-ready >"$scratch/start.log" 2>&1
}
start || { cat "$scratch/start.log" >&2; fail "VOXA --quit-when-ready exited with $?"; }
user="$home/.local/share/Korimo/VOXA/System.ini"
[ -f "$user" ] || fail "no per-user System.ini at $user"
cmp -s "$user" "$root/opt/voxa/System.ini" || fail "the per-user System.ini is not the installed one"
[ -w "$user" ] || [ "$(id -u)" -eq 0 ] || fail "the per-user System.ini cannot be written"
after=$(cd "$root/opt/voxa" && find . | sort | md5sum)
[ "$before" = "$after" ] || fail "the start wrote into the program folder"

echo "== second start keeps the user's settings"
printf '\n[Mine]\nKept=1\n' >>"$user"
start || { cat "$scratch/start.log" >&2; fail "second start exited with $?"; }
grep -q '^Kept=1' "$user" || fail "the per-user System.ini was overwritten"

echo "== korimo-size from the package"
env HOME="$home" "$root/usr/bin/korimo-size" info >"$scratch/info.json" 2>&1 ||
    { cat "$scratch/info.json" >&2; fail "korimo-size info"; }
grep -q "opt/voxa" "$scratch/info.json" || fail "korimo-size does not run from opt/voxa"

echo "package: all checks passed"
