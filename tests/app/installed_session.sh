#!/usr/bin/env bash
# installed_session.sh CMAKE BUILD-FOLDER
# Installs into a read-only prefix and works that copy as an ordinary user.
set -euo pipefail

prefix=$(mktemp -d)
trap 'chmod -R u+w "$prefix"; rm -rf "$prefix"' EXIT
"$1" --install "$2" --prefix "$prefix" >/dev/null
test -f "$prefix/share/applications/tavrik.desktop"
test -f "$prefix/share/icons/hicolor/scalable/apps/tavrik.svg"
cp "$(dirname "$0")/desktop_session.sh" "$prefix"
chmod -R a+rX,a-w "$prefix"

as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
cd "$prefix"
"${as_user[@]}" bash desktop_session.sh "$prefix/bin/vqzt"
