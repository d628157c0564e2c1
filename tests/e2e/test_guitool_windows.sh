#!/usr/bin/env bash
# guitool's window commands against its fixture program: finding windows, icons, children, keys,
# commands and messages, message boxes (expected and unexpected), screenshots, closing.
# e2e-needs: guitool_fixture
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

FIXTURE=$E2E_BIN/guitool_fixture.exe
FIXTURE_WIN=$(e2e_winpath "$FIXTURE")
FORMAT="Guitool Fixture Format $$"

# A clipboard format registration outlives the process under Wine; start from none.
gt format-forget "$FORMAT" >/dev/null
e2e_assert_fails "format not registered before the fixture runs" gt format-registered "$FORMAT"

e2e_start "$FIXTURE" --register "$FORMAT" --exit 5
out=$(gt wait-window --class GuitoolFixture --image guitool_fixture.exe --visible --fail-on-msgbox --timeout 30000) ||
  e2e_fail "the fixture window did not appear"
hwnd=$(e2e_field hwnd <<<"$out")
pid=$(e2e_field pid <<<"$out")
e2e_assert_eq "$(e2e_field title <<<"$out")" "Guitool fixture" "wait-window prints the title"
e2e_assert_eq "$(e2e_field visible <<<"$out")" "1" "wait-window prints visibility"
e2e_assert_match "$(e2e_field style <<<"$out")" '^0x1[0-9a-f]cf0000$' "style holds WS_OVERLAPPEDWINDOW"
e2e_assert_eq "$(gt wait-idle --hwnd "$hwnd" --timeout 20000 | e2e_field pid)" "$pid" "wait-idle returns once the program waits for input"
e2e_assert_fails "find-window of a missing class fails" gt find-window --class NoSuchClass
e2e_assert_fails "wait-window times out" gt wait-window --class NoSuchClass --timeout 300
out=$(gt wait-window --class NoSuchClass --timeout 300 2>&1)
e2e_assert_match "$out" 'visible windows on the screen:.*class=GuitoolFixture title="Guitool fixture"' \
  "a wait that runs out lists the windows it saw"
out=$(gt wait-window --class NoSuchClass --timeout 30001 2>&1)
e2e_assert_eq "$?" 2 "a wait over 30 s is refused"
e2e_assert_match "$out" 'timeout 30001' "the refusal names the wait"
out=$(gt screen)
e2e_assert_match "$out" "class=GuitoolFixture"$'\n'"title=Guitool fixture" "screen lists the visible windows"
out=$(e2e_eventually 1 gt find-window --class NoSuchClass 2>&1)
e2e_assert_eq "$?" 1 "e2e_eventually gives up"
e2e_assert_match "$out" 'no success within 1 s of: gt find-window --class NoSuchClass' "e2e_eventually names what it waited for"
e2e_assert_match "$out" 'last output: .*no window matches' "e2e_eventually shows the last output"
e2e_assert_match "$out" 'class=GuitoolFixture title=Guitool fixture' "e2e_eventually lists the windows it saw"
shot=$(sed -n 's/^.*: screenshot //p' <<<"$out")
e2e_assert_match "$(head -c 2 "$shot" 2>/dev/null)" '^BM$' "e2e_eventually keeps a screenshot"
rm -f "$shot"

# Icons: the caption shows icon 128 of the program file, not icon 129.
e2e_assert_ok "window-icon finds icon 128 in the caption" gt window-icon --hwnd "$hwnd" --exe "$FIXTURE_WIN" --id 128
e2e_assert_fails "window-icon tells icon 129 apart" gt window-icon --hwnd "$hwnd" --exe "$FIXTURE_WIN" --id 129
out=$(gt res-icon --exe "$FIXTURE_WIN" --id 128)
e2e_assert_eq "$(e2e_fields width <<<"$out" | tr '\n' ' ')" "32 16 " "res-icon lists the image sizes"
e2e_assert_eq "$(e2e_fields bitcount <<<"$out" | tr '\n' ' ')" "4 8 " "res-icon lists the colour depths"
e2e_assert_fails "res-icon of a missing group fails" gt res-icon --exe "$FIXTURE_WIN" --id 77

# Children and their texts, combo items included.
out=$(gt list-children --hwnd "$hwnd")
e2e_assert_eq "$(e2e_fields class <<<"$out" | tr '\n' ' ')" "Static Edit Button ComboBox " "list-children classes"
e2e_assert_eq "$(e2e_fields id <<<"$out" | tr '\n' ' ')" "100 101 102 103 " "list-children ids"
e2e_assert_eq "$(e2e_fields item <<<"$out" | tr '\n' ' ')" "alpha beta " "combo box items"
edit=$(awk '/^hwnd=/{h=substr($0,6)} /^class=Edit$/{print h}' <<<"$out")

