# SPDX-FileCopyrightText: 2026 The VIRDELO authors
# SPDX-License-Identifier: GPL-3.0-or-later
# How each library of the Windows build is built from its Debian sources
# (unpacked in $src) into the prefix $p, sourced by scripts/windows-build.sh.
# The file is part of the cache key: a change here builds them again.
log=$src/build.log
failed() { echo "windows-build.sh: building $1 failed:"; tail -40 "$log"; exit 1; }
cross=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain"
       -DCMAKE_PREFIX_PATH="$p" -DCMAKE_FIND_ROOT_PATH="$p" -DCMAKE_INSTALL_PREFIX="$p")
timed() { local t=$(date +%s); "$@"; echo "   $1: $(( $(date +%s) - t )) s"; }

# zlib, static, for libxlsxwriter (Debian's sources lack its Windows
# resource file, so only the static library is built).
build_zlib() {
  cmake -S "$src"/zlib-*/ -B "$src/zlib-build" "${cross[@]}" >>"$log" 2>&1 || failed zlib
  cmake --build "$src/zlib-build" --target zlibstatic >>"$log" 2>&1 || failed zlib
  cp "$src/zlib-build/libzlibstatic.a" "$p/lib/libz.a"
  cp "$src"/zlib-*/zlib.h "$src/zlib-build/zconf.h" "$p/include/"
}
# SQLite, static inside Qt's driver: its one-file form made with the host's
# compiler and tclsh, then compiled for Windows.
build_sqlite() {
  mkdir "$src/sqlite-build"
  (cd "$src/sqlite-build" && "$src"/sqlite3-*/configure --disable-tcl && make sqlite3.c) >>"$log" 2>&1 || failed sqlite
  (cd "$src/sqlite-build" && x86_64-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
     -DSQLITE_DEFAULT_WAL_SYNCHRONOUS=1 -DSQLITE_ENABLE_COLUMN_METADATA -c sqlite3.c -o sqlite3.o \
     && x86_64-w64-mingw32-ar rcs "$p/lib/libsqlite3.a" sqlite3.o) >>"$log" 2>&1 || failed sqlite
  cp "$src/sqlite-build/sqlite3.h" "$p/include/"
}
build_qt() {
  mkdir "$src/qt-build"
  (cd "$src/qt-build" && "$(echo "$src"/qt6-base-*/)configure" -prefix "$p" "${qt_configure[@]}" -- -G Ninja \
     -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
     -DCMAKE_PREFIX_PATH="$p" -DCMAKE_FIND_ROOT_PATH="$p") >>"$log" 2>&1 || failed Qt
  cmake --build "$src/qt-build" --parallel "$jobs" >>"$log" 2>&1 || failed Qt
  cmake --install "$src/qt-build" >>"$log" 2>&1 || failed Qt
}
build_qcustomplot() {
  cmake -S "$src"/qcustomplot-*/ -B "$src/qcp-build" "${cross[@]}" -C packaging/windows/qcustomplot.cmake \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >>"$log" 2>&1 || failed QCustomPlot
  cmake --build "$src/qcp-build" --parallel "$jobs" >>"$log" 2>&1 || failed QCustomPlot
  cmake --install "$src/qcp-build" >>"$log" 2>&1 || failed QCustomPlot
}
# libxlsxwriter, static, with its own minizip and locale-free numbers.
build_xlsxwriter() {
  cmake -S "$src"/libxlsxwriter-*/ -B "$src/xlsx-build" "${cross[@]}" -DZLIB_ROOT="$p" \
    -DUSE_DTOA_LIBRARY=ON >>"$log" 2>&1 || failed libxlsxwriter
  cmake --build "$src/xlsx-build" --parallel "$jobs" >>"$log" 2>&1 || failed libxlsxwriter
  cmake --install "$src/xlsx-build" >>"$log" 2>&1 || failed libxlsxwriter
}
# OpenSSL's static libraries only (no programs, no DLLs: Windows' build of
# it compiles everything twice for both), without the algorithms nobody
# speaks TLS with, which halves the time it takes.
build_openssl() {
  mkdir "$src/ssl-build"
  (cd "$src/ssl-build" && "$(echo "$src"/openssl-*/)Configure" mingw64 --cross-compile-prefix=x86_64-w64-mingw32- \
     --prefix="$p" --libdir=lib no-tests no-shared no-legacy no-comp no-ssl3 no-idea no-seed no-camellia no-aria \
     no-sm2 no-sm3 no-sm4 no-whirlpool no-mdc2 no-rc2 no-rc4 no-rc5 no-md4 no-bf no-cast no-srp no-dso \
     no-cms no-ts no-ct no-srtp no-dtls no-gost no-siphash no-scrypt no-ocb \
     && make -j"$jobs" build_libs && make install_dev) >>"$log" 2>&1 || failed OpenSSL
}
# libmosquitto, the client library alone, a DLL with OpenSSL inside (static
# OpenSSL wants Windows' certificate store library); without its threads,
# since the program drives it from its event loop.
build_mosquitto() {
  cmake -S "$src"/mosquitto-*/ -B "$src/mosquitto-build" "${cross[@]}" -DOPENSSL_ROOT_DIR="$p" -DOPENSSL_USE_STATIC_LIBS=ON \
    -DWITH_BROKER=OFF -DWITH_APPS=OFF -DWITH_CLIENTS=OFF -DWITH_PLUGINS=OFF -DDOCUMENTATION=OFF \
    -DWITH_LIB_CPP=OFF -DWITH_CJSON=OFF -DWITH_THREADING=OFF -DWITH_SOCKS=OFF -DWITH_SRV=OFF \
    -DWITH_TLS=ON -DCMAKE_C_STANDARD_LIBRARIES="-lcrypt32 -lws2_32 -lkernel32 -luser32 -lgdi32 -ladvapi32" \
    >>"$log" 2>&1 || failed libmosquitto
  cmake --build "$src/mosquitto-build" --parallel "$jobs" >>"$log" 2>&1 || failed libmosquitto
  cmake --install "$src/mosquitto-build" >>"$log" 2>&1 || failed libmosquitto
  cp "$src/mosquitto-build/lib/libmosquitto.dll.a" "$p/lib/" # not installed by its own rules
}
