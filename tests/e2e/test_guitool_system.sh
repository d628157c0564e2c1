#!/usr/bin/env bash
# guitool's registry, profile, short-path, process and clipboard-format commands.
# e2e-needs: guitool_fixture
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

KEY='HKCU\Software\Pressline E2E\guitool'

# Registry: each value type written and read back, listing, deleting values and whole trees.
gt reg-delete "$KEY" >/dev/null
e2e_assert_fails "reg-query of a missing key fails" gt reg-query "$KEY"
while read -r name type data shown kind; do
  gt reg-set "$KEY" "$name" "$type" "$data" >/dev/null
  out=$(gt reg-query "$KEY" "$name")
  e2e_assert_eq "$(e2e_field type <<<"$out") $(e2e_field data <<<"$out")" "$kind $shown" "reg-set/reg-query $type $data"
done <<'EOF'
Minus dword -1 4294967295 REG_DWORD
Hex dword 0x10 16 REG_DWORD
Bytes binary 0001fe 0001fe REG_BINARY
Text sz C:\a\b C:\a\b REG_SZ
EOF
gt reg-set "$KEY" "With blank" sz "two words" >/dev/null
e2e_assert_eq "$(e2e_reg_value "$KEY" "With blank")" "two words" "value name and data with blanks"
gt reg-set "$KEY\\Sub" Inner dword 1 >/dev/null
out=$(gt reg-query "$KEY")
e2e_assert_eq "$(e2e_fields subkey <<<"$out")" "Sub" "reg-query lists subkeys"
e2e_assert_eq "$(e2e_fields name <<<"$out" | sort | tr '\n' ' ')" "Bytes Hex Minus Text With blank " "reg-query lists values"
e2e_assert_eq "$(gt reg-delete "$KEY" Minus | e2e_field deleted)" "1" "reg-delete of a value"
e2e_assert_fails "the deleted value is gone" gt reg-query "$KEY" Minus
e2e_assert_eq "$(gt reg-delete "$KEY" Minus | e2e_field deleted)" "0" "reg-delete of a missing value"
e2e_assert_eq "$(gt reg-delete 'HKCU\Software\Pressline E2E' | e2e_field deleted)" "1" "reg-delete of a tree"
e2e_assert_fails "the tree is gone" gt reg-query "$KEY\\Sub"
gt reg-set 'HKXX\Software' A dword 1 >/dev/null 2>&1
e2e_assert_eq "$?" "2" "an unknown root is a usage error"

# Profiles: a private file and WIN.INI.
printf '[First]\r\nKey=Value one\r\nEmpty=\r\n' >"$E2E_TMP/test.ini"
ini="$(e2e_winpath "$E2E_TMP")\\test.ini"
e2e_assert_eq "$(e2e_ini_get "$ini" First Key)" "Value one" "ini-get of a value"
e2e_assert_eq "$(gt ini-get "$ini" First Empty)" "value=" "ini-get tells empty from missing"
e2e_assert_fails "ini-get of a missing key fails" gt ini-get "$ini" First Missing
e2e_assert_fails "ini-get of a missing section fails" gt ini-get "$ini" Second Key
e2e_assert_fails "ini-get of a missing key in WIN.INI fails" gt ini-get win.ini "Pressline E2E" Nothing

# Short paths: every long component gets its 8.3 form; a missing file is an error.
mkdir -p "$E2E_TMP/A long folder name"
touch "$E2E_TMP/A long folder name/a long file name.text"
long="$(e2e_winpath "$E2E_TMP/A long folder name")\\a long file name.text"
short=$(gt short-path "$long" | e2e_field path)
e2e_assert_match "$short" '^Z:(\\[^\\ .]{1,8}(\.[^\\ .]{1,3})?)+$' "short-path gives 8.3 components"
e2e_assert_match "$short" '~[^\\]*\\[^\\]*~[^\\]*$' "long components are shortened"
e2e_assert_eq "$(gt short-path "$short" | e2e_field path)" "$short" "a short path stays as it is"
gt short-path "$long.missing" >/dev/null 2>&1
e2e_assert_eq "$?" "2" "short-path of a missing file is an error"

# Processes: run with exit codes, time-outs and message boxes; wait-exit by image name.
FIXTURE_WIN=$(e2e_winpath "$E2E_BIN/guitool_fixture.exe")
out=$(gt run --timeout 30000 -- "$(e2e_winpath "$E2E_GUITOOL")" ini-get "$ini" First Missing 2>/dev/null)
e2e_assert_eq "$(e2e_field exit_code <<<"$out")" "1" "run reports the exit code"
e2e_assert_fails "run --expect fails on another code" gt run --expect 0 -- "$(e2e_winpath "$E2E_GUITOOL")" ini-get "$ini" First Missing
out=$(gt run --timeout 30000 --fail-on-msgbox -- "$FIXTURE_WIN" --box "Run box" 2>&1)
e2e_assert_match "$out" 'unexpected message box of guitool_fixture.exe: caption "Fixture", text "Run box"' "run fails on a message box"
e2e_assert_ok "the program with the box was ended" gt wait-exit --image guitool_fixture.exe --timeout 10000
out=$(gt run --timeout 500 -- "$FIXTURE_WIN" 2>&1)
e2e_assert_match "$out" 'timed out after 500 ms' "run ends a program that runs too long"
e2e_assert_ok "that program is gone" gt wait-exit --image guitool_fixture.exe --timeout 10000
e2e_start "$E2E_BIN/guitool_fixture.exe"
gt wait-window --class GuitoolFixture --visible --timeout 30000 >/dev/null || e2e_fail "the fixture did not start"
e2e_assert_fails "wait-exit by image waits while it runs" gt wait-exit --image guitool_fixture.exe --timeout 300
gt close --class GuitoolFixture >/dev/null
e2e_assert_ok "wait-exit by image" gt wait-exit --image guitool_fixture.exe --timeout 20000
e2e_wait_app_exit 30 || e2e_fail "the fixture did not end"

# Clipboard formats: registered by a program, found by name, forgotten again.
FORMAT="Guitool System Format $$"
e2e_assert_fails "format-registered of an unknown name fails" gt format-registered "$FORMAT"
gt run --timeout 30000 -- "$FIXTURE_WIN" --register "$FORMAT" --box "registered" >/dev/null 2>&1 &
fixture_job=$!
gt wait-msgbox --image guitool_fixture.exe --timeout 30000 >/dev/null || e2e_fail "the fixture did not start"
out=$(gt format-registered "$FORMAT")
e2e_assert_match "$(e2e_field format <<<"$out")" '^0xc[0-9a-f]{3}$' "a registered format has a number from 0xc000"
e2e_assert_eq "$(e2e_field global_atom <<<"$out")" "$(e2e_field format <<<"$out")" "under Wine the format is the global atom"
gt press --image guitool_fixture.exe --text OK >/dev/null
wait "$fixture_job"
e2e_assert_ok "the registration outlives the program" gt format-registered "$FORMAT"
e2e_assert_ok "format-forget" gt format-forget "$FORMAT"
e2e_assert_fails "a forgotten format is not registered" gt format-registered "$FORMAT"

e2e_finish
