#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree the way a
# desktop reads it: the programs, the menu entry and the icon it names, the
# AppStream metainfo, the scenario file type, and manual pages that `man`
# renders without a warning. Every finding is printed; any one fails the test.
#   check_tree.sh BUILD_DIR SCRATCH_DIR APP_ID [ARENA_PROGRAM]
set -uo pipefail
build=$1 scratch=$2 id=$3 arena=${4:-}
prefix=$scratch/prefix
rm -rf "$scratch" && mkdir -p "$scratch" || exit 1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || { cat "$scratch/install.log"; exit 1; }

programs=(ormic)
if [ -n "$arena" ]; then programs+=(ormic-arena); else echo "note: ormic-arena is not built; its files are not expected"; fi

for p in "${programs[@]}"; do
    [ -x "$prefix/bin/$p" ] || fail "bin/$p is missing or not executable"
    page=$prefix/share/man/man1/$p.1.gz
    if [ ! -f "$page" ]; then fail "manual page $p.1.gz is missing"; continue; fi
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$scratch/man.err") || fail "man -l $p.1.gz failed"
    [ -s "$scratch/man.err" ] && fail "man -l $p.1.gz warns: $(cat "$scratch/man.err")"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES EXAMPLES; do
        grep -qx "$section" <<<"$rendered" || fail "$p(1) has no $section section"
    done
done

desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
mime=$prefix/share/mime/packages/$id.xml
for f in "$desktop" "$metainfo" "$mime" "$prefix/share/doc/ormic/copyright" "$prefix/share/doc/ormic/changelog.gz"; do
    [ -f "$f" ] || fail "${f#"$prefix"/} is missing"
done

# Icons: the scalable one, and each fixed size really is that size.
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "scalable icon is missing"
for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    file -b "$png" 2>/dev/null | grep -q "PNG image data, $size x $size," || fail "icon ${size}x${size} is missing or not $size x $size"
done

# The menu entry: valid, and everything it names is installed.
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
grep -E '(error|warning):' <<<"$out" && fail "desktop-file-validate reports problems"
grep -qx "Exec=ormic %f" "$desktop" || fail "the menu entry does not start ormic with the file"
grep -qx "Icon=$id" "$desktop" || fail "the menu entry does not name the icon $id"
# English first, Russian as its translation.
grep -qx 'Name=Ormic' "$desktop" || fail "the menu entry's name is not English"
for key in Name Comment; do
    grep -q "^$key\[ru\]=" "$desktop" || fail "the menu entry has no Russian $key"
done
LC_ALL=C.UTF-8 grep -qP '^(Name|Comment)=.*\p{Cyrillic}' "$desktop" && fail "the menu entry's base texts are not English"
grep -qx 'Categories=Education;Science;.*' "$desktop" || fail "the menu entry is not in Education and Science"
desktop_type=$(sed -n 's/^MimeType=\([^;]*\);$/\1/p' "$desktop")

# The metainfo: valid without the network, and it names this entry and these programs.
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo does not launch $id.desktop"
grep -q "<release version=\"$(sed -n 's/^ormic (\([^)]*\)).*/\1/p' <(gzip -dc "$prefix/share/doc/ormic/changelog.gz") | head -1)\"" "$metainfo" \
    || fail "metainfo's release is not the changelog's latest version"
for p in "${programs[@]}"; do grep -q "<binary>$p</binary>" "$metainfo" || fail "metainfo does not provide $p"; done
# English as the base, Russian as a translation.
for tag in '<name xml:lang="ru">' '<summary xml:lang="ru">' '<p xml:lang="ru">'; do
    grep -q "$tag" "$metainfo" || fail "metainfo lacks the Russian $tag"
done
# What software centres show, which the validator takes as optional.
for tag in '<summary>' '<description>' '<content_rating type="oars-1.1"' '<screenshot type="default">' \
           '<image type="source"[^>]*>https://' '<project_license>' '<url type="homepage">' \
           "<mediatype>$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")</mediatype>"; do
    grep -q "$tag" "$metainfo" || fail "metainfo lacks $tag"
done

# The file type: well-formed, compiled by update-mime-database, and recognised
# by name only for scenarios: a plain .json stays JSON whatever it holds.
xmllint --noout "$mime" || fail "the MIME entry is not well-formed XML"
scenario_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
[ "$scenario_type" = "$desktop_type" ] || fail "the menu entry opens '$desktop_type' but the MIME entry defines '$scenario_type'"
data=$scratch/data && mkdir -p "$data/mime/packages" "$scratch/home"
cp "$mime" "$data/mime/packages/"
out=$(XDG_DATA_DIRS=$data:/usr/share update-mime-database "$data/mime" 2>&1)
[ -n "$out" ] && fail "update-mime-database: $out"
grep -q "^[0-9]*:$scenario_type:\*\.ormic\.json" "$data/mime/globs2" || fail "no *.ormic.json glob for $scenario_type"
grep -qx "$scenario_type application/json" "$data/mime/subclasses" || fail "$scenario_type is not a kind of application/json"
printf '{"ormic": 1, "viruses": [{"toxic": 40, "speed": 30, "vitality": 30}]}\n' | tee "$scratch/duel.ormic.json" >"$scratch/plain.json"
type_of() { XDG_DATA_HOME=$scratch/home XDG_DATA_DIRS=$data:/usr/share gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
[ "$(type_of "$scratch/duel.ormic.json")" = "$scenario_type" ] || fail "a .ormic.json file is $(type_of "$scratch/duel.ormic.json"), not $scenario_type"
[ "$(type_of "$scratch/plain.json")" = application/json ] || fail "a plain .json file is $(type_of "$scratch/plain.json"), not application/json"

[ $status -eq 0 ] && echo "install tree under $prefix: all checks passed"
exit $status
