#!/usr/bin/env bash
# Builds the Debian package from a build folder with CPack and unpacks it into a scratch root
# beside it, the way dpkg would install it: build_package.sh CMAKE CPACK BUILD_DIR OUT_DIR leaves
# OUT_DIR/hehe-chat_<version>_<arch>.deb and OUT_DIR/root/usr/... The program is built first; a
# build configured with CMAKE_SKIP_INSTALL_ALL_DEPENDENCY (the "ci" preset) then builds nothing
# else for the package, not the tests.
set -euo pipefail
cmake=$1
cpack=$2
build=$3
out=$4

"$cmake" --build "$build" --target hehe-chat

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
