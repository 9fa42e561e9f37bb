#!/usr/bin/env bash
# Builds the Debian package in build/ and checks it as a user gets it:
# lintian (no errors), every manual page through man with warnings, the
# desktop entry and the AppStream metadata validated; then, as root or with
# sudo, dpkg -i, the installed programs run headless from an empty directory
# (the game through the launcher to the menu and the map, the editors, the
# setup program, qp6), and dpkg -r leaving no file of the package behind.
# The package is removed again whatever fails. A package installed already
# fails the test (unless QP6_PACKAGE_REPLACE=1 lets the built one replace
# it): the test tries what it built, never what happens to be installed.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
pkg=quilpap6

fail() { echo "test-package: FAIL: $*" >&2; exit 1; }
say() { echo "test-package: $*"; }

for tool in cpack dpkg-deb dpkg-shlibdeps file lintian appstreamcli desktop-file-validate man; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps.sh --test installs it)"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/qp6-package.XXXXXX")"
installed=0
sudo=""
cleanup() {
  # Also a package that dpkg -i left unpacked or half-configured.
  if [ "$installed" = 1 ] && dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -qv "not-installed$"; then
    say "removing $pkg after a failure"
    $sudo dpkg -r "$pkg" >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" >/dev/null
(cd build && cpack -G DEB) >"$work/cpack.txt" 2>&1 || { cat "$work/cpack.txt" >&2; fail "cpack failed"; }
deb="$(sed -n 's/^CPack: - package: \(.*\.deb\) generated\.$/\1/p' "$work/cpack.txt")"
[ -f "$deb" ] || { cat "$work/cpack.txt" >&2; fail "cpack built no package"; }
say "built $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
say "Depends: $(dpkg-deb -f "$deb" Depends)"
version="$(dpkg-deb -f "$deb" Version)"
upstream="${version%-*}"

# Lintian: errors fail the test; warnings and notes are shown.
lintian --pedantic "$deb" >"$work/lintian.txt" 2>&1 || true
sed -i 's/running with root privileges is not recommended!//' "$work/lintian.txt"
if grep -q '^E: ' "$work/lintian.txt"; then
  cat "$work/lintian.txt" >&2
  fail "lintian reports errors"
fi
grep -E '^[WIPN]: ' "$work/lintian.txt" | sed 's/^/test-package: lintian: /' || true

# The package's files as shipped, for checks that need no install.
dpkg-deb -x "$deb" "$work/unpacked"
for f in MAP.TXT 1.LEV 2.LEV 3.LEV BEACON.PIC; do
  [ -f "$work/unpacked/usr/share/quilpap6/OUTPOST/$f" ] || fail "the example episode lacks OUTPOST/$f"
done

if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then
    sudo="sudo"
  else
    sudo="none"
  fi
fi
if [ "$sudo" = "none" ]; then
  say "SKIP install test: needs root or sudo without a password (CI runs it as root)"
  root="$work/unpacked"
elif dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" &&
     [ "${QP6_PACKAGE_REPLACE:-0}" != 1 ]; then
  # Testing the installed one would pass for a package that was never tried.
  fail "$pkg $(dpkg-query -W -f='${Version}' "$pkg") is installed on this machine, so the package just built cannot be installed and tried: remove it (dpkg -r $pkg), or set QP6_PACKAGE_REPLACE=1 to install the built one over it (it is removed afterwards)"
else
  if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed"; then
    say "QP6_PACKAGE_REPLACE=1: the installed $pkg $(dpkg-query -W -f='${Version}' "$pkg") is replaced by the one built, which is removed afterwards"
  fi
  installed=1
  $sudo dpkg -i "$deb" >/dev/null || fail "dpkg -i failed"
  dpkg-query -L "$pkg" >"$work/files.txt"
  root=""
fi

# Manual pages: every page of the package, with groff's warnings.
pages=0
while read -r page; do
  file="$root$page"
  # A dpkg configured to leave out manual pages (minimal images) installs none.
  [ -e "$file" ] || file="$work/unpacked$page"
  MANWIDTH=80 man --warnings -l "$file" >"$work/man.txt" 2>"$work/man.err" || fail "man -l $page failed"
  [ -s "$work/man.err" ] && { cat "$work/man.err" >&2; fail "man warns about $page"; }
  # The version is put in at build time, with the shared sections.
  tail -n 1 "$work/man.txt" | grep -q "The Quill Papers 6 $upstream " || fail "$page is not of version $upstream"
  grep -q '@[A-Z_]*@' "$work/man.txt" && fail "$page holds an unfilled placeholder"
  pages=$((pages + 1))
done < <(dpkg-deb -c "$deb" | awk '{print $6}' | sed -n 's|^\./\(usr/share/man/.*\.gz\)$|/\1|p')
[ "$pages" -ge 6 ] || fail "only $pages manual pages in the package"
say "$pages manual pages read without warnings"

desktop-file-validate "$root/usr/share/applications/quilpap6.desktop" || fail "desktop entry not valid"
metainfo=("$root"/usr/share/metainfo/*quilpap6.metainfo.xml)
[ -f "${metainfo[0]}" ] || fail "no AppStream metadata"
grep -q "<release version=\"$upstream\"" "${metainfo[0]}" || fail "the AppStream release is not $upstream"
# --no-net: the screenshots and the home page are not fetched.
appstreamcli validate --no-net "${metainfo[@]}" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt" >&2; fail "AppStream metadata not valid"; }
# The metadata together with the desktop entry and icon it points to.
appstreamcli validate-tree --no-net "$work/unpacked" >"$work/appstream.txt" 2>&1 ||
  { cat "$work/appstream.txt" >&2; fail "AppStream metadata, desktop entry and icon do not agree"; }
say "desktop entry and AppStream metadata valid"

if [ "$installed" != 1 ]; then
  say "done in $((SECONDS - start)) s (package built and checked, not installed)"
  exit 0
fi

# The installed programs, run headless as a player would: from an empty
# directory and an empty home, finding their shipped files through the
# install path. run_installed DIR SCRIPT-TEXT PROGRAM...
mkdir -p "$work/empty" "$work/home" "$work/snaps"
run_installed() {
  local dir="$1" script="$2" status=0
  shift 2
  printf '%s\n' "$script" >"$work/script.txt"
  (cd "$dir" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
    QP6_DISPLAY=headless QP6_SCRIPT="$work/script.txt" QP6_SNAPSHOTS="$work/snaps" \
    QP6_STEP_DELAY=10 QP6_NO_MOUSE=1 QP6_IDLE_LIMIT=5 "$@") >"$work/run.out" 2>&1 || status=$?
  [ "$status" = 0 ] || { cat "$work/run.out" >&2; fail "installed $* ended with status $status"; }
}

# The game as the desktop entry starts it: the launcher makes the game
# directory; the game reaches the menu and the map, goes back and exits.
run_installed "$work/empty" $'polls 1\nsnap menu\nkey P\nwait 1500\nsnap map\nkey Esc\nwait 1500\nkey E' \
  /usr/games/quilpap6-launch
grep -q "Play Quill Papers 6" "$work/snaps/menu.txt" || fail "the menu was not shown"
sed -n 24p "$work/snaps/map.txt" | grep -q "Quill Papers 6" || fail "the map's status bar was not shown"
[ "$(tr -d '\000' <"$work/snaps/map.idx" | wc -c)" -gt 1000 ] || fail "the map screen is blank"
gamedir="$work/home/.local/share/quilpap6"
# Escape on the map kept the run there, as QUILPAP6.SAV.
expected="$( (cd /usr/share/quilpap6 && ls -Ad QUILPAP6.CFG ./*.LEV ./*.PIC ./OUTPOST; echo QUILPAP6.SAV) |
  sed 's|^\./||' | sort)"
[ "$(ls -A "$gamedir" 2>/dev/null | sort)" = "$expected" ] ||
  fail "the launcher's game directory holds other files than QUILPAP6.CFG, the example levels and episode and the kept run"
[ ! -e "$work/home/.config" ] || fail "a headless run wrote a settings file"
say "installed game reached the menu and the map"

# The editors start at their first screens; the setup program, run where
# the game runs it, writes the game's configuration.
run_installed "$work/empty" $'polls 1\nsnap tileplan\nkey E' /usr/games/tileplan
grep -q "Owl QPLEd" "$work/snaps/tileplan.txt" || fail "tileplan's menu was not shown"
run_installed "$work/empty" $'polls 1\nsnap pixshop\nline\nwait 500\nkey Esc' /usr/games/pixshop
grep -q "OWL Sprite Editor" "$work/snaps/pixshop.txt" || fail "pixshop's start screen was not shown"
[ -z "$(ls -A "$work/empty")" ] || fail "a program wrote into the directory it was started from"
run_installed "$gamedir" $'polls 1\nkey n\npolls 1\nkey y\npolls 1\nkey Enter' /usr/libexec/quilpap6/setup
[ "$(od -An -c "$gamedir/QUILPAP6.CFG" | tr -d ' \n')" = '2\r\n1\r\n' ] || fail "setup did not write QUILPAP6.CFG"
/usr/bin/qp6 unpack-levels /usr/share/quilpap6/levels.qp6 "$work/levels.txt" || fail "installed qp6 failed"
[ "$(wc -l <"$work/levels.txt")" = 108 ] || fail "qp6 unpacked no twelve levels"
/usr/bin/qp6 check-episode /usr/share/quilpap6/OUTPOST >"$work/episode.txt" ||
  { cat "$work/episode.txt" >&2; fail "the installed example episode does not pass qp6 check-episode"; }
say "installed editors, setup program and qp6 work"

# Removal: every file and link of the package gone; a directory stays only
# when another package owns it or something else is in it.
$sudo dpkg -r "$pkg" >/dev/null || fail "dpkg -r failed"
installed=0
left=0
while read -r path; do
  if [ -L "$path" ] || [ -f "$path" ]; then
    echo "test-package: left behind: $path" >&2
    left=1
  elif [ -d "$path" ] && [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
    echo "test-package: left behind: empty directory $path" >&2
    left=1
  fi
done <"$work/files.txt"
[ "$left" = 0 ] || fail "dpkg -r left files of the package"
say "removed without leftovers; done in $((SECONDS - start)) s"