# Keys: real input with a modifier, and keys sent straight to the window procedure.
e2e_assert_ok "send-keys types into the edit" gt send-keys --hwnd "$edit" --keys 'Hello{+}W{LEFT}{BS}x'
edit_text_is() { [ "$(gt get-text --hwnd "$edit" | e2e_field text)" == "$1" ]; }
e2e_eventually 10 edit_text_is "HelloxW"
e2e_assert_eq "$(gt get-text --hwnd "$edit" | e2e_field text)" "HelloxW" "typed text"
gt send-keys --hwnd "$edit" --keys '^l' >/dev/null
gt wait-window --class GuitoolFixture --title "Guitool fixture: ctrl+L" --timeout 10000 >/dev/null
e2e_assert_eq "$?" "0" "Ctrl+L reaches the program as a key with Ctrl held"
gt send-keys --hwnd "$edit" --direct --keys '{END}q{BS}r{HOME}2' >/dev/null
e2e_assert_eq "$(gt get-text --hwnd "$edit" | e2e_field text)" "2HelloxWr" "keys sent straight to the window"

# Messages.
gt post-message --hwnd "$hwnd" --msg WM_USER+6 --wparam 7 --lparam -1 >/dev/null
out=$(gt wait-window --class GuitoolFixture --title-contains "message" --timeout 10000)
e2e_assert_eq "$(e2e_field title <<<"$out")" "Guitool fixture: message 7 -1" "post-message WM_USER+6 with its parameters"

e2e_assert_eq "$(gt send-command --hwnd "$hwnd" --id 999 --wait | e2e_field result)" "0" "send-command --wait returns the answer"

# A message box: unexpected while waiting for something else, then read and answered.
gt send-command --hwnd "$hwnd" --id 102 >/dev/null
out=$(gt wait-window --class GuitoolFixture --title never --pid "$pid" --fail-on-msgbox --timeout 20000 2>&1)
rc=$?
e2e_assert_eq "$rc" "1" "an unexpected message box fails the wait"
e2e_assert_match "$out" 'unexpected message box of guitool_fixture.exe: caption "Fixture box"' "the failure names the box"
out=$(gt wait-window --class GuitoolFixture --title never --image other.exe --fail-on-msgbox --timeout 500 2>&1)
e2e_assert_match "$out" 'timed out after 500 ms' "a box of another program does not end the wait"
out=$(gt wait-msgbox --image guitool_fixture.exe --timeout 10000)
e2e_assert_eq "$(e2e_field title <<<"$out")" "Fixture box" "message box caption"
e2e_assert_eq "$(e2e_field text <<<"$out")" $'Fixture message\nsecond line' "message box text"
e2e_assert_eq "$(e2e_fields button <<<"$out" | tr '\n' ' ')" "1:OK 2:Cancel " "message box buttons"
e2e_assert_ok "press Cancel by its text" gt press --image guitool_fixture.exe --text Cancel
out=$(gt wait-window --class GuitoolFixture --title-contains "box" --timeout 10000)
e2e_assert_eq "$(e2e_field title <<<"$out")" "Guitool fixture: box 2" "the program got IDCANCEL"
gt send-command --hwnd "$hwnd" --id 102 >/dev/null
box=$(gt wait-msgbox --pid "$pid" --timeout 10000 | e2e_field hwnd)
e2e_assert_ok "press OK by its id" gt press --hwnd "$box" --button 1
gt wait-window --class GuitoolFixture --title "Guitool fixture: box 1" --timeout 10000 >/dev/null
e2e_assert_eq "$?" "0" "the program got IDOK"
e2e_assert_ok "the box is gone" gt wait-gone --hwnd "$box" --timeout 10000
out=$(gt send-command --hwnd "$hwnd" --id 102 --wait --timeout 500 2>&1)
e2e_assert_eq "$?" 1 "send-command --wait gives up on a command held by a box"
e2e_assert_match "$out" 'class=#32770 title="[^"]*" image=guitool_fixture.exe' "it lists the box that holds the command"
box=$(gt wait-msgbox --pid "$pid" --timeout 10000 | e2e_field hwnd)
gt press --hwnd "$box" --button 1 >/dev/null
e2e_assert_ok "the box that held the command is gone" gt wait-gone --hwnd "$box" --timeout 10000

