#!/usr/bin/env bash
# Builds the Debian package from a build folder with CPack and unpacks it into a scratch root
# beside it, the way dpkg would install it: build_package.sh CPACK BUILD_DIR OUT_DIR leaves
# OUT_DIR/hehe-chat_<version>_<arch>.deb and OUT_DIR/root/usr/...
set -euo pipefail
cpack=$1
build=$2
out=$3

rm -rf "$out"
mkdir -p "$out"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$out"
debs=("$out"/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f "${debs[0]}" ]]; then
    echo "build_package: expected one .deb in $out, found: ${debs[*]}" >&2
    exit 1
fi
dpkg-deb -I "${debs[0]}"
dpkg-deb -x "${debs[0]}" "$out/root"
echo "unpacked ${debs[0]} into $out/root"
