# Sourced by the host checks, which set $exe (storage_tests.exe) and $work
# (their scratch folder) first.

# run_windows_half <gtest filter> [NAME=value ...]: runs the Windows half of a
# host check under wine with these variables set; ends the check with a
# failure unless it passed and ran both of its tests.
run_windows_half() {
    local filter="$1"
    shift
    local log="$work/gtest.log"
    if ! env "$@" wine "$exe" --gtest_filter="$filter" >"$log" 2>&1 </dev/null; then
        cat "$log"
        echo "FAIL: the Windows half did not pass"
        exit 1
    fi
    if grep -q SKIPPED "$log" || ! grep -q 'PASSED.* 2 tests' "$log"; then
        cat "$log"
        echo "FAIL: the Windows half did not run both tests"
        exit 1
    fi
}