# The clipboard, filled by the fixture.
e2e_assert_ok "the fixture registered its format" gt format-registered "$FORMAT"
gt post-message --hwnd "$hwnd" --msg WM_USER+7 >/dev/null
e2e_eventually 10 gt clipboard-get --format "$FORMAT"
out=$(gt clipboard-get --format CF_TEXT)
e2e_assert_eq "$(e2e_field text <<<"$out")" "Fixture clipboard text" "clipboard text"
out=$(gt clipboard-get --format "$FORMAT")
e2e_assert_eq "$(e2e_field hex <<<"$out")" "0102fe" "clipboard bytes of the registered format"
gt clipboard-get --format "$FORMAT" --out "$(e2e_winpath "$E2E_TMP")\\clip.bin" >/dev/null
e2e_assert_eq "$(od -An -tx1 "$E2E_TMP/clip.bin" | tr -d ' \n')" "0102fe" "clipboard-get --out writes the bytes"
out=$(gt clipboard-formats)
e2e_assert_match "$(e2e_fields name <<<"$out" | tr '\n' '|')" "(^|\|)$FORMAT\|" "clipboard-formats lists the registered format"

# Mouse messages at client points, with the key flags a real mouse gives (MK_LBUTTON 1,
# MK_RBUTTON 2, MK_CONTROL 8); each is answered before the command ends.
title() { gt get-text --hwnd "$hwnd" | e2e_field text; }
gt mouse-press --hwnd "$hwnd" --x 30 --y 40 >/dev/null
e2e_assert_eq "$(title)" "mouse 513 30 40 1" "mouse-press"
gt mouse-move --hwnd "$hwnd" --x 35 --y 45 --held >/dev/null
e2e_assert_eq "$(title)" "mouse 512 35 45 1" "mouse-move with the button held"
gt mouse-release --hwnd "$hwnd" --x 36 --y 46 >/dev/null
e2e_assert_eq "$(title)" "mouse 514 36 46 0" "mouse-release"
gt mouse-dblclick --hwnd "$hwnd" --x 5 --y 6 --ctrl >/dev/null
e2e_assert_eq "$(title)" "mouse 515 5 6 9" "mouse-dblclick with Ctrl"
gt mouse-press --hwnd "$hwnd" --x 7 --y 8 --right >/dev/null
e2e_assert_eq "$(title)" "mouse 516 7 8 2" "right button press"

# A screenshot of the window, as big as the window.
shot="$E2E_TMP/fixture.bmp"
gt screenshot --hwnd "$hwnd" --out "$(e2e_winpath "$E2E_TMP")\\fixture.bmp" >/dev/null
e2e_assert_eq "$(identify -format '%w %h' "$shot" 2>&1)" "320 240" "screenshot size"
client=$(gt screenshot --hwnd "$hwnd" --client --out "$(e2e_winpath "$E2E_TMP")\\client.bmp")
e2e_assert_eq "$(e2e_field width <<<"$client") $(e2e_field height <<<"$client")" \
  "$(identify -format '%w %h' "$E2E_TMP/client.bmp" 2>&1)" "a client-area screenshot"
e2e_assert_ok "the client area is narrower than the window" test "$(e2e_field width <<<"$client")" -lt 320

# Closing: the process ends with the code it chose.
e2e_assert_ok "close" gt close --class GuitoolFixture --image guitool_fixture.exe
e2e_assert_ok "wait-exit by process id" gt wait-exit --pid "$pid" --timeout 20000
e2e_wait_app_exit 30 || e2e_fail "the fixture did not end"
e2e_assert_eq "$E2E_APP_EXIT" "5" "exit code of the fixture"
e2e_assert_ok "wait-gone after the exit" gt wait-gone --class GuitoolFixture --image guitool_fixture.exe --timeout 5000

# A start that fails with a message box before any window exists.
e2e_start "$FIXTURE" --box "Cannot start"
out=$(gt wait-msgbox --image guitool_fixture.exe --timeout 30000) || e2e_fail "no message box at the failing start"
e2e_assert_eq "$(e2e_field text <<<"$out")" "Cannot start" "the start's message"
e2e_assert_fails "no main window while the box is shown" gt find-window --class GuitoolFixture --image guitool_fixture.exe
gt press --image guitool_fixture.exe --text OK >/dev/null
e2e_wait_app_exit 30 || e2e_fail "the fixture did not end after OK"
e2e_assert_eq "$E2E_APP_EXIT" "3" "exit code after the failed start"
gt format-forget "$FORMAT" >/dev/null

e2e_finish
