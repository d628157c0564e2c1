#!/usr/bin/env bash
# The spelling pass in the running program: a text box with a word misspelt twice is checked through
# the spell-check server, whose spelling dialog comes up for each of them and changes it to the
# word typed as its replacement; the text on the page changes, the end message follows, and Ctrl+Z
# twice brings the text back pixel for pixel.
# e2e-needs: pressapp pressapp_eng spellhost
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_STYLEBAR_TEXTMODE ID_GROUPBAR_SELECT ID_TOOLBAR_SPELLING
# The server's spelling dialog: the word reported, the replacement and the Change button.
WORD=3102
CHANGE_TO=3104
CHANGE=3111

regsvr32() {
  e2e_wine_to_files "$PRESSLINE_ROOT/scripts/wine-run.sh" regsvr32 /s "$@"
}

e2e_make_program_folder
e2e_reset_registry
server_win="$E2E_PROGDIR_WIN\\spellhost.dll"
regsvr32 "$server_win" || e2e_fail "regsvr32 cannot register $server_win"
trap 'status=$?; regsvr32 /u "$server_win" >/dev/null 2>&1; (exit "$status"); e2e_cleanup' EXIT

# The line of text as its own image, so that two shots compare by their pixels alone.
crop() { convert "$E2E_TMP/$1.bmp" -crop 260x26+46+56 +repage "$E2E_TMP/$1.png"; }
darks() { convert "$E2E_TMP/$1.png" txt: | grep -c "#000000"; }
same() { test "$(compare -metric AE "$E2E_TMP/$1.png" "$E2E_TMP/$2.png" null: 2>&1)" = "0"; }
mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
click() { mouse move "$1" "$2" && mouse press "$1" "$2" && mouse release "$1" "$2"; }
keys() { gt send-keys --hwnd "$VIEW" --keys "$1" >/dev/null || e2e_fail "cannot type $1"; }
tool() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null; e2e_idle; }
# Leaves the text (select mode deactivates it), so that it is drawn without frame or caret.
leave() { tool $ID_STYLEBAR_TEXTMODE; tool $ID_GROUPBAR_SELECT; }

e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
e2e_idle

tool $ID_STYLEBAR_TEXTMODE
click 50 80
e2e_idle
keys "wrng and wrng"
e2e_idle
leave
e2e_shot "$VIEW" before
crop before
e2e_assert_ok "the typed text is on the page" test "$(darks before)" -gt 40

gt post-message --hwnd "$E2E_APP_HWND" --msg 273 --wparam "$ID_TOOLBAR_SPELLING" --lparam 0 >/dev/null ||
  e2e_fail "cannot send ID_TOOLBAR_SPELLING"
# child DIALOG ID: the window handle of the dialog's control.
child() { gt list-children --hwnd "$1" | awk -F= -v id="$2" '$1 == "hwnd" {h=$2} $1 == "id" && $2 == id {print h; exit}'; }
# One dialog per misspelt word, each answered with "wrong" typed as the replacement.
for n in 1 2; do
  dialog=$(gt wait-window --class '#32770' --title 'Check Spelling' --image pressapp.exe --visible \
    --timeout 30000) || e2e_fail "no spelling dialog for word $n"
  hwnd=$(e2e_field hwnd <<<"$dialog")
  e2e_assert_eq "$(e2e_field text <<<"$(gt get-text --hwnd "$(child "$hwnd" $WORD)")")" "wrng" "word $n is reported"
  gt send-keys --hwnd "$(child "$hwnd" $CHANGE_TO)" --direct --keys "{END}$(printf '{BS}%.0s' $(seq 20))wrong" \
    >/dev/null || e2e_fail "cannot type the replacement of word $n"
  gt press --hwnd "$hwnd" --button $CHANGE >/dev/null || e2e_fail "cannot press Change for word $n"
  gt wait-gone --hwnd "$hwnd" --timeout 15000 >/dev/null || e2e_fail "the dialog for word $n stayed open"
done
box=$(gt wait-msgbox --pid "$E2E_APP_PID" --timeout 30000) || e2e_fail "no end message after the pass"
e2e_assert_match "$(e2e_field text <<<"$box")" "spelling check is complete" "the pass ends with its message"
gt press --hwnd "$(e2e_field hwnd <<<"$box")" --button 1 >/dev/null || e2e_fail "cannot press OK"
e2e_idle

leave
corrected() { e2e_shot "$VIEW" after && crop after && ! same before after && test "$(darks after)" -gt "$(darks before)"; }
e2e_eventually 10 corrected || e2e_fail "the corrected text is not on the page"
e2e_pass "the corrections change the text on the page"

# Tab makes the text the active object again; Ctrl+Z takes back one correction, then the other.
keys "{TAB}"
e2e_idle
keys "^z"
e2e_idle
keys "^z"
e2e_idle
leave
restored() { e2e_shot "$VIEW" undone && crop undone && same before undone; }
e2e_eventually 10 restored || e2e_fail "Ctrl+Z did not bring the misspelt text back"
e2e_pass "Ctrl+Z restores the text pixel for pixel"
e2e_close_app_discarding
e2e_finish
