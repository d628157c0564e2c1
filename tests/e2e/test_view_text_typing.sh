#!/usr/bin/env bash
# Typing in the running program: a click with the text tool on an empty page places a text box
# that takes the keys typed from the keyboard; a click into it places the caret again, and End
# and Backspace edit it; a click with the text-field tool places a field with its dotted frame
# that takes keys as well. Everything is checked on the view window's pixels, each time with the
# text left (another tool chosen), so that neither the caret nor the editing frame is in the
# picture.
# e2e-needs: pressapp pressapp_eng
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

e2e_ids ID_STYLEBAR_TEXTMODE ID_STYLEBAR_TEXT_FIELDS_MODE

e2e_make_program_folder
e2e_reset_registry

shot() { gt screenshot --hwnd "$VIEW" --client --out "$(e2e_winpath "$E2E_TMP")\\$1.bmp" >/dev/null; }
# darks SHOT GEOMETRY: how many black pixels the area (WxH+X+Y) holds.
darks() { convert "$E2E_TMP/$1.bmp" -crop "$2" +repage txt: | grep -c "#000000"; }
# inked SHOT GEOMETRY: the area's pixels that are not white.
inked() { convert "$E2E_TMP/$1.bmp" -crop "$2" +repage txt: | grep -vc "#FFFFFF\|^#"; }
mouse() { gt "mouse-$1" --hwnd "$VIEW" --x "$2" --y "$3" "${@:4}" >/dev/null || e2e_fail "mouse-$1 at $2,$3"; }
click() { mouse move "$1" "$2" && mouse press "$1" "$2" && mouse release "$1" "$2"; }
keys() { gt send-keys --hwnd "$VIEW" --keys "$1" >/dev/null || e2e_fail "cannot type $1"; }
idle() { gt wait-idle --hwnd "$E2E_APP_HWND" --timeout 20000 >/dev/null; }
tool() { gt send-command --hwnd "$E2E_APP_HWND" --id "$1" --wait >/dev/null; idle; }
# Leaves the text being edited: a click far away on the page (which starts a new, empty one there).
leave() { click 400 400; idle; }

e2e_start_app
e2e_wait_main_window
e2e_new_document
VIEW=$(e2e_find_view)
idle

# The click point is the first line's bottom-left corner: a 12-point line at 96 dots per inch
# takes about 19 pixels above it, and five capital letters about 50 to the right. While the text
# is being edited, a header strip (about 17 pixels wide) lies left of it: once it is gone, the
# text has been left and repainted.
LINE=160x26+46+56
HEADER=12x16+32+63
shot empty
e2e_assert_eq "$(inked empty $LINE)" "0" "the page is white where the text goes"

tool $ID_STYLEBAR_TEXTMODE
click 50 80
idle
keys "HHHHH"
idle
leave
typed() { shot typed && test "$(inked typed $HEADER)" -eq 0 && test "$(darks typed $LINE)" -gt 40; }
e2e_eventually 10 typed || e2e_fail "the typed letters are not on the page ($(darks typed $LINE) black pixels)"
five=$(darks typed $LINE)
e2e_assert_eq "$(inked typed 160x60+46+90)" "0" "nothing below the line"
e2e_assert_eq "$(inked typed 30x26+170+56)" "0" "nothing right of the five letters"

# A click into the text makes it the text being edited again; End and two Backspaces leave three
# letters of the five.
tool $ID_STYLEBAR_TEXTMODE
click 60 72
idle
keys "{END}{BS}{BS}"
idle
leave
edited() { shot edited && test "$(inked edited $HEADER)" -eq 0 && test "$(darks edited $LINE)" -lt "$five"; }
e2e_eventually 10 edited || e2e_fail "End and Backspace did not shorten the text"
three=$(darks edited $LINE)
e2e_assert_ok "three letters of five are left ($three of $five black pixels)" \
  test $((three * 5)) -ge $((five * 2)) -a $((three * 5)) -le $((five * 4))

# The text-field tool: a frame one line high and three line heights wide (about 19 by 57 pixels)
# at the click, shown with its dotted outline 5 pixels outside it when left, and the letters
# typed inside it. Its header strip, 24 pixels wide, ends 8 pixels left of the frame.
FIELD=40x16+51+161
FIELD_HEADER=16x14+22+163
tool $ID_STYLEBAR_TEXT_FIELDS_MODE
click 50 160
idle
keys "HH"
idle
leave
field() { shot field && test "$(inked field $FIELD_HEADER)" -eq 0 && test "$(darks field $FIELD)" -gt 15; }
e2e_eventually 10 field || e2e_fail "the letters typed into the field are not shown ($(darks field $FIELD))"
e2e_assert_ok "the field's outline is drawn left of its text" test "$(inked field 1x14+45+162)" -gt 2
e2e_assert_eq "$(darks field $LINE)" "$three" "the text box above is unchanged"
e2e_close_app_discarding

e2e_finish
