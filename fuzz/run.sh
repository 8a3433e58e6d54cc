#!/bin/sh
# Builds the libFuzzer program of one fuzz target with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer, and runs it for SECONDS. New inputs go to
# build/fuzz/work/TARGET (the checked-in corpus fuzz/corpus/TARGET is only
# read), findings to build/fuzz/findings/TARGET/. Further arguments go to
# libFuzzer (for example -jobs=4 or -max_len=8192).
#   fuzz/run.sh EffectBank 600
set -eu

if [ $# -lt 2 ]; then
    echo "usage: $0 TARGET SECONDS [libFuzzer options]" >&2
    exit 2
fi
target=$1
seconds=$2
shift 2

root=$(cd "$(dirname "$0")/.." && pwd)
if [ ! -f "$root/fuzz/targets/$target.cpp" ]; then
    echo "no fuzz target $target (fuzz/targets/$target.cpp)" >&2
    exit 2
fi
build=$root/build/fuzz
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all"

# Several runs may start at once: one configures and builds at a time.
mkdir -p "$build"
(
    flock 9
    cmake -S "$root" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -fno-omit-frame-pointer" \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
        -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
        -DZENDARI_LIBFUZZER=ON -DZENDARI_WERROR=ON -DZENDARI_BENCHMARKS=OFF -DBUILD_TESTING=OFF \
        >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
    cmake --build "$build" -j 8 --target "zendari_fuzz_$target"
) 9>"$build/.lock"

work=$build/work/$target
findings=$build/findings/$target
mkdir -p "$work" "$findings"
exec "$build/fuzz/zendari_fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$findings/" "$@" "$work" "$root/fuzz/corpus/$target"
